#include "ComandoCriaBanco.h"

#include "core/data/Database.h"

#include <cstdio>

int ComandoCriaBanco(const QString& caminho)
{
    const QString exibido = DialetoPara(caminho)->caminhoExibido(caminho);
    try {
        Database::criaBanco(caminho);
    } catch (const DbError& e) {
        std::fprintf(stderr, "trevolk: %s\n", e.mensagem().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Banco de dados criado: %s\n", exibido.toLocal8Bit().constData());
    return 0;
}
