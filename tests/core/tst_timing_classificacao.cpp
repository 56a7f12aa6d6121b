// Live standings and passing history: order, computed texts, the shared
// selection, reloads that fold in only the new passings (checked against the
// stored query cdisplay), the history's contents and colours, and the
// spectator display's own panels.

#include "core/timing/Cronometragem.h"
#include "core/timing/Espectador.h"
#include "core/timing/Voltas.h"
#include "support/TimingTeste.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The standings as the stored query gives them, in the standings order.
QStringList classificacaoDaConsulta(CorridaTeste& c)
{
    QStringList r;
    QSqlQuery q = c.db.executa("select * from cdisplay where idbateria=? "
                               "order by voltas desc, tempototal, posicaolargada, idpilotobateria",
                               {c.bateria});
    while (q.next())
        r << QStringLiteral("%1:%2/%3/%4/%5")
                 .arg(q.value("numero").toString())
                 .arg(q.value("voltas").toLongLong())
                 .arg(q.value("tempototal").toLongLong())
                 .arg(q.value("melhortempo").toLongLong())
                 .arg(q.value("melhortempobateria").toLongLong());
    return r;
}

QStringList classificacaoDoModelo(const Classificacao& m)
{
    QStringList r;
    for (const LinhaClassificacao& l : m.linhas())
        r << QStringLiteral("%1:%2/%3/%4/%5")
                 .arg(l.numero)
                 .arg(l.voltas)
                 .arg(l.tempoTotal)
                 .arg(l.melhorTempo)
                 .arg(m.melhorTempoBateria());
    return r;
}

QList<qint64> idsDoHistorico(const Historico& h)
{
    QList<qint64> r;
    for (int i = 0; i < h.quantidade(); ++i)
        r << h.chave(i).id;
    return r;
}

// Another workstation writing counted laps of 60 s with the ids it chooses,
// as a server's late commits leave them: a skipped id is a hole until it is
// written.
struct EstacaoComIds {
    Database db{QStringLiteral("outra-estacao")};
    qint64 id = 0;

    explicit EstacaoComIds(CorridaTeste& c)
    {
        db.abre(c.amb.pasta.banco());
        id = db.valor("select max(id) from tempos").toLongLong();
    }
    void volta(qint64 comId, DataHora data, qint64 inscricao, int volta)
    {
        db.executa("insert into tempos (id, data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, ?, 60000, 0)",
                   {comId, data, inscricao, volta});
    }
    void proxima(DataHora data, qint64 inscricao, int v) { volta(++id, data, inscricao, v); }
};

} // namespace

class TestTimingClassificacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void diferenca_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<qint64>("voltas");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("texto");
        // Leader: 10 laps in 600 000 ms.
        QTest::newRow("líder") << 0 << qint64(10) << qint64(600000) << "00:00:00.000";
        QTest::newRow("mesma volta") << 1 << qint64(10) << qint64(602500) << "00:00:02.500";
        QTest::newRow("uma volta") << 2 << qint64(9) << qint64(540000) << "1 VOLTA";
        QTest::newRow("três voltas") << 3 << qint64(7) << qint64(500000) << "3 VOLTAS";
    }
    void diferenca()
    {
        QFETCH(int, linha);
        QFETCH(qint64, voltas);
        QFETCH(qint64, total);
        QFETCH(QString, texto);
        QCOMPARE(RegrasClassificacao::TextoDiferenca(linha, voltas, total, 10, 600000), texto);
    }

    void posicoesGanhas_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<qint64>("voltas");
        QTest::addColumn<qint64>("largada");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("estilo");
        QTest::newRow("largou 5, está em 2") << 2 << qint64(3) << qint64(5) << "+3" << int(Classificacao::NegritoVerde);
        QTest::newRow("largou 2, está em 5") << 5 << qint64(3) << qint64(2) << "-3" << int(Classificacao::NegritoVermelho);
        QTest::newRow("largou 3, está em 3") << 3 << qint64(3) << qint64(3) << "0" << int(Classificacao::Negrito);
        QTest::newRow("sem voltas") << 1 << qint64(0) << qint64(5) << "0" << int(Classificacao::Negrito);
        QTest::newRow("sem posição de largada") << 4 << qint64(3) << qint64(0) << "+4" << int(Classificacao::NegritoVerde);
    }
    void posicoesGanhas()
    {
        QFETCH(int, posicao);
        QFETCH(qint64, voltas);
        QFETCH(qint64, largada);
        QFETCH(QString, texto);
        QFETCH(int, estilo);
        QCOMPARE(RegrasClassificacao::TextoPosicoesGanhas(RegrasClassificacao::PosicoesGanhas(posicao, voltas, largada)),
                 texto);
        // The same through the grid's model, on a row at that position.
        Classificacao m;
        QVector<LinhaClassificacao> linhas;
        for (int i = 1; i <= 5; ++i) {
            LinhaClassificacao l;
            l.idPilotoBateria = i;
            l.numero = QString::number(i);
            l.voltas = i == posicao ? voltas : 10;
            l.tempoTotal = i; // keeps the rows in this order
            l.posicaoLargada = i == posicao ? largada : i;
            linhas << l;
        }
        if (voltas < 10) {
            // Rows with fewer laps go down: put the others' laps even lower.
            for (auto& l : linhas)
                if (l.idPilotoBateria != posicao)
                    l.voltas = l.idPilotoBateria < posicao ? voltas + 1 : qMax<qint64>(0, voltas - 1);
        }
        m.substitui(linhas, 1000, false);
        const int linha = m.linhaDaInscricao(posicao);
        QCOMPARE(linha, posicao - 1);
        QCOMPARE(m.texto(linha, Classificacao::PosicoesGanhasColuna), texto);
        QCOMPARE(int(m.estilo(linha, Classificacao::PosicoesGanhasColuna)), estilo);
    }

    void mediaHoraria()
    {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QCOMPARE(FormataMedia(qint32(ArredondaPar(10 * 1212.0)), 95123, br), QStringLiteral("458,69 Km/h"));
        QCOMPARE(RegrasClassificacao::TextoMedia(0, 1212, 0), QStringLiteral("0,00 Km/h"));
    }

    void ordemEMelhorVolta()
    {
        CorridaTeste c;
        c.inscreve("Menos voltas", "1", 1);
        c.inscreve("Mais lento", "2", 2);
        c.inscreve("Largou atrás", "3", 4);
        c.inscreve("Largou na frente", "4", 3);
        c.inscreve("Parado", "5", 5);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("1", c.em(58000));
        for (const char* n : {"2", "3", "4"})
            cr.LancarVolta(n, c.em(60000));
        cr.LancarVolta("2", c.em(121000));
        cr.LancarVolta("3", c.em(120000));
        cr.LancarVolta("4", c.em(120000));
        const Classificacao& m = cr.classificacao();
        QStringList ordem;
        for (int i = 0; i < m.quantidade(); ++i)
            ordem << m.texto(i, Classificacao::Posicao) + "-" + m.texto(i, Classificacao::Numero);
        QCOMPARE(ordem, QStringList({"1-4", "2-3", "3-2", "4-1", "5-5"}));
        QCOMPARE(m.texto(2, Classificacao::Diferenca), QStringLiteral("00:00:01.000"));
        QCOMPARE(m.texto(3, Classificacao::Diferenca), QStringLiteral("1 VOLTA"));
        QCOMPARE(m.texto(4, Classificacao::Diferenca), QStringLiteral("2 VOLTAS"));
        QCOMPARE(m.texto(0, Classificacao::TempoTotal), QStringLiteral("00:02:00.000"));
        QCOMPARE(m.texto(0, Classificacao::Voltas), QStringLiteral("2"));
        // Best lap of the heat: 58 s of car 1 only; car 5 (no laps) never.
        QCOMPARE(m.melhorTempoBateria(), 58000);
        QList<int> destacados;
        for (int i = 0; i < m.quantidade(); ++i)
            if (m.estilo(i, Classificacao::MelhorTempo) == Classificacao::NegritoAzul)
                destacados << i;
        QCOMPARE(destacados, QList<int>{3});
        // A second car with the same best lap is highlighted too.
        cr.LancarVolta("5", c.em(58000));
        destacados.clear();
        for (int i = 0; i < m.quantidade(); ++i)
            if (m.melhorDaBateria(i))
                destacados << m.linha(i).numero.toInt();
        QCOMPARE(destacados, QList<int>({1, 5}));
        QCOMPARE(int(m.estilo(0, Classificacao::Numero)), int(Classificacao::Negrito));
    }

    void recargaAcompanhaAConsulta()
    {
        ConfigCorrida cfg;
        cfg.tempoMinimo = 20000;
        CorridaTeste c(cfg);
        for (int i = 1; i <= 6; ++i)
            c.inscreve(QStringLiteral("Piloto %1").arg(i), QString::number(i), 7 - i);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const int completas = cr.dados().recargasCompletas();
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        QRandomGenerator rng(20240310);
        qint64 ms = 0;
        for (int i = 0; i < 150; ++i) {
            ms += rng.bounded(1, 9000);
            // Numbers 1 to 6, unknown numbers and passings without number.
            const int n = rng.bounded(0, 8);
            const QString numero = n == 0 ? QString() : QString::number(n);
            cr.LancarVolta(numero, c.em(ms));
            QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        }
        // Only the new passings were read after the first load.
        QCOMPARE(cr.dados().recargasCompletas(), completas);
        QCOMPARE(cr.historico().quantidade(), c.conta("select count(*) from ctempos where idbateria=? or "
                                                      "(idbateria is null and data>=?)",
                                                      {c.bateria, c.T0}));
        // A correction is read in full, and still agrees.
        c.amb.mensagens.responde(Mensagens::Resposta::Sim);
        QVERIFY(cr.RemoveVoltaDoPiloto());
        QVERIFY(cr.dados().recargasCompletas() > completas);
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
    }

    void outraEstacaoApareceNaRecarga()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("8", c.em(60000));
        {
            // Another workstation records car 7 and removes car 8's lap.
            Database outra(QStringLiteral("outra-estacao"));
            outra.abre(c.amb.pasta.banco());
            outra.executa("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 1, 59000, 0)",
                          {c.em(59000), a});
            outra.executa("delete from tempos where volta=1 and idpilotobateria<>?", {a});
        }
        cr.Carregar();
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        QCOMPARE(cr.classificacao().linha(0).numero, QStringLiteral("7"));
        QCOMPARE(cr.historico().quantidade(), 3);
    }

    // Another workstation's new passings are read by id alone; its
    // correction brings a full read. Both show without waiting for a reload.
    void outraEstacaoLeSoOQueMudou()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(cr.Reiniciar());
        const int completas = cr.dados().recargasCompletas();
        Database outra(QStringLiteral("outra-estacao"));
        outra.abre(c.amb.pasta.banco());
        Bateria b;
        b.id = c.bateria;
        b.inicio = c.T0;
        for (int i = 1; i <= 5; ++i) {
            GravaPassagem(outra, b, i % 2 ? "7" : "8", c.em(60000 * i));
            cr.AcompanhaOutrasEstacoes();
            QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        }
        QCOMPARE(cr.dados().recargasCompletas(), completas);
        QCOMPARE(cr.historico().quantidade(), 7);
        const int parciais = cr.dados().recargasParciais();
        cr.AcompanhaOutrasEstacoes(); // nothing new: nothing read
        QCOMPARE(cr.dados().recargasParciais(), parciais);

        RemoveUltimaVolta(outra, a);
        cr.AcompanhaOutrasEstacoes();
        QVERIFY(cr.dados().recargasCompletas() > completas);
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
    }

    // Many passings at once (more than one read's page), and passings whose
    // ids were skipped by a later one (as a server's late commits leave
    // them): each is counted once, without reading everything.
    void muitasNovasDeUmaVezELacunas()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        const qint64 b = c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const int completas = cr.dados().recargasCompletas();
        EstacaoComIds outra(c);
        int voltas = 0;
        for (; voltas < 45; ++voltas)
            outra.proxima(c.em(60000 * (voltas + 1)), a, voltas + 1);
        cr.Carregar();
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));

        // 25 ids skipped, then filled: more holes than one page holds.
        const qint64 pulados = outra.id;
        outra.id += 25;
        outra.proxima(c.em(60000), b, 1);
        cr.Carregar();
        for (int i = 1; i <= 25; ++i)
            outra.volta(pulados + i, c.em(60000 * (voltas + i)), a, voltas + i);
        outra.proxima(c.em(120000), b, 2);
        cr.Carregar();
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        QCOMPARE(cr.classificacao().linha(0).voltas, 70);
        QCOMPARE(cr.dados().recargasCompletas(), completas);
    }

    // A typed passing brings in what another workstation did since the
    // last load (more than one page, and a late id), goes to the car that
    // has the number now (renumbered elsewhere meanwhile), and with its heat
    // removed elsewhere is refused with nothing written.
    void lancarTrazOQueOutraEstacaoFez()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        const qint64 b = c.inscreve("Bia", "8", 2);
        const qint64 d = c.inscreve("Duda", "9", 3);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const int completas = cr.dados().recargasCompletas();
        EstacaoComIds outra(c);
        for (int v = 1; v <= 25; ++v)
            outra.proxima(c.em(60000 * v), a, v);
        const qint64 tarde = ++outra.id; // committed after the later ones
        outra.proxima(c.em(60000), d, 1);
        if (const QString contador = outra.db.dialeto().sequenciaSql("tempos"); !contador.isEmpty())
            outra.db.executa(contador);
        QCOMPARE(cr.Lancar("8", c.em(61000)), Cronometragem::Lancamento::Lancado);
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        outra.volta(tarde, c.em(120000), d, 2);
        QCOMPARE(cr.Lancar("8", c.em(122000)), Cronometragem::Lancamento::Lancado);
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));
        QCOMPARE(cr.dados().recargasCompletas(), completas);
        QCOMPARE(cr.historico().quantidade(), 3 + 25 + 2 + 2);

        outra.db.executa("update pilotosbateria set numero=? where id=?", {"80", b});
        outra.db.executa("update pilotosbateria set numero=? where id=?", {"8", d});
        cr.Lancar("8", c.em(180000));
        QCOMPARE(c.valor("select idpilotobateria from tempos where id=(select max(id) from tempos)").toLongLong(), d);
        QCOMPARE(classificacaoDoModelo(cr.classificacao()), classificacaoDaConsulta(c));

        outra.db.executa("delete from baterias where id=?", {c.bateria}); // its passings go with it
        try {
            cr.Lancar("7", c.em(240000));
            QFAIL("a passing of a removed heat was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Nenhuma bateria selecionada."));
        }
        QCOMPARE(c.valor("select count(*) from tempos").toLongLong(), 0);
    }

    void selecaoFicaNoMesmoCarro()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        Classificacao& m = cr.classificacao();
        QCOMPARE(m.linhaAtual(), 0);
        m.setLinhaAtual(m.linhaDoNumero("8"));
        // Car 7 passes, car 8 goes down: the selection follows it.
        cr.LancarVolta("7", c.em(60000));
        QCOMPARE(m.atual()->numero, QStringLiteral("8"));
        QCOMPARE(m.linhaAtual(), 1);
        cr.LancarVolta("8", c.em(59000 + 60000));
        cr.LancarVolta("8", c.em(130000));
        QCOMPARE(m.atual()->numero, QStringLiteral("8"));
        QCOMPARE(m.linhaAtual(), 0);
        QCOMPARE(cr.paineis().voltas, QStringLiteral("02"));
        // Showing the window again starts from the first row.
        m.setLinhaAtual(1);
        cr.Exibe();
        QCOMPARE(m.linhaAtual(), 0);
    }

    void historicoDaBateria()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        // Another heat's passing and a passing without driver before the start.
        const qint64 outra = c.insere("insert into baterias (idevento, descricao) values (?, ?)", {c.evento, "Outra"});
        const qint64 piloto = c.insere("insert into pilotos (nome) values (?)", {"Xis"});
        const qint64 x = c.insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero) values (?, ?, ?, ?)",
                                  {outra, piloto, c.veiculo, "1"});
        c.insere("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 1, 1000, 0)",
                 {c.em(30000), x});
        c.insere("insert into tempos (data, tipo) values (?, 1)", {c.em(-1000)});
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const qint64 volta = cr.LancarVolta("7", c.em(60000)).id;
        const qint64 sem = cr.LancarVolta("", c.em(61000)).id;
        c.db.executa("update baterias set tempominimo=30000");
        c.abreBateria();
        const qint64 abaixo = cr.LancarVolta("7", c.em(70000)).id;

        Historico& h = cr.historico();
        QCOMPARE(h.quantidade(), 5); // two start rows and three passings
        QCOMPARE(idsDoHistorico(h).mid(0, 3), (QList<qint64>{abaixo, sem, volta}));
        auto texto = [&](int linha, int coluna) { return h.data(h.index(linha, coluna)).toString(); };
        auto vermelha = [&](int linha) { return h.data(h.index(linha, Historico::Data), Historico::VermelhoRole).toBool(); };
        QCOMPARE(texto(2, Historico::Ordem), QString::number(volta));
        QCOMPARE(texto(2, Historico::Data), QStringLiteral("10/03/2024 14:01:00"));
        QCOMPARE(texto(2, Historico::Numero), QStringLiteral("7"));
        QCOMPARE(texto(2, Historico::Piloto), QStringLiteral("Ana"));
        QVERIFY(!vermelha(2));
        QVERIFY(vermelha(0)); // below the minimum
        QVERIFY(vermelha(1)); // without driver
        QVERIFY(vermelha(3) && vermelha(4)); // start rows
        QVERIFY(texto(3, Historico::Descricao) != texto(2, Historico::Descricao));
        QVERIFY(!h.data(h.index(2, Historico::Data), Historico::VermelhoRole + 1).isValid());
    }

    void historicoLeSoOQueAGradeMostra()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        {
            Transacao t(c.db);
            for (int i = 1; i <= 3000; ++i)
                c.db.executa("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, 60000, 0)",
                             {c.em(i * 60000), a, i});
            t.confirma();
        }
        Cronometragem cr(c.ctx);
        cr.Exibe();
        Historico& h = cr.historico();
        QCOMPARE(h.quantidade(), 3001);
        const int leituras = h.leituras();
        QCOMPARE(h.data(h.index(0, Historico::Numero)).toString(), QStringLiteral("7"));
        QCOMPARE(h.data(h.index(30, Historico::Ordem)).toString(), QString::number(h.chave(30).id));
        QCOMPARE(h.leituras(), leituras + 1); // one page for the rows in view
        QCOMPARE(h.passagem(3000).volta.toInt(), 0); // the start row, at the bottom
        QCOMPARE(h.leituras(), leituras + 2);
    }

    void selecaoDoHistorico()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        Historico& h = cr.historico();
        const qint64 primeira = cr.LancarVolta("7", c.em(60000)).id;
        // On the newest row, the selection follows the new passings.
        const qint64 segunda = cr.LancarVolta("7", c.em(120000)).id;
        QCOMPARE(h.linhaAtual(), 0);
        QCOMPARE(h.atual()->id, segunda);
        // On an older passing, it stays there.
        h.setLinhaAtual(1);
        QCOMPARE(h.atual()->id, primeira);
        cr.LancarVolta("7", c.em(180000));
        QCOMPARE(h.atual()->id, primeira);
        cr.Carregar();
        QCOMPARE(h.atual()->id, primeira);
    }

    void espectadorMostraAMelhorVolta()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        c.inscreve("Cai", "9", 3);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        Espectador e(c.ctx);
        e.Exibe();
        QCOMPARE(e.paineis().titulo, QStringLiteral("Bateria - Final"));
        QCOMPARE(e.paineis().melhorVolta, QStringLiteral("00:00:00:000"));
        QCOMPARE(e.paineis().rotuloMelhorVolta, QStringLiteral("Melhor volta: "));
        cr.LancarVolta("7", c.em(61000));
        cr.LancarVolta("8", c.em(62000));
        cr.LancarVolta("8", c.em(123500));
        cr.LancarVolta("7", c.em(122000));
        e.Tick(c.em(130000));
        QCOMPARE(e.paineis().titulo, QStringLiteral("Final"));
        QCOMPARE(e.paineis().rotuloMelhorVolta, QStringLiteral("Melhor volta: Ana"));
        QCOMPARE(e.paineis().melhorVolta, QStringLiteral("00:01:01.000"));
        QCOMPARE(e.paineis().decorrido, QStringLiteral("02:10"));
        QCOMPARE(e.paineis().restante, QStringLiteral("17:50"));
        // Bia's second lap also takes 61 s: the lower of the two is shown.
        cr.LancarVolta("8", c.em(184500));
        e.Tick(c.em(190000));
        QCOMPARE(cr.classificacao().linha(0).numero, QStringLiteral("8"));
        QCOMPARE(e.paineis().rotuloMelhorVolta, QStringLiteral("Melhor volta: Ana"));
        QCOMPARE(e.paineis().voltas, cr.paineis().voltas);
        // Time up.
        e.Tick(c.em(20 * 60000 + 1));
        QCOMPARE(e.paineis().restante, QStringLiteral("00:00"));
        QVERIFY(e.paineis().tempoEsgotado);
    }

    void espectadorIgnoraErrosDoTick()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Espectador e(c.ctx);
        e.Exibe();
        e.Tick(c.em(65 * 60000 - 5 * 60000));
        const Espectador::Paineis antes = e.paineis();
        // The stored query is gone: the tick fails and the display stays as it was.
        c.db.executa("drop view ctempos");
        c.db.executa("insert into tempos (data, tipo) values (?, 1)", {c.em(1000)});
        e.Tick(c.em(30 * 60000));
        QCOMPARE(e.paineis().decorrido, antes.decorrido);
        QCOMPARE(e.paineis().restante, antes.restante);
        // No heat selected any more: nothing happens either.
        c.amb.dm->TBaterias.close();
        e.Tick(c.em(31 * 60000));
        QCOMPARE(e.paineis().decorrido, antes.decorrido);
    }

    // A tick reads the heat's row with what another workstation did: its
    // passing and the heat's new name show after one tick, without a full
    // read; with the heat removed the display stays as it was.
    void espectadorLeABateriaComAsNovidades()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Espectador e(c.ctx);
        e.Exibe();
        e.Tick(c.em(30000));
        const int completas = e.dados().recargasCompletas();
        Database outra(QStringLiteral("outra-estacao"));
        outra.abre(c.amb.pasta.banco());
        GravaPassagem(outra, *LeBateria(outra, c.bateria), "7", c.em(60000));
        outra.executa("update baterias set descricao=? where id=?", {"Final B", c.bateria});
        e.Tick(c.em(61000));
        QCOMPARE(e.paineis().titulo, QStringLiteral("Final B"));
        QCOMPARE(e.classificacao().linha(0).voltas, 1);
        QCOMPARE(e.dados().recargasCompletas(), completas);

        outra.executa("delete from baterias where id=?", {c.bateria});
        e.Tick(c.em(62000));
        QCOMPARE(e.paineis().titulo, QStringLiteral("Final B"));
        QCOMPARE(e.classificacao().linha(0).voltas, 1);
    }

    void espectadorContaOsMinutosDentroDaHora()
    {
        ConfigCorrida cfg;
        cfg.duracaoTempo = 70;
        CorridaTeste c(cfg);
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Espectador e(c.ctx);
        e.Exibe();
        e.Tick(c.em(5 * 60000)); // 1 h 05 min left
        QCOMPARE(e.paineis().restante, QStringLiteral("05:00"));
        QVERIFY(!e.paineis().tempoEsgotado);
    }
};

QTEST_GUILESS_MAIN(TestTimingClassificacao)
#include "tst_timing_classificacao.moc"
