// The decoder service without a heat being timed: every passing goes to the
// raw log once, a failing write is reported and the connection goes on, and
// the settings round-trip through trevolk.ini.

#include "core/decoder/Servico.h"
#include "core/decoder/Simulador.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace Decodificador;

class TstDecodificadorServico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tudoVaiAoLogUmaVez()
    {
        BancoTeste banco;
        Simulador sim;
        QVERIFY(sim.escuta());
        sim.setDecodificador(4242);
        Servico servico(banco.db);
        QCOMPARE(Servico::Ativo(), &servico);
        Config c;
        c.ativo = true;
        c.endereco = QStringLiteral("127.0.0.1");
        c.porta = sim.porta();
        servico.aplica(c);
        QTRY_COMPARE(servico.conexao().estado(), Conexao::Estado::Conectada);

        sim.passa(0x8E8F8D, 5'000'000);
        sim.passa(77, 6'000'000);
        QTRY_COMPARE(servico.gravadas(), 2);
        // The same passing again (a resend): kept once.
        sim.enviaRegistro(RegistroPassagem(sim.passagens().at(0)));
        QTRY_COMPARE(servico.repetidas(), 1);

        QSqlQuery q = banco.db.executa(
            "select iddecodificador, numero, transponder, tempodecodificador, recebidaem, idtempo "
            "from passagensdecodificador order by numero");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 4242);
        QCOMPARE(q.value(1).toLongLong(), 1);
        QCOMPARE(q.value(2).toLongLong(), 0x8E8F8D);
        QCOMPARE(q.value(3).toLongLong(), 5'000'000);
        QVERIFY(qAbs(MilissegundosEntre(q.value(4).toDouble(), Agora())) < 5000);
        QVERIFY(q.value(5).isNull()); // no heat timed
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toLongLong(), 77);
        QVERIFY(!q.next());
        QVERIFY(servico.ultimaPassagem() > 0);

        // Settings that say off disconnect.
        c.ativo = false;
        servico.aplica(c);
        QCOMPARE(servico.conexao().estado(), Conexao::Estado::Desligada);
    }

    // The receiver writes inside the passing's transaction: when it fails,
    // the log row goes too, the failure is told, and the next passing is
    // written.
    void falhaDesfazEContinua()
    {
        BancoTeste banco;
        Simulador sim;
        QVERIFY(sim.escuta());
        Servico servico(banco.db);
        QSignalSpy falhas(&servico, &Servico::falhou);
        bool falhar = true;
        QObject dono;
        servico.setReceptor(&dono, [&](const PassagemDecodificador&, DataHora) -> qint64 {
            if (falhar)
                throw DbError(QStringLiteral("disco cheio"));
            return 0;
        });
        servico.conexao().liga(QStringLiteral("127.0.0.1"), sim.porta());
        QTRY_COMPARE(servico.conexao().estado(), Conexao::Estado::Conectada);
        sim.passa(1, 1000);
        QVERIFY(falhas.wait());
        QCOMPARE(falhas.at(0).at(0).toString(), QStringLiteral("disco cheio"));
        QCOMPARE(banco.db.valor("select count(*) from passagensdecodificador").toInt(), 0);
        falhar = false;
        sim.passa(2, 2000);
        QTRY_COMPARE(servico.gravadas(), 1);
        QCOMPARE(banco.db.valor("select count(*) from passagensdecodificador").toInt(), 1);
        QVERIFY(servico.ultimaFalha().isEmpty());
        QCOMPARE(servico.conexao().estado(), Conexao::Estado::Conectada);
    }

    void configuracaoNoIni()
    {
        PastaTeste pasta(false);
        pasta.escreveIni({"CaminhoBanco=x.dat"});
        QCOMPARE(Config::Ler(pasta.caminho()).ativo, false);
        QCOMPARE(Config::Ler(pasta.caminho()).porta, PortaPadrao);
        Config c;
        c.ativo = true;
        c.endereco = QStringLiteral(" decoder.local ");
        c.porta = 6000;
        QVERIFY(c.Gravar(pasta.caminho()));
        const Config lida = Config::Ler(pasta.caminho());
        QVERIFY(lida.ativo);
        QCOMPARE(lida.endereco, QStringLiteral("decoder.local"));
        QCOMPARE(lida.porta, quint16(6000));
        QVERIFY(lida.utilizavel());
        // The other settings stay.
        QCOMPARE(Configuracao::Ler(pasta.caminho()).CaminhoBanco, QStringLiteral("x.dat"));
    }
};

QTEST_GUILESS_MAIN(TstDecodificadorServico)
#include "tst_decodificador_servico.moc"
