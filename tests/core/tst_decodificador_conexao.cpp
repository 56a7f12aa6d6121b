// The watched connection against our simulator on 127.0.0.1: clock mapping,
// reconnection with RESEND of what was missed, gaps, a decoder restart.

#include "core/decoder/Conexao.h"
#include "core/decoder/Simulador.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Decodificador;

namespace {

struct Recebidas : QObject {
    QList<quint32> numeros;
    QList<DataHora> instantes;
    explicit Recebidas(Conexao& c)
    {
        connect(&c, &Conexao::passagem, this, [this](const PassagemDecodificador& p, DataHora instante, DataHora) {
            numeros << p.numero;
            instantes << instante;
        });
    }
};

QList<quint32> umAte(quint32 n)
{
    QList<quint32> l;
    for (quint32 i = 1; i <= n; ++i)
        l << i;
    return l;
}

} // namespace

class TstDecodificadorConexao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The decoder counts from its own start: lap times come from its clock,
    // placed on ours by the offset learned with GET_TIME.
    void relogioDoDecodificadorNoNosso()
    {
        Simulador sim;
        QVERIFY(sim.escuta());
        sim.acertaRelogio(3'600'000'000ULL); // an hour since the decoder started
        Conexao c;
        Recebidas r(c);
        QSignalSpy acerto(&c, &Conexao::relogioAcertado);
        c.liga(QStringLiteral("127.0.0.1"), sim.porta());
        QVERIFY(acerto.wait());
        QTRY_VERIFY(!c.versao().isEmpty());
        QCOMPARE(c.versao(), QStringLiteral("Simulador Trevolk 1.0"));

        const quint64 agora = sim.rtcAgora() / 1000 * 1000; // a whole millisecond
        sim.passa(11, agora);
        sim.passa(12, agora + 61'234'567); // 61.234567 s later
        QTRY_COMPARE(r.numeros, umAte(2));
        QCOMPARE(MilissegundosEntre(r.instantes[0], r.instantes[1]), 61235);
        QVERIFY(qAbs(MilissegundosEntre(Agora(), r.instantes[0])) < 2000);
        QCOMPARE(c.estado(), Conexao::Estado::Conectada);
    }

    // A dropped link: passings made meanwhile are fetched by number once the
    // connection is back, and a skipped number is asked for at once.
    void reconexaoPedeOQueFaltou()
    {
        Simulador sim;
        QVERIFY(sim.escuta());
        sim.setPedacos(5);
        Conexao c;
        c.setEsperaInicial(50);
        Recebidas r(c);
        QSignalSpy estados(&c, &Conexao::estadoMudou);
        c.liga(QStringLiteral("127.0.0.1"), sim.porta());
        QTRY_COMPARE(c.estado(), Conexao::Estado::Conectada);
        sim.passa(1);
        sim.passa(2);
        QTRY_COMPARE(r.numeros, umAte(2));

        // The decoder goes off the network while two cars pass.
        const quint16 porta = sim.porta();
        sim.para();
        QTRY_VERIFY(estados.contains(QVariantList{QVariant::fromValue(Conexao::Estado::Esperando)}));
        sim.passa(3);
        sim.passa(4);
        QVERIFY(sim.escuta(porta));
        QTRY_COMPARE(r.numeros, umAte(4));
        QVERIFY(std::any_of(sim.pedidos().begin(), sim.pedidos().end(), [](const Registro& p) {
            return p.tipo == Reenvio && p.inteiro(CampoReenvio::De) == 3u;
        }));

        // A passing lost on the way (not a drop): the next one shows the gap.
        sim.setMudo(true);
        sim.passa(5);
        sim.setMudo(false);
        sim.passa(6);
        QTRY_COMPARE(r.numeros.size(), 6);
        QCOMPARE(r.numeros.mid(0, 4), umAte(4));
        QCOMPARE(QSet<quint32>(r.numeros.begin(), r.numeros.end()), QSet<quint32>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(c.maiorPassagem(), quint32(6));
    }

    // Nobody listening: the connection keeps trying with growing waits, and
    // connects once the decoder is there.
    void tentaAteODecodificadorAparecer()
    {
        quint16 porta = 0;
        {
            Simulador s;
            QVERIFY(s.escuta());
            porta = s.porta();
        }
        Conexao c;
        c.setEsperaInicial(20);
        QSignalSpy estados(&c, &Conexao::estadoMudou);
        c.liga(QStringLiteral("127.0.0.1"), porta);
        QTRY_VERIFY(estados.count() >= 6); // several attempts
        QVERIFY(c.estado() != Conexao::Estado::Conectada);
        Simulador sim;
        QVERIFY(sim.escuta(porta));
        QTRY_COMPARE(c.estado(), Conexao::Estado::Conectada);
        c.desliga();
        QCOMPARE(c.estado(), Conexao::Estado::Desligada);
    }

    // The decoder restarts: a new clock and numbers from 1 again. The offset
    // is learned again and the new passings are taken, not skipped as old.
    void decodificadorReiniciado()
    {
        auto sim = std::make_unique<Simulador>();
        QVERIFY(sim->escuta());
        const quint16 porta = sim->porta();
        sim->acertaRelogio(7'200'000'000ULL);
        Conexao c;
        c.setEsperaInicial(50);
        Recebidas r(c);
        QSignalSpy acerto(&c, &Conexao::relogioAcertado);
        c.liga(QStringLiteral("127.0.0.1"), porta);
        QTRY_COMPARE(acerto.count(), 1);
        sim->passa(21);
        sim->passa(22);
        sim->passa(23);
        QTRY_COMPARE(r.numeros.size(), 3);

        sim = std::make_unique<Simulador>();
        QVERIFY(sim->escuta(porta));
        sim->acertaRelogio(1'000'000); // one second since it started
        QTRY_COMPARE(acerto.count(), 2);
        sim->passa(24);
        QTRY_COMPARE(r.numeros, (QList<quint32>{1, 2, 3, 1}));
        QVERIFY(qAbs(MilissegundosEntre(Agora(), r.instantes.last())) < 2000);
    }

    void quadrosRuinsSaoContados()
    {
        Simulador sim;
        QVERIFY(sim.escuta());
        Conexao c;
        QSignalSpy ruins(&c, &Conexao::quadroInvalido);
        QSignalSpy ruido(&c, &Conexao::statusRecebido);
        c.liga(QStringLiteral("127.0.0.1"), sim.porta());
        QTRY_COMPARE(c.estado(), Conexao::Estado::Conectada);
        QByteArray ruim = MontaQuadro(RegistroPassagem({}));
        ruim[3] = char(ruim[3] ^ 0x01);
        sim.setRuido(33);
        sim.enviaBrutos(ruim);
        sim.enviaStatus();
        QVERIFY(ruido.wait());
        QCOMPARE(c.ruido(), std::optional<quint16>(33));
        QCOMPARE(ruins.count(), 1);
        QCOMPARE(c.estado(), Conexao::Estado::Conectada);
    }
};

QTEST_GUILESS_MAIN(TstDecodificadorConexao)
#include "tst_decodificador_conexao.moc"
