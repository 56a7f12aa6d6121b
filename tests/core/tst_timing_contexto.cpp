// Timing with no data module at all: the heat and the database given to the
// timing classes, two heats timed at once on one database, and the recording
// path a decoder or a process without windows uses.

#include "core/data/TDM.h"
#include "core/timing/ContextoCorrida.h"
#include "core/timing/Cronometragem.h"
#include "core/timing/Espectador.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A heat with cars "1" and "2" on a database of its own, started at T0.
struct Bateria2Carros {
    Database& db;
    qint64 id = 0;
    const DataHora T0 = ParaDataHora(QDateTime(QDate(2024, 3, 10), QTime(14, 0)));

    Bateria2Carros(Database& d, const QString& descricao, double minutos, double voltasAdicionais)
        : db(d)
    {
        const qint64 evento = insere("insert into eventos (descricao) values (?)", {QStringLiteral("Copa")});
        id = insere("insert into baterias (idevento, descricao, duracaotempo, duracaovoltas, tamanhopista, "
                    "tempominimo) values (?, ?, ?, ?, ?, ?)",
                    {evento, descricao, minutos, voltasAdicionais, 1000, 0});
        const qint64 marca = insere("insert into marcas (descricao) values (?)", {QStringLiteral("Birel")});
        const qint64 veiculo = insere("insert into veiculos (idmarca, descricao) values (?, ?)",
                                      {marca, QStringLiteral("Kart")});
        for (const char* numero : {"1", "2"}) {
            const qint64 piloto = insere("insert into pilotos (nome) values (?)",
                                         {QStringLiteral("Piloto ") + QLatin1String(numero)});
            insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, posicaolargada) "
                   "values (?, ?, ?, ?, ?)",
                   {id, piloto, veiculo, QLatin1String(numero), QString::fromLatin1(numero).toInt()});
        }
        db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) "
                                  "select ?, id, 0, 0 from pilotosbateria where idbateria=?"),
                   {T0, id});
        db.executa(QStringLiteral("update baterias set inicio=? where id=?"), {T0, id});
    }
    qint64 insere(const char* sql, const QVariantList& v)
    {
        return db.executa(QString::fromUtf8(sql), v).lastInsertId().toLongLong();
    }
    DataHora em(qint64 ms) const { return T0 + double(ms) / 86400000.0; }
};

qint64 voltas(ContextoCorrida& ctx, const QString& numero)
{
    const Classificacao& c = ctx.classificacao();
    const int i = c.linhaDoNumero(numero);
    return i < 0 ? -1 : c.linha(i).voltas;
}

} // namespace

