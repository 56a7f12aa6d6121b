// Recording passings and correcting them: lap numbers, lap times, kinds, the
// removal of laps, the edit of a passing and CorrigeVoltas.

#include "core/timing/Cronometragem.h"
#include "support/TimingTeste.h"

#include <QtTest>

using Mensagens::Resposta;

namespace {

struct Linha {
    qint64 volta;
    qint64 tempo;
    int tipo;
    bool operator==(const Linha&) const = default;
};

// The passings of an inscription after its start row, in time order.
QVector<Linha> passagens(CorridaTeste& c, qint64 inscricao)
{
    QVector<Linha> r;
    QSqlQuery q = c.db.executa(QStringLiteral("select volta, tempo, tipo from tempos where idpilotobateria=? "
                                              "and tipo is not null order by data, id"),
                               {inscricao});
    while (q.next())
        r.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt()});
    return r;
}

QString textoLinhas(const QVector<Linha>& v)
{
    QStringList s;
    for (const Linha& l : v)
        s << QStringLiteral("(%1,%2,%3)").arg(l.volta).arg(l.tempo).arg(l.tipo);
    return s.join(u' ');
}

// Puts the history's current row on a passing.
void selecionaPassagem(Cronometragem& cr, qint64 id)
{
    Historico& h = cr.historico();
    for (int i = 0; i < h.quantidade(); ++i)
        if (h.chave(i).id == id)
            return h.setLinhaAtual(i);
    QFAIL("passagem fora do histórico");
}

} // namespace

Q_DECLARE_METATYPE(QVector<Linha>)

