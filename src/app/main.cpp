// Trevolk: program entry. "--create-database PATH" writes a new database and
// exits; "--copy-database FROM TO" copies one, then exits; "--decodificador
// HOST:PORTA" prints what a decoder sends; "--relatorio NAME ..." writes one
// report to a file and exits (core/reports/LinhaComando); "--publicar PORTA"
// serves the live results without the desktop; otherwise the
// program starts (see ui/shell/Inicio).

#include "ComandoCopiaBanco.h"
#include "ComandoCriaBanco.h"
#include "app/ComandoPacote.h"
#include "app/Decodificador.h"
#include "app/Publicar.h"
#include "app/RelogioSistema.h"
#include "core/common/Programa.h"
#include "core/data/Database.h"
#include "core/data/Plataforma.h"
#include "core/reports/LinhaComando.h"
#include "ui/shell/Inicio.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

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
            std::fprintf(stderr, "uso: trevolk --create-database CAMINHO|postgresql://usuario@servidor:porta/banco\n");
            return 2;
        }
        QCoreApplication app(argc, argv);
        return ComandoCriaBanco(args.at(i + 1));
    }
    const int c = int(args.indexOf(QStringLiteral("--copy-database")));
    if (c >= 0) {
        if (c + 2 >= args.size()) {
            std::fprintf(stderr, "uso: trevolk --copy-database ORIGEM DESTINO\n");
            return 2;
        }
        QCoreApplication app(argc, argv);
        return ComandoCopiaBanco(args.at(c + 1), args.at(c + 2));
    }
    const int d = int(args.indexOf(QStringLiteral("--decodificador")));
    if (d >= 0)
        return MonitoraDecodificador(argc, argv, d + 1 < args.size() ? args.at(d + 1) : QString());
    if (args.contains(QStringLiteral("--relatorio")))
        return RelatorioLinhaComando(argc, argv);
    if (args.contains(QStringLiteral("--publicar")))
        return Publicar(argc, argv, args);
    Plataforma::InstalaAjusteData(&AjustaDataDoSistema);
    return Inicia(argc, argv);
}
