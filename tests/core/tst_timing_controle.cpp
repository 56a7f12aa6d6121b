// Heat control: start and restart, resume, finish with overall and category
// positions, the race clock, the additional laps and the race-over refusal.

#include "core/timing/Cronometragem.h"
#include "core/timing/RelogioCorrida.h"
#include "support/TimingTeste.h"

#include <QtTest>

using Mensagens::Resposta;

class TestTimingControle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void largadaEscreveAVoltaZeroDeCadaInscricao()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 2);
        c.inscreve("Bia", "8", 1);
        c.inscreve("Cai", "9", 3);
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(!cr.ativa());
        c.ctx.setVoltasAdicionaisAtivas(true);
        const DataHora antes = Agora();
        QVERIFY(cr.Largada());
        QVERIFY(c.amb.mensagens.registros.isEmpty());
        QVERIFY(cr.ativa());
        QVERIFY(!c.ctx.voltasAdicionaisAtivas());

        const auto b = cr.bateria();
        QVERIFY(b && b->iniciada()); // TBaterias was read again
        QVERIFY(qAbs(MilissegundosEntre(*b->inicio, antes)) < 60000);
        QCOMPARE(c.conta("select count(*) from tempos"), 3);
        QCOMPARE(c.conta("select count(*) from tempos where volta=0 and tempo=0 and tipo is null and data=?",
                         {*b->inicio}),
                 3);
        // Written in start order.
        QSqlQuery q = c.db.executa("select pb.numero from tempos t join pilotosbateria pb on pb.id=t.idpilotobateria "
                                   "order by t.id");
        QStringList ordem;
        while (q.next())
            ordem << q.value(0).toString();
        QCOMPARE(ordem, QStringList({"8", "7", "9"}));
        QCOMPARE(cr.paineis().voltas, QStringLiteral("00"));
        QCOMPARE(cr.classificacao().quantidade(), 3);
        QCOMPARE(cr.historico().quantidade(), 3);
    }

    void novaLargadaPergunta_data()
    {
        QTest::addColumn<bool>("finalizada");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<bool>("reinicia");
        const int sim = int(Resposta::Sim), nao = int(Resposta::Nao);
        QTest::newRow("iniciada, não") << false << QList<int>{nao} << 1 << false;
        QTest::newRow("iniciada, sim") << false << QList<int>{sim} << 1 << true;
        QTest::newRow("finalizada, não na primeira") << true << QList<int>{nao} << 1 << false;
        QTest::newRow("finalizada, não na segunda") << true << QList<int>{sim, nao} << 2 << false;
        QTest::newRow("finalizada, sim e sim") << true << QList<int>{sim, sim} << 2 << true;
    }
    void novaLargadaPergunta()
    {
        QFETCH(bool, finalizada);
        QFETCH(QList<int>, respostas);
        QFETCH(int, perguntas);
        QFETCH(bool, reinicia);
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.inscreve("Bia", "8", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("7", c.em(60000));
        cr.LancarVolta("", c.em(70000)); // without driver, after the start
        if (finalizada)
            c.db.executa("update pilotosbateria set posicaofinal=1, posicaofinalcategoria=1 where id=?", {a});
        for (int r : respostas)
            c.amb.mensagens.responde(Resposta(r));

        QCOMPARE(cr.Largada(), reinicia);
        const QStringList esperadas = QStringList{
            "Já houve uma largada para esta bateria! Reiniciar a bateria?",
            "A bateria atual já foi finalizada! Ao reiniciar a bateria todos os tempos e posições já definidos serão "
            "perdidos! Continuar?"}.mid(0, perguntas);
        QCOMPARE(c.amb.mensagens.textos(), esperadas);
        QCOMPARE(cr.ativa(), reinicia);
        // The passing without driver always stays.
        QCOMPARE(c.conta("select count(*) from tempos where idpilotobateria is null"), 1);
        if (reinicia) {
            QCOMPARE(c.conta("select count(*) from tempos where idpilotobateria is not null"), 2);
            QCOMPARE(c.conta("select count(*) from tempos where volta>0"), 0);
            QCOMPARE(c.conta("select count(*) from pilotosbateria where posicaofinal<>0 or posicaofinalcategoria<>0"), 0);
            QVERIFY(c.valor("select inicio from baterias").toDouble() > c.T0);
        } else {
            QCOMPARE(c.conta("select count(*) from tempos where volta=1"), 1);
            QCOMPARE(c.valor("select inicio from baterias").toDouble(), c.T0);
            QCOMPARE(c.conta("select count(*) from pilotosbateria where posicaofinal=1"), finalizada ? 1 : 0);
        }
    }

    void nivelInsuficienteRecusa_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("largada, leitura e gravação") << "largada" << 1 << false;
        QTest::newRow("largada, acesso total") << "largada" << 2 << true;
        QTest::newRow("reiniciar, somente leitura") << "reiniciar" << 0 << false;
        QTest::newRow("reiniciar, leitura e gravação") << "reiniciar" << 1 << true;
        QTest::newRow("encerrar, leitura e gravação") << "encerrar" << 1 << false;
        QTest::newRow("encerrar, acesso total") << "encerrar" << 2 << true;
    }
    void nivelInsuficienteRecusa()
    {
        QFETCH(QString, operacao);
        QFETCH(int, nivel);
        QFETCH(bool, aceita);
        CorridaTeste c(ConfigCorrida(), nivel);
        c.inscreve("Ana", "7", 1);
        if (operacao != "largada")
            c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        const int tempos = c.conta("select count(*) from tempos");
        c.amb.mensagens.padrao = Resposta::Sim;
        const bool r = operacao == "largada" ? cr.Largada() : operacao == "reiniciar" ? cr.Reiniciar() : cr.Encerrar();
        QCOMPARE(r, aceita);
        if (!aceita) {
            QCOMPARE(c.amb.mensagens.textos(), QStringList{"Você não tem acesso a este nível!"});
            QCOMPARE(c.conta("select count(*) from tempos"), tempos);
            QVERIFY(!cr.ativa());
        }
    }

    void semLargadaNaoReiniciaNemEncerra()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(!cr.Reiniciar());
        QVERIFY(!cr.Encerrar());
        QCOMPARE(c.amb.mensagens.textos(), QStringList({"A largada ainda não foi dada!", "A largada ainda não foi dada!"}));
        QVERIFY(!cr.ativa());
    }

    void reiniciarRetomaSemGravar()
    {
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(cr.Reiniciar());
        QVERIFY(cr.ativa());
        QCOMPARE(c.conta("select count(*) from tempos"), 1);
        QCOMPARE(c.valor("select inicio from baterias").toDouble(), c.T0);
    }

    void encerrarDaAsPosicoes_data()
    {
        QTest::addColumn<bool>("comCategorias");
        QTest::newRow("categorias 10 e 20") << true;
        QTest::newRow("sem categoria") << false;
    }
    void encerrarDaAsPosicoes()
    {
        QFETCH(bool, comCategorias);
        CorridaTeste c;
        QVariant dez, vinte;
        if (comCategorias) {
            dez = c.categoria("Graduados");
            vinte = c.categoria("Novatos");
        }
        // Start positions chosen so that the order comes from laps and totals.
        const qint64 a = c.inscreve("A", "1", 4, dez);
        const qint64 b = c.inscreve("B", "2", 3, vinte);
        const qint64 cc = c.inscreve("C", "3", 2, dez);
        const qint64 d = c.inscreve("D", "4", 1, vinte);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        for (qint64 ms : {60000, 120000, 180000})
            cr.LancarVolta("1", c.em(ms));
        for (qint64 ms : {61000, 122000, 183000})
            cr.LancarVolta("2", c.em(ms));
        for (qint64 ms : {70000, 140000})
            cr.LancarVolta("3", c.em(ms));
        QVERIFY(cr.Reiniciar());
        c.amb.mensagens.responde(Resposta::Sim);
        QVERIFY(cr.Encerrar());
        QCOMPARE(c.amb.mensagens.textos(), QStringList{"Finalizar a bateria e confirmar as posições atuais?"});

        auto posicoes = [&](qint64 id) {
            QSqlQuery q = c.db.executa("select posicaofinal, posicaofinalcategoria from pilotosbateria where id=?", {id});
            q.next();
            return qMakePair(q.value(0).toInt(), q.value(1).toInt());
        };
        QCOMPARE(posicoes(a).first, 1);
        QCOMPARE(posicoes(b).first, 2);
        QCOMPARE(posicoes(cc).first, 3);
        QCOMPARE(posicoes(d).first, 4);
        if (comCategorias) {
            QCOMPARE(posicoes(a).second, 1);
            QCOMPARE(posicoes(cc).second, 2);
            QCOMPARE(posicoes(b).second, 1);
            QCOMPARE(posicoes(d).second, 2);
        } else {
            // One group, numbered from 1 like any category.
            for (qint64 id : {a, b, cc, d})
                QCOMPARE(posicoes(id).second, posicoes(id).first);
        }
        QVERIFY(!cr.ativa());
        QCOMPARE(cr.paineis().decorrido, QStringLiteral("0:00:00"));
        QCOMPARE(cr.paineis().restante, QStringLiteral("0:00:00"));
        QCOMPARE(cr.paineis().voltas, QStringLiteral("00"));
        QCOMPARE(cr.paineis().adicionais, QStringLiteral("00"));
    }

    void encerrarRespondendoNaoNaoGrava()
    {
        CorridaTeste c;
        c.inscreve("A", "1", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(cr.Reiniciar());
        c.amb.mensagens.responde(Resposta::Nao);
        QVERIFY(!cr.Encerrar());
        QVERIFY(cr.ativa());
        QCOMPARE(c.conta("select count(*) from pilotosbateria where posicaofinal>0"), 0);
    }

    void relogioDaCorrida_data()
    {
        QTest::addColumn<double>("duracao");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("decorrido");
        QTest::addColumn<QString>("restante");
        QTest::addColumn<bool>("esgotado");
        QTest::newRow("20,5 min termina aos 20") << 20.5 << qint64(19 * 60000 + 59000) << "0:19:59" << "0:00:01" << false;
        QTest::newRow("20,5 min esgotado") << 20.5 << qint64(20 * 60000 + 1) << "0:20:00" << "0:00:00" << true;
        QTest::newRow("21,5 min termina aos 22") << 21.5 << qint64(21 * 60000) << "0:21:00" << "0:01:00" << false;
        QTest::newRow("1 h 02 min 05 s") << 70.0 << qint64(235000) << "0:03:55" << "1:06:05" << false;
        QTest::newRow("só por voltas") << 0.0 << qint64(1000) << "0:00:01" << "0:00:00" << true;
    }
    void relogioDaCorrida()
    {
        QFETCH(double, duracao);
        QFETCH(qint64, ms);
        QFETCH(QString, decorrido);
        QFETCH(QString, restante);
        QFETCH(bool, esgotado);
        ConfigCorrida cfg;
        cfg.duracaoTempo = duracao;
        CorridaTeste c(cfg);
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.TickRelogio(c.em(ms)); // inactive: nothing moves
        QCOMPARE(cr.paineis().decorrido, QStringLiteral("0:00:00"));
        QVERIFY(cr.Reiniciar());
        cr.TickRelogio(c.em(ms));
        QCOMPARE(cr.paineis().decorrido, decorrido);
        QCOMPARE(cr.paineis().restante, restante);
        QCOMPARE(cr.paineis().tempoEsgotado, esgotado);
        const EstadoRelogio espectador = RelogioEspectador(*cr.bateria(), c.em(ms));
        QCOMPARE(espectador.tempoEsgotado, esgotado);
        if (esgotado)
            QCOMPARE(espectador.restante, QStringLiteral("00:00"));
    }

    void voltasAdicionaisContamDoLider()
    {
        CorridaTeste c; // 20 minutes and 2 additional laps
        c.inscreve("Líder", "1", 1);
        c.inscreve("Atrasado", "2", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(cr.Reiniciar());
        for (int volta = 1; volta <= 19; ++volta) {
            cr.Lancar("1", c.em(volta * 60000));
            if (volta % 2 == 0)
                cr.Lancar("2", c.em(volta * 60000 + 20000));
        }
        QCOMPARE(cr.paineis().adicionais, QStringLiteral("02"));
        cr.TickRelogio(c.em(20 * 60000 + 1000));
        QVERIFY(cr.paineis().tempoEsgotado);
        QVERIFY(!c.ctx.voltasAdicionaisAtivas());

        struct Passo {
            const char* numero;
            qint64 ms;
            const char* painel;
            bool concluida;
        } passos[] = {
            {"1", 20 * 60000 + 30000, "02", false}, // the leader's lap 20 opens the count
            {"1", 21 * 60000 + 30000, "01", false},
            {"1", 22 * 60000 + 30000, "00", false},
            {"1", 23 * 60000 + 30000, "00", true}, // a 23rd lap: race over
        };
        for (const Passo& p : passos) {
            QCOMPARE(cr.Lancar(p.numero, c.em(p.ms)), Cronometragem::Lancamento::Lancado);
            QVERIFY(c.ctx.voltasAdicionaisAtivas());
            QCOMPARE(cr.paineis().adicionais, QString::fromLatin1(p.painel));
            QCOMPARE(cr.paineis().provaConcluida, p.concluida);
        }

        // The leader is refused; the lapped car still runs until it reaches the leader's laps.
        const int tempos = c.conta("select count(*) from tempos");
        QCOMPARE(cr.Lancar("1", c.em(24 * 60000)), Cronometragem::Lancamento::Recusado);
        QCOMPARE(c.amb.mensagens.textos(), QStringList{"Este piloto já concluiu a prova!"});
        QCOMPARE(c.conta("select count(*) from tempos"), tempos);
        QCOMPARE(cr.Lancar("2", c.em(24 * 60000 + 10000)), Cronometragem::Lancamento::Lancado);
        QCOMPARE(c.conta("select count(*) from tempos"), tempos + 1);
    }

    void semContagemMostraAsVoltasAdicionais()
    {
        ConfigCorrida cfg;
        cfg.duracaoTempo = 1;
        cfg.duracaoVoltas = 3;
        CorridaTeste c(cfg);
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        for (int volta = 1; volta <= 5; ++volta)
            cr.LancarVolta("7", c.em(volta * 60000 + 500)); // after the end, never through Lançar
        QVERIFY(!c.ctx.voltasAdicionaisAtivas());
        QCOMPARE(cr.paineis().adicionais, QStringLiteral("03"));
        QVERIFY(!cr.paineis().provaConcluida);
        // Not started: "00".
        const EstadoVoltasAdicionais semLargada = VerVoltasAdicionais(c.db, Bateria(), 5, 1, true);
        QCOMPARE(semLargada.texto, QStringLiteral("00"));
    }

    // A lapped car crossing the line first after the end never brings the
    // end forward: the additional laps count from the leader's first lap
    // after the end, and the leader drives them all.
    void retardatarioNaoAntecipaAUltimaVolta()
    {
        CorridaTeste c; // 20 minutes and 2 additional laps
        c.inscreve("Líder", "1", 1);
        c.inscreve("Atrasado", "2", 2);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(cr.Reiniciar());
        for (int volta = 1; volta <= 19; ++volta)
            cr.Lancar("1", c.em(volta * 60000));
        cr.Lancar("2", c.em(60000 + 5000));
        cr.TickRelogio(c.em(20 * 60000 + 1000));
        cr.Lancar("2", c.em(20 * 60000 + 10000)); // the lapped car's lap 2, first after the end
        cr.Lancar("1", c.em(20 * 60000 + 30000)); // the leader's lap 20 opens the count
        QVERIFY(c.ctx.voltasAdicionaisAtivas());
        cr.Carregar();
        QCOMPARE(cr.paineis().adicionais, QStringLiteral("02"));
        QVERIFY(!cr.paineis().provaConcluida);
        for (int volta = 21; volta <= 23; ++volta)
            QCOMPARE(cr.Lancar("1", c.em(volta * 60000 + 30000)), Cronometragem::Lancamento::Lancado);
        QVERIFY(c.amb.mensagens.textos().isEmpty());
        QVERIFY(cr.paineis().provaConcluida);
        QCOMPARE(cr.Lancar("1", c.em(24 * 60000 + 30000)), Cronometragem::Lancamento::Recusado);
    }

    void exibirZeraPaineisELeOpcoes_data()
    {
        QTest::addColumn<QVariantList>("valores"); // permiteinsert, permiteclick, permitemanipulacao
        QTest::addColumn<QList<bool>>("esperado"); // insert, lança por clique, menus, altera por clique
        QTest::newRow("tudo falso") << QVariantList{0, 0, 0} << QList<bool>{false, false, false, false};
        QTest::newRow("tudo verdadeiro") << QVariantList{1, 1, 1} << QList<bool>{true, true, true, true};
        QTest::newRow("só manipulação") << QVariantList{0, 0, 1} << QList<bool>{false, false, true, true};
    }
    void exibirZeraPaineisELeOpcoes()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QList<bool>, esperado);
        CorridaTeste c;
        c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        c.db.executa("update configuracoes set permiteinsert=?, permiteclick=?, permitemanipulacao=?", valores);
        Cronometragem cr(c.ctx);
        cr.Exibe();
        QVERIFY(cr.Reiniciar());
        cr.TickRelogio(c.em(5000));
        cr.Exibe();
        QVERIFY(!cr.ativa());
        QCOMPARE(cr.paineis().decorrido, QStringLiteral("0:00:00"));
        QCOMPARE(cr.paineis().restante, QStringLiteral("0:00:00"));
        const Cronometragem::Opcoes& o = cr.opcoes();
        QCOMPARE((QList<bool>{o.permiteInsert, o.lancaPorDuploClique, o.menusManipulacao, o.alteraPorDuploClique}),
                 esperado);
        // Insert in the number field follows permiteinsert.
        QVERIFY(cr.Reiniciar());
        QCOMPARE(cr.InsereSemPiloto(c.em(9000)), esperado.at(0));
    }

    void aberturaDaCronometragem()
    {
        CorridaTeste c;
        Dataset& baterias = c.amb.dm->TBaterias;
        Dataset& inscricoes = c.amb.dm->QPilotosBateria;
        QCOMPARE(VerificaAbertura(baterias, inscricoes), AberturaCronometragem::SemPilotos);
        QCOMPARE(MensagemAbertura(AberturaCronometragem::SemPilotos),
                 QStringLiteral("Não existem pilotos cadastrados nesta bateria!"));
        c.inscreve("Ana", "7", 1);
        c.abreBateria();
        QCOMPARE(VerificaAbertura(baterias, inscricoes), AberturaCronometragem::Abre);
        baterias.setSqlEAbre("select * from baterias where id=-1");
        QCOMPARE(VerificaAbertura(baterias, inscricoes), AberturaCronometragem::SemBaterias);
        QCOMPARE(MensagemAbertura(AberturaCronometragem::SemBaterias), QStringLiteral("Não existem baterias cadastradas!"));
        QVERIFY(!AbreDisplaySecundario(true, 1));
        QVERIFY(AbreDisplaySecundario(true, 2));
        QVERIFY(!AbreDisplaySecundario(false, 3));
    }
};

QTEST_GUILESS_MAIN(TestTimingControle)
#include "tst_timing_controle.moc"