class TestTimingVoltas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lancarVolta_data()
    {
        QTest::addColumn<qint64>("tempoMinimo");
        QTest::addColumn<QList<qint64>>("instantes");
        QTest::addColumn<QVector<Linha>>("esperado");
        QTest::newRow("a primeira volta conta da largada") << qint64(0) << QList<qint64>{61000}
                                                           << QVector<Linha>{{1, 61000, 0}};
        QTest::newRow("voltas seguidas") << qint64(0) << QList<qint64>{61000, 120500, 181000}
                                         << QVector<Linha>{{1, 61000, 0}, {2, 59500, 0}, {3, 60500, 0}};
        QTest::newRow("abaixo do mínimo guarda a volta anterior")
            << qint64(30000) << QList<qint64>{61000, 73000} << QVector<Linha>{{1, 61000, 0}, {1, 12000, 2}};
        QTest::newRow("a volta seguinte conta da volta contada")
            << qint64(30000) << QList<qint64>{61000, 73000, 95000}
            << QVector<Linha>{{1, 61000, 0}, {1, 12000, 2}, {2, 34000, 0}};
        QTest::newRow("segunda passagem ainda abaixo do mínimo")
            << qint64(30000) << QList<qint64>{61000, 73000, 85000}
            << QVector<Linha>{{1, 61000, 0}, {1, 12000, 2}, {1, 24000, 2}};
        QTest::newRow("mínimo logo após a largada") << qint64(30000) << QList<qint64>{5000, 40000}
                                                    << QVector<Linha>{{0, 5000, 2}, {1, 40000, 0}};
    }
    void lancarVolta()
    {
        QFETCH(qint64, tempoMinimo);
        QFETCH(QList<qint64>, instantes);
        QFETCH(QVector<Linha>, esperado);
        CorridaTeste::Config cfg;
        cfg.tempoMinimo = tempoMinimo;
        CorridaTeste c(cfg);
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        for (qint64 ms : instantes)
            QCOMPARE(cr.Lancar(" 7 ", c.em(ms)), Cronometragem::Lancamento::Lancado);
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas(esperado));
        // The standings follow: laps counted, best lap, total of the counted laps.
        qint64 voltas = 0, total = 0;
        for (const Linha& l : esperado) {
            voltas = qMax(voltas, l.volta);
            if (l.tipo == 0 && l.volta > 0)
                total += l.tempo;
        }
        const LinhaClassificacao* atual = cr.classificacao().atual();
        QVERIFY(atual);
        QCOMPARE(atual->idPilotoBateria, a);
        QCOMPARE(atual->voltas, voltas);
        QCOMPARE(atual->tempoTotal, total);
        QCOMPARE(cr.paineis().voltas, TextoContador(voltas));
    }

    void numeroForaDaBateriaViraPassagemSemPiloto_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::newRow("não inscrito") << "99";
        QTest::newRow("sem número (Insert)") << "";
    }
    void numeroForaDaBateriaViraPassagemSemPiloto()
    {
        QFETCH(QString, numero);
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const PassagemGravada p = cr.LancarVolta(numero, c.em(30000));
        QCOMPARE(p.tipo, int(SemPiloto));
        QSqlQuery q = c.db.executa("select data, idpilotobateria, volta, tempo, tipo from tempos where id=?", {p.id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), c.em(30000));
        for (int i : {1, 2, 3})
            QVERIFY(q.value(i).isNull());
        QCOMPARE(q.value(4).toInt(), 1);
        // Listed in the heat's history, in red, at the top.
        QCOMPARE(cr.historico().chave(0).id, p.id);
        QVERIFY(cr.historico().passagem(0).vermelha());
    }

    // "12a" is the car inscribed as "12A", in lap entry and in the edit of a passing.
    void numeroEmOutraCaixa()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "12A", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QCOMPARE(cr.Lancar("12a", c.em(60000)), Cronometragem::Lancamento::Lancado);
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 60000, 0}}));
        QCOMPARE(cr.classificacao().atual()->idPilotoBateria, a);
        QCOMPARE(cr.paineis().voltas, TextoContador(1));
        const qint64 sem = cr.LancarVolta("", c.em(120000)).id;
        QCOMPARE(cr.AlteraPassagem(sem, 0, "10/03/2024 14:02:00", "12a", c.em(3600000)), Cronometragem::Campo::Nenhum);
        QVERIFY(c.amb.mensagens.textos().isEmpty());
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 60000, 0}, {2, 60000, 0}}));
    }

    void campoVazioNaoGravaNada()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QCOMPARE(cr.Lancar("   ", c.em(1000)), Cronometragem::Lancamento::Vazio);
        QCOMPARE(c.conta("select count(*) from tempos"), 1);
    }

    void inscricaoSemLinhasComecaNaVoltaZero()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        const qint64 tardia = c.inscreve("Tardio", "9", 2); // inscribed after the start
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.Lancar("9", c.em(90000));
        cr.Lancar("9", c.em(150000));
        QCOMPARE(textoLinhas(passagens(c, tardia)), textoLinhas({{0, 90000, 0}, {1, 60000, 0}}));
    }

    void removerVoltaDoMeioRenumeraESoma()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QList<qint64> ids;
        for (qint64 ms : {60000, 121000, 183000, 240000})
            ids << cr.LancarVolta("7", c.em(ms)).id;
        selecionaPassagem(cr, ids.at(1));
        c.amb.mensagens.responde(Resposta::Sim);
        QVERIFY(cr.RemoveVolta());
        QCOMPARE(c.amb.mensagens.textos().last(), QStringLiteral("Confirma a exclusão da volta selecionada?"));
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 60000, 0}, {2, 123000, 0}, {3, 57000, 0}}));
        QCOMPARE(cr.classificacao().linha(0).voltas, 3);
        QCOMPARE(cr.classificacao().linha(0).tempoTotal, 240000);
    }

    void removerVoltaRespondendoNaoNaoMudaNada()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("7", c.em(60000));
        c.amb.mensagens.responde(Resposta::Nao);
        QVERIFY(!cr.RemoveVolta());
        QCOMPARE(passagens(c, a).size(), 1);
    }

    void correcaoQueFalhaNaoDeixaNadaPelaMetade()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QList<qint64> ids;
        for (qint64 ms : {60000, 121000, 183000})
            ids << cr.LancarVolta("7", c.em(ms)).id;
        // The renumbering after the removal is refused by the engine.
        if (BancoDeTeste::postgres()) {
            c.db.executa("create function recusa() returns trigger language plpgsql as $$ "
                         "begin raise exception 'recusado'; end $$");
            c.db.executa("create trigger recusa before update of volta on tempos for each row execute function recusa()");
        } else {
            c.db.executa(
                "create trigger recusa before update of volta on tempos begin select raise(abort, 'recusado'); end");
        }
        selecionaPassagem(cr, ids.at(0));
        c.amb.mensagens.responde(Resposta::Sim);
        QVERIFY_THROWS_EXCEPTION(DbError, cr.RemoveVolta());
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 60000, 0}, {2, 61000, 0}, {3, 62000, 0}}));
    }

    void removerVoltaDoPilotoLevaTodaAUltimaVolta()
    {
        CorridaTeste::Config cfg;
        cfg.tempoMinimo = 30000;
        CorridaTeste c(cfg);
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("7", c.em(60000));
        cr.LancarVolta("7", c.em(65000)); // below the minimum: shares lap 1
        c.amb.mensagens.responde(Resposta::Sim);
        QVERIFY(cr.RemoveVoltaDoPiloto());
        QCOMPARE(c.amb.mensagens.textos().last(), QStringLiteral("Confirma a exclusão da última volta do piloto \"Ana\"?"));
        QCOMPARE(c.conta("select count(*) from tempos where idpilotobateria=?", {a}), 1); // the start row
        QCOMPARE(cr.classificacao().linha(0).voltas, 0);
        c.amb.mensagens.responde(Resposta::Sim);
        QVERIFY(cr.RemoveVoltaDoPiloto());
        QCOMPARE(c.conta("select count(*) from tempos where idpilotobateria=?", {a}), 0);
    }

    void corrigeVoltasRenumeraAsPassagensAbaixoDoMinimo()
    {
        CorridaTeste::Config cfg;
        cfg.tempoMinimo = 30000;
        CorridaTeste c(cfg);
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const qint64 primeira = cr.LancarVolta("7", c.em(60000)).id;
        cr.LancarVolta("7", c.em(120000));
        cr.LancarVolta("7", c.em(130000)); // kind 2 of lap 2
        selecionaPassagem(cr, primeira);
        c.amb.mensagens.responde(Resposta::Sim);
        QVERIFY(cr.RemoveVolta());
        // The kind-2 passing follows the lap before it: the car has one lap.
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 120000, 0}, {1, 10000, 2}}));
        QCOMPARE(cr.classificacao().linha(0).voltas, 1);
        // CorrigeVoltas of a passing without driver changes nothing.
        cr.CorrigeVoltas(0);
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 120000, 0}, {1, 10000, 2}}));
    }

    // After any correction the car's passings obey the minimum lap time again:
    // an assignment, an edit or a removal never leaves a lap shorter than it,
    // and a passing that is no longer too soon counts.
    void correcaoAplicaOTempoMinimo_data()
    {
        QTest::addColumn<QString>("correcao");
        QTest::addColumn<QVector<Linha>>("esperado");
        // Laps at 1:00 and 2:00; a passing without driver at 1:02.485.
        QTest::newRow("atribuição da passagem sem piloto (1:02)")
            << "atribui" << QVector<Linha>{{1, 60000, 0}, {1, 2000, 2}, {2, 60000, 0}};
        QTest::newRow("a primeira volta passa para 1:55")
            << "altera" << QVector<Linha>{{1, 115000, 0}, {1, 5000, 2}};
        QTest::newRow("remoção da primeira volta") << "remove" << QVector<Linha>{{1, 62485, 0}, {2, 57515, 0}};
    }
    void correcaoAplicaOTempoMinimo()
    {
        QFETCH(QString, correcao);
        QFETCH(QVector<Linha>, esperado);
        CorridaTeste::Config cfg;
        cfg.tempoMinimo = 30000;
        CorridaTeste c(cfg);
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const qint64 primeira = cr.LancarVolta("7", c.em(60000)).id;
        const qint64 sem = cr.LancarVolta(correcao == "remove" ? "7" : "", c.em(62485)).id;
        cr.LancarVolta("7", c.em(120000));
        if (correcao == "atribui") {
            QCOMPARE(cr.AlteraPassagem(sem, 0, "10/03/2024 14:01:02", "7", c.em(3600000)),
                     Cronometragem::Campo::Nenhum);
        } else if (correcao == "altera") {
            QCOMPARE(cr.AlteraPassagem(primeira, a, "10/03/2024 14:01:55", "7", c.em(3600000)),
                     Cronometragem::Campo::Nenhum);
        } else {
            selecionaPassagem(cr, primeira);
            c.amb.mensagens.responde(Resposta::Sim);
            QVERIFY(cr.RemoveVolta());
        }
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas(esperado));
        // No lap shorter than the minimum is ever the best lap.
        QVERIFY(cr.classificacao().linha(0).melhorTempo >= 30000);
    }

    void corrigeVoltasDevolveALargadaAoInicio()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        c.db.executa("update tempos set data=? where volta=0", {c.em(-5000)});
        c.db.executa("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 4, 1, 0)",
                     {c.em(70000), a});
        Cronometragem cr(c.ctx);
        cr.CorrigeVoltas(a);
        QCOMPARE(c.valor("select data from tempos where volta=0 and idpilotobateria=?", {a}).toDouble(), c.T0);
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 70000, 0}}));
    }

    void alterarPassagemMoveEntreCarros()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        const qint64 b = c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("7", c.em(60000));
        cr.LancarVolta("8", c.em(65000));
        const qint64 movida = cr.LancarVolta("7", c.em(120000)).id;
        const auto campo = cr.AlteraPassagem(movida, a, "10/03/2024 14:02:00", " 8 ", c.em(3600000));
        QCOMPARE(campo, Cronometragem::Campo::Nenhum);
        QVERIFY(c.amb.mensagens.registros.isEmpty());
        QCOMPARE(c.conta("select count(*) from tempos where id=?", {movida}), 0);
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 60000, 0}}));
        QCOMPARE(textoLinhas(passagens(c, b)), textoLinhas({{1, 65000, 0}, {2, 55000, 0}}));
        QCOMPARE(cr.classificacao().linha(0).idPilotoBateria, b);
    }

    void alterarPassagemSemPilotoAtribuiAoCarro()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("7", c.em(60000));
        const qint64 sem = cr.LancarVolta("", c.em(70000)).id;
        cr.LancarVolta("7", c.em(130000));
        QCOMPARE(cr.AlteraPassagem(sem, 0, "10/03/2024 14:01:10", "7", c.em(3600000)), Cronometragem::Campo::Nenhum);
        QCOMPARE(textoLinhas(passagens(c, a)), textoLinhas({{1, 60000, 0}, {2, 10000, 0}, {3, 60000, 0}}));
        QCOMPARE(c.conta("select count(*) from tempos where idpilotobateria is null"), 0);
    }

    void alterarPassagemVerificaOsCampos_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("campo");
        const int data = int(Cronometragem::Campo::Data), numero = int(Cronometragem::Campo::Numero);
        QTest::newRow("data inválida") << "31/02/2024 14:00:00" << "7" << "Data inválida!" << data;
        QTest::newRow("data em branco") << "  /  /       :  :  " << "7" << "Data inválida!" << data;
        QTest::newRow("hora em branco") << "10/03/2024   :  :  " << "7" << "Data inválida!" << data;
        QTest::newRow("antes da largada")
            << "10/03/2024 13:59:59" << "7"
            << "A data/hora da volta (10/03/2024 13:59:59) não pode ser inferior ao início da bateria "
               "(10/03/2024 14:00:00)!"
            << data;
        QTest::newRow("depois de agora")
            << "10/03/2024 15:00:01" << "7"
            << "A data/hora da volta (10/03/2024 15:00:01) não pode ser superior ao momento atual "
               "(10/03/2024 15:00:00)!"
            << data;
        QTest::newRow("sem número") << "10/03/2024 14:01:00" << "  " << "Informe o número do piloto!" << numero;
        QTest::newRow("número de fora") << "10/03/2024 14:01:00" << "99" << "Número do piloto não econtrado!" << numero;
    }
    void alterarPassagemVerificaOsCampos()
    {
        QFETCH(QString, data);
        QFETCH(QString, numero);
        QFETCH(QString, mensagem);
        QFETCH(int, campo);
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const qint64 id = cr.LancarVolta("7", c.em(60000)).id;
        QCOMPARE(int(cr.AlteraPassagem(id, a, data, numero, c.em(3600000))), campo);
        QCOMPARE(c.amb.mensagens.textos(), QStringList{mensagem});
        QCOMPARE(c.valor("select data from tempos where id=?", {id}).toDouble(), c.em(60000));
    }

    void alterarVoltaPedeNivelDois()
    {
        CorridaTeste c(ConfigCorrida(), Sessao::LeituraEGravacao);
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(!cr.PodeAlterarVolta());
        QCOMPARE(c.amb.mensagens.textos(), QStringList{"Você não tem acesso a este nível!"});
    }
};

QTEST_GUILESS_MAIN(TestTimingVoltas)
#include "tst_timing_voltas.moc"