class TestTimingContexto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void duasBateriasAoMesmoTempoSemModuloDeDados()
    {
        BancoTeste banco;
        QVERIFY(!TDM::instancia());
        Bateria2Carros a(banco.db, QStringLiteral("Bateria A"), 20, 2);
        Bateria2Carros b(banco.db, QStringLiteral("Bateria B"), 20, 2);
        ContextoCorrida ctxA(banco.db, a.id);
        ContextoCorrida ctxB(banco.db, b.id);
        Cronometragem cronometragem(ctxA);
        Espectador espectador(ctxB);
        cronometragem.Exibe();
        espectador.Exibe();
        QCOMPARE(espectador.paineis().titulo, QStringLiteral("Bateria - Bateria B"));
        QVERIFY(cronometragem.Reiniciar()); // no users: nothing to check

        // The same numbers race in both heats; each passing goes to its own heat.
        QCOMPARE(cronometragem.Lancar("1", a.em(60000)), Cronometragem::Lancamento::Lancado);
        QCOMPARE(ctxB.RegistraPassagem("2", b.em(61000)), ContextoCorrida::Registro::Gravado);
        QCOMPARE(ctxB.RegistraPassagem("2", b.em(122000)), ContextoCorrida::Registro::Gravado);
        espectador.Tick(b.em(130000));
        cronometragem.Carregar();
        QCOMPARE(voltas(ctxA, "1"), 1);
        QCOMPARE(voltas(ctxA, "2"), 0);
        QCOMPARE(voltas(ctxB, "1"), 0);
        QCOMPARE(voltas(ctxB, "2"), 2);
        QCOMPARE(espectador.paineis().rotuloMelhorVolta, QStringLiteral("Melhor volta: Piloto 2"));
        QCOMPARE(espectador.paineis().decorrido, QStringLiteral("02:10"));
        QCOMPARE(cronometragem.paineis().voltas, QStringLiteral("01"));
        QVERIFY(!TDM::instancia());
    }

    void registroDeUmDecodificadorSegueAsRegras()
    {
        // One minute and one additional lap; the timing window shows the
        // same context, so it sees each passing at once.
        BancoTeste banco;
        Bateria2Carros h(banco.db, QStringLiteral("Final"), 1, 1);
        ContextoCorrida ctx(banco.db, h.id);
        Cronometragem janela(ctx);
        janela.Exibe();
        QSignalSpy gravadas(&ctx, &ContextoCorrida::passagemGravada);
        struct Passo {
            const char* numero;
            qint64 ms;
            ContextoCorrida::Registro registro;
            bool adicionais; // the count of the additional laps is on afterwards
            qint64 voltasDoCarro;
        };
        using R = ContextoCorrida::Registro;
        const Passo passos[] = {
            {"1", 30000, R::Gravado, false, 1},
            {"2", 50000, R::Gravado, false, 1},
            {"2", 65000, R::Gravado, true, 2},   // the leader after the time: last lap 2 + 1
            {"1", 70000, R::Gravado, true, 2},
            {"2", 100000, R::Gravado, true, 3},  // the last lap
            {"2", 130000, R::Gravado, true, 4},  // past it: the race is over
            {"2", 160000, R::Recusado, true, 4}, // already finished
            {"1", 170000, R::Gravado, true, 3},  // still running
        };
        int escritas = 0;
        for (const Passo& p : passos) {
            const QString n = QLatin1String(p.numero);
            QCOMPARE(ctx.RegistraPassagem(n, h.em(p.ms)), p.registro);
            if (p.registro == R::Gravado)
                ++escritas;
            QCOMPARE(gravadas.size(), escritas);
            QCOMPARE(ctx.voltasAdicionaisAtivas(), p.adicionais);
            QCOMPARE(voltas(ctx, n), p.voltasDoCarro);
            QCOMPARE(voltas(ctx, n), janela.classificacao().linha(janela.classificacao().linhaDoNumero(n)).voltas);
        }
    }

    void verificacaoDeNivelDoContexto()
    {
        BancoTeste banco;
        Bateria2Carros h(banco.db, QStringLiteral("Final"), 20, 2);
        ContextoCorrida ctx(banco.db, h.id);
        QList<Sessao::Nivel> pedidos;
        ctx.setAutorizacao([&](Sessao::Nivel minimo) {
            pedidos << minimo;
            return false;
        });
        Cronometragem cr(ctx);
        cr.Exibe();
        QVERIFY(!cr.Reiniciar());
        QVERIFY(!cr.Encerrar());
        QVERIFY(!cr.PodeAlterarVolta());
        QCOMPARE(pedidos, (QList<Sessao::Nivel>{Sessao::LeituraEGravacao, Sessao::AcessoTotal, Sessao::AcessoTotal}));
        QCOMPARE(banco.db.valor("select count(*) from tempos").toInt(), 2); // nothing written
    }

    void semBateriaNaoHaCorrida()
    {
        BancoTeste banco;
        ContextoCorrida ctx(banco.db);
        Cronometragem cr(ctx);
        QVERIFY(!cr.bateria());
        QVERIFY_THROWS_EXCEPTION(DbError, cr.Carregar());
        QVERIFY_THROWS_EXCEPTION(DbError, ctx.RegistraPassagem("1", 0));
        ctx.setBateria(999);
        QVERIFY(!ctx.bateria());
    }
};

QTEST_MAIN(TestTimingContexto)
#include "tst_timing_contexto.moc"
