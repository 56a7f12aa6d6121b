#include "ComandoCopiaBanco.h"

#include "core/data/CopiaBanco.h"
#include "core/data/Database.h"

#include <cstdio>

int ComandoCopiaBanco(const QString& origem, const QString& destino)
{
    const QString de = DialetoPara(origem)->caminhoExibido(origem);
    const QString para = DialetoPara(destino)->caminhoExibido(destino);
    try {
        const ContagemCopia copiadas = CopiaBanco(origem, destino);
        qint64 total = 0;
        for (const auto& [tabela, n] : copiadas) {
            std::printf("%-20s %lld\n", tabela.toLocal8Bit().constData(), static_cast<long long>(n));
            total += n;
        }
        std::printf("Banco de dados copiado de %s para %s: %lld linhas, contagens conferidas.\n",
                    de.toLocal8Bit().constData(), para.toLocal8Bit().constData(), static_cast<long long>(total));
    } catch (const DbError& e) {
        std::fprintf(stderr, "trevolk: %s\nNada foi gravado em %s.\n", e.mensagem().toLocal8Bit().constData(),
                     para.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
