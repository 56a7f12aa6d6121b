#include "app/Publicar.h"

#include "core/common/Programa.h"
#include "core/data/Configuracao.h"
#include "core/data/Database.h"
#include "core/data/IniFile.h"
#include "core/publishing/ConfigPublicacao.h"
#include "core/publishing/Publicador.h"
#include "core/timing/ContextoCorrida.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_sinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_sinal[1], &c, 1);
}

void erro(const QString& texto)
{
    std::fprintf(stderr, "trevolk: %s\n", texto.toLocal8Bit().constData());
}

} // namespace

int Publicar(int argc, char* argv[], const QStringList& argumentos)
{
    QCoreApplication app(argc, argv);
    const QStringList args = EscolhePastaPrograma(argumentos, QCoreApplication::applicationDirPath());
    const qsizetype i = args.indexOf(QStringLiteral("--publicar"));
    bool ok = false;
    const int porta = i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : -1;
    // Port 0 lets the system choose a free one (it is printed below).
    if (!ok || porta < 0 || porta > 65535) {
        std::fprintf(stderr, "uso: trevolk --publicar PORTA [--pasta PASTA]\n");
        return 2;
    }

    const Configuracao config = Configuracao::Ler(PastaPrograma());
    const QString senha = IniFile(Configuracao::ArquivoIni(PastaPrograma()))
                              .readString(QStringLiteral("Config"), QStringLiteral("SenhaBanco"));
    Database db(QStringLiteral("publicar"));
    try {
        db.abre(config.CaminhoBanco, senha);
    } catch (const DbError& e) {
        erro(e.mensagem());
        return 1;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0) {
        erro(QStringLiteral("não foi possível preparar os sinais"));
        return 1;
    }
    QSocketNotifier notificador(g_sinal[0], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_sinal[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    ContextoCorrida contexto(db);
    Publicador publicador(contexto, Publicador::Modo::Acompanha);
    QString motivo;
    if (!publicador.inicia(ServidorAoVivo::Alcance::Rede, quint16(porta), &motivo)) {
        erro(QStringLiteral("porta %1: %2").arg(porta).arg(motivo));
        return 1;
    }
    std::printf("Resultados ao vivo em %s\n",
                UrlResultados(EnderecoRedeLocal(), publicador.porta()).toLocal8Bit().constData());
    std::fflush(stdout);

    const int r = app.exec();
    publicador.para();
    db.fecha();
    std::printf("Servidor encerrado.\n");
    ::close(g_sinal[0]);
    ::close(g_sinal[1]);
    return r;
}
