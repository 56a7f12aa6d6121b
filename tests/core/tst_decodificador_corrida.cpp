// A whole heat timed from our decoder simulator gives the standings and the
// finishing positions the same passings give when they are typed; a link
// dropped in the middle of the heat loses nothing; a resend is recorded once.

#include "core/decoder/Servico.h"
#include "core/decoder/Simulador.h"
#include "core/timing/Cronometragem.h"
#include "support/TimingTeste.h"

#include <QSqlQuery>
#include <QtTest>
#include <iterator>

using namespace Decodificador;

namespace {

struct Passo {
    const char* numero;
    quint32 transponder;
    qint64 ms; // after the start
};

// 2 minutes and 1 additional lap, minimum lap 20 s; cars 1, 2 and 3 carry
// transponders 101, 102 and 103; 999 is on no car of the heat.
const Passo Passos[] = {
    {"1", 101, 30000},  {"2", 102, 31500},  {"3", 103, 33000},
    {"2", 102, 40000},  // below the minimum lap
    {"1", 101, 61000},  {"99", 999, 62000}, // a transponder (number) of no car
    {"2", 102, 63500},  {"3", 103, 70000},  {"1", 101, 91000},  {"2", 102, 96100},
    {"1", 101, 121000}, // the leader's first lap after the time is up: the count starts
    {"3", 103, 125000}, {"2", 102, 126000}, // a lapped car crossing first never brings the end forward
    {"1", 101, 151000}, {"2", 102, 155000}, {"3", 103, 160000},
    {"1", 101, 181000}, // the leader passes the last lap: the race is over
    {"2", 102, 186000}, {"3", 103, 190000}, // lapped cars still run up to the leader's laps
    {"1", 101, 211000}, {"2", 102, 216000}, // cars that have finished: refused
};
// The passings made while the link is down.
constexpr int QuedaDe = 4;
constexpr int QuedaAte = 6;

constexpr quint64 RelogioDecodificador = 9'876'543'210ULL; // µs since the decoder started

struct Resultado {
    QStringList classificacao;
    QStringList tipos;
    bool operator==(const Resultado& o) const { return classificacao == o.classificacao && tipos == o.tipos; }
};

Resultado le(CorridaTeste& c)
{
    Resultado r;
    QSqlQuery q = c.db.executa(QStringLiteral(
        "select pb.numero, pb.posicaofinal, pb.posicaofinalcategoria, d.voltas, d.tempototal, d.melhortempo "
        "from cdisplay d join pilotosbateria pb on pb.id = d.idpilotobateria order by pb.numero"));
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < 6; ++i)
            l << q.value(i).toString();
        r.classificacao << l.join(QLatin1Char(' '));
    }
    q = c.db.executa(QStringLiteral("select coalesce(tipo, -1), volta, tempo from tempos order by data, id"));
    while (q.next())
        r.tipos << QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
    return r;
}

void prepara(CorridaTeste& c)
{
    for (int i = 1; i <= 3; ++i) {
        const qint64 id = c.inscreve(QStringLiteral("Piloto %1").arg(i), QString::number(i), i);
        c.db.executa(QStringLiteral("update pilotosbateria set transponder=? where id=?"), {100 + i, id});
    }
    c.iniciaEmT0();
}

CorridaTeste::Config config()
{
    CorridaTeste::Config cfg;
    cfg.duracaoTempo = 2;
    cfg.duracaoVoltas = 1;
    cfg.tempoMinimo = 20000;
    return cfg;
}

} // namespace

class TstDecodificadorCorrida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bateriaInteiraComoDigitada()
    {
        Resultado digitado;
        {
            CorridaTeste c(config());
            prepara(c);
            Cronometragem cr(c.ctx);
            cr.Exibe();
            QVERIFY(cr.Reiniciar());
            for (const Passo& p : Passos) {
                cr.TickRelogio(c.em(p.ms));
                cr.Lancar(QString::fromLatin1(p.numero), c.em(p.ms));
            }
            c.amb.mensagens.responde(Mensagens::Resposta::Sim);
            QVERIFY(cr.Encerrar());
            digitado = le(c);
        }

        Resultado decodificado;
        {
            CorridaTeste c(config());
            prepara(c);
            Cronometragem cr(c.ctx);
            cr.Exibe();
            QVERIFY(cr.Reiniciar());

            Simulador sim;
            QVERIFY(sim.escuta());
            sim.paraRelogio(RelogioDecodificador);
            sim.setPedacos(7);
            const quint16 porta = sim.porta();
            Servico servico(c.db);
            // Our clock reads T0 whenever it is asked: the decoder's time
            // RelogioDecodificador is the start of the heat.
            const qint64 t0 = DeDataHora(c.T0).toMSecsSinceEpoch();
            servico.conexao().setRelogio([t0] { return t0; });
            servico.conexao().setEsperaInicial(50);
            servico.setReceptor(&cr, [&cr](const PassagemDecodificador& p, DataHora instante) {
                return cr.GravaDoDecodificador(p.transponder, instante);
            });
            connect(&servico, &Servico::passagemGravada, &cr, [&cr] { cr.AposDecodificador(); });
            servico.conexao().liga(QStringLiteral("127.0.0.1"), porta);
            QTRY_VERIFY(servico.conexao().deslocamentoMs().has_value());

            int enviadas = 0;
            for (const Passo& p : Passos) {
                if (enviadas == QuedaDe)
                    sim.para(); // the link goes down
                cr.TickRelogio(c.em(p.ms));
                sim.passa(p.transponder, RelogioDecodificador + quint64(p.ms) * 1000);
                ++enviadas;
                if (enviadas == QuedaAte)
                    QVERIFY(sim.escuta(porta)); // and comes back: the missed passings are resent
                if (enviadas <= QuedaDe || enviadas >= QuedaAte)
                    QTRY_COMPARE(servico.gravadas(), qint64(enviadas));
            }
            // A resend of a passing already recorded changes nothing.
            const Resultado antes = le(c);
            sim.enviaRegistro(RegistroPassagem(sim.passagens().at(2)));
            QTRY_COMPARE(servico.repetidas(), qint64(1));
            QCOMPARE(le(c).tipos, antes.tipos);

            c.amb.mensagens.responde(Mensagens::Resposta::Sim);
            QVERIFY(cr.Encerrar());
            decodificado = le(c);

            // Everything the decoder sent is in its log; the refused passings
            // and the transponder of no car are kept there too.
            QCOMPARE(c.conta("select count(*) from passagensdecodificador"), int(std::size(Passos)));
            QCOMPARE(c.conta("select count(*) from passagensdecodificador where idtempo is null"), 2);
            QCOMPARE(c.conta("select count(*) from tempos where tipo=1 and transponder=999"), 1);
            QCOMPARE(c.conta("select count(*) from ctempos where descricaotipo like '%transponder 999%'"), 1);
            // No message was shown for the decoder's passings.
            QCOMPARE(c.amb.mensagens.textos(), QStringList{"Finalizar a bateria e confirmar as posições atuais?"});
        }
        QCOMPARE(decodificado.classificacao, digitado.classificacao);
        QCOMPARE(decodificado.tipos, digitado.tipos);
        QVERIFY(!digitado.classificacao.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDecodificadorCorrida)
#include "tst_decodificador_corrida.moc"
