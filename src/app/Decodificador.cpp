#include "app/Decodificador.h"

#include "core/decoder/Protocolo.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_sinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_sinal[0], &c, 1);
}

void escreveLinha(FILE* saida, const QString& linha)
{
    std::fputs(linha.toUtf8().constData(), saida);
    std::fputc('\n', saida);
    std::fflush(saida);
}

// HOST:PORTA, with the host between brackets for an IPv6 address.
bool separaEndereco(const QString& endereco, QString& host, quint16& porta)
{
    const qsizetype dois = endereco.lastIndexOf(QLatin1Char(':'));
    if (dois <= 0)
        return false;
    host = endereco.left(dois);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint p = endereco.mid(dois + 1).toUInt(&ok);
    if (!ok || p == 0 || p > 65535 || host.isEmpty())
        return false;
    porta = quint16(p);
    return true;
}

} // namespace

int MonitoraDecodificador(int argc, char* argv[], const QString& endereco)
{
    QString host;
    quint16 porta = 0;
    if (!separaEndereco(endereco, host, porta)) {
        std::fprintf(stderr, "uso: trevolk --decodificador HOST:PORTA (por exemplo 192.168.0.10:%u)\n",
                     unsigned(Decodificador::PortaPadrao));
        return 2;
    }

    QCoreApplication app(argc, argv);
    QTcpSocket socket;
    Decodificador::LeitorQuadros leitor;
    int saida = 0;
    bool conectado = false;

    auto leTudo = [&] {
        const QList<Decodificador::Leitura> lidas = leitor.alimenta(socket.readAll());
        for (const Decodificador::Leitura& l : lidas)
            escreveLinha(stdout, l.registro ? Decodificador::DescreveRegistro(*l.registro)
                                            : QStringLiteral("QUADRO INVÁLIDO: ") + l.erro);
    };
    auto falha = [&](const QString& texto) {
        escreveLinha(stderr, QStringLiteral("trevolk: ") + texto);
        saida = 1;
        app.exit(1);
    };

    // Ctrl+C ends the run normally, after what was received is printed.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) == 0) {
        struct sigaction sa = {};
        sa.sa_handler = aoSinal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    }
    QSocketNotifier notificador(g_sinal[1], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_sinal[1], &c, 1);
        if (conectado)
            leTudo();
        app.exit(0);
    });

    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &app, [&] {
        falha(QStringLiteral("o decodificador em %1 não respondeu em 10 segundos").arg(endereco));
    });
    QObject::connect(&socket, &QTcpSocket::connected, &app, [&] {
        limite.stop();
        conectado = true;
        escreveLinha(stderr, QStringLiteral("Conectado ao decodificador em %1 (Ctrl+C encerra)").arg(endereco));
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &app, leTudo);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &app, [&](QAbstractSocket::SocketError) {
        if (saida != 0)
            return;
        if (!conectado) {
            falha(QStringLiteral("não foi possível conectar ao decodificador em %1: %2")
                      .arg(endereco, socket.errorString()));
            return;
        }
        leTudo();
        falha(QStringLiteral("a conexão com o decodificador foi encerrada: %1").arg(socket.errorString()));
    });

    limite.start(10000);
    socket.connectToHost(host, porta);
    const int r = app.exec();
    socket.abort();
    return saida != 0 ? saida : r;
}
