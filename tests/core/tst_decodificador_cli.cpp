// "trevolk --decodificador HOST:PORTA" against our simulator on 127.0.0.1.

#include "core/decoder/Simulador.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <csignal>

using namespace Decodificador;

class TstDecodificadorCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void imprimeCadaRegistroESaiComCtrlC()
    {
        Simulador sim;
        QVERIFY(sim.escuta());
        sim.setPedacos(3); // frames split across reads
        QProcess cli;
        QSignalSpy conectou(&sim, &Simulador::clienteConectou);
        cli.start(QStringLiteral(TREVOLK_BINARY),
                  {QStringLiteral("--decodificador"), QStringLiteral("127.0.0.1:%1").arg(sim.porta())});
        QVERIFY(cli.waitForStarted());
        QVERIFY(conectou.wait(10000));

        sim.passa(101, 5000000);
        sim.passa(0x8E8F8D8A, 6000000); // needs escapes
        QByteArray ruim = MontaQuadro(RegistroPassagem({}));
        ruim[ruim.size() - 2] = char(ruim[ruim.size() - 2] ^ 0x10);
        sim.setPedacos(0);
        sim.enviaBrutos(ruim + MontaQuadro([] {
                            Registro s;
                            s.tipo = Status;
                            s.acrescenta(CampoStatus::Ruido, 12, 2);
                            return s;
                        }()));

        QByteArray saida;
        QTRY_VERIFY_WITH_TIMEOUT((saida += cli.readAllStandardOutput()).count('\n') >= 4, 10000);
        ::kill(pid_t(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(10000));
        saida += cli.readAllStandardOutput();
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 0);
        const QStringList linhas = QString::fromUtf8(saida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 4);
        QCOMPARE(linhas[0], QStringLiteral("PASSING 1 101 5000000"));
        QCOMPARE(linhas[1], QStringLiteral("PASSING 2 2391772554 6000000"));
        QVERIFY2(linhas[2].startsWith(QStringLiteral("QUADRO INVÁLIDO: CRC")), qPrintable(linhas[2]));
        QCOMPARE(linhas[3], QStringLiteral("STATUS ruido=12"));
    }

    void enderecoOuConexaoRuins_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        // A port nobody listens on: take a free one and let it go.
        QTcpServer s;
        QVERIFY(s.listen(QHostAddress::LocalHost));
        const quint16 livre = s.serverPort();
        s.close();
        QTest::newRow("recusada") << QStringLiteral("127.0.0.1:%1").arg(livre) << 1
                                  << QStringLiteral("não foi possível conectar ao decodificador");
        QTest::newRow("sem porta") << QStringLiteral("127.0.0.1") << 2 << QStringLiteral("uso:");
        QTest::newRow("porta ruim") << QStringLiteral("127.0.0.1:99999") << 2 << QStringLiteral("uso:");
        QTest::newRow("sem endereço") << QString() << 2 << QStringLiteral("uso:");
    }
    void enderecoOuConexaoRuins()
    {
        QFETCH(QString, endereco);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QProcess cli;
        QStringList args{QStringLiteral("--decodificador")};
        if (!endereco.isEmpty())
            args << endereco;
        cli.start(QStringLiteral(TREVOLK_BINARY), args);
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), codigo);
        const QString erro = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(erro.contains(mensagem), qPrintable(erro));
        QVERIFY(cli.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDecodificadorCli)
#include "tst_decodificador_cli.moc"
