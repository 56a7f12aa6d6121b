// Trevolk: program entry. "--create-database PATH" writes a new database and
// exits; "--decodificador HOST:PORTA" prints what a decoder sends; otherwise
// the program starts (see ui/shell/Inicio).

#include "app/ComandoPacote.h"
#include "app/Decodificador.h"
#include "app/RelogioSistema.h"
#include "core/common/Programa.h"
#include "core/data/Database.h"
#include "core/data/Plataforma.h"
#include "ui/shell/Inicio.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

int criaBanco(const QString& caminho)
{
    try {
        Database::criaBanco(caminho);
    } catch (const DbError& e) {
        std::fprintf(stderr, "trevolk: %s\n", e.mensagem().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Banco de dados criado: %s\n", caminho.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (const int r = ComandoPacote(args); r >= 0)
        return r;

    const int i = int(args.indexOf(QStringLiteral("--create-database")));
    if (i >= 0) {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "uso: trevolk --create-database CAMINHO\n");
            return 2;
        }
        QCoreApplication app(argc, argv);
        return criaBanco(args.at(i + 1));
    }
    const int d = int(args.indexOf(QStringLiteral("--decodificador")));
    if (d >= 0)
        return MonitoraDecodificador(argc, argv, d + 1 < args.size() ? args.at(d + 1) : QString());
    Plataforma::InstalaAjusteData(&AjustaDataDoSistema);
    return Inicia(argc, argv);
}
