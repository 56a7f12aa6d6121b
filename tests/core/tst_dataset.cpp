// The dataset the windows share: reading, the current row, editing and posting.

#include "core/data/DatasetModel.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class TestDataset : public QObject {
    Q_OBJECT
    std::unique_ptr<BancoTeste> m_banco;
    Database* m_db = nullptr;

private Q_SLOTS:
    void init()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_db = &m_banco->db;
        for (const char* m : {"Birel", "CRG", "Tony Kart"})
            m_db->executa("insert into marcas (descricao) values (?)", {QString::fromUtf8(m)});
    }
    void cleanup()
    {
        m_banco.reset();
    }

    void abreComValoresLigadosELocaliza()
    {
        Dataset ds(m_db, "TMarcas");
        ds.setSqlEAbre("select * from marcas where descricao<>? order by descricao", {"CRG"});
        QCOMPARE(ds.rowCount(), 2);
        QCOMPARE(ds.linhaAtual(), 0);
        QCOMPARE(ds.asString("DESCRICAO"), QStringLiteral("Birel"));
        QSignalSpy atual(&ds, &Dataset::linhaAtualMudou);
        QVERIFY(ds.locate("descricao", "tony kart", true));
        QCOMPARE(ds.linhaAtual(), 1);
        QCOMPARE(atual.count(), 1);
        QVERIFY(!ds.locate("descricao", "Inexistente"));
        QCOMPARE(ds.linhaAtual(), 1);
        QVERIFY(!ds.next());
        QVERIFY(ds.prior());
        QCOMPARE(ds.asString("descricao"), QStringLiteral("Birel"));
    }

    void conjuntoVazioNaoTemLinhaAtual()
    {
        Dataset ds(m_db, "TPilotos");
        ds.setSqlEAbre("select * from pilotos where id=-1");
        QVERIFY(ds.isOpen());
        QVERIFY(ds.isEmpty());
        QCOMPARE(ds.linhaAtual(), -1);
        QVERIFY(ds.isNull("nome"));
        QVERIFY(ds.colunas().contains("nascimento"));
    }

    void insercaoRecebeOIdEViraLinhaAtual()
    {
        Dataset ds(m_db, "TMarcas");
        ds.setSqlEAbre("select * from marcas where id=-1");
        ds.append();
        QCOMPARE(ds.estado(), Dataset::Estado::Inserindo);
        const QString nome = QStringLiteral("Zé's \"Kart\"; delete from marcas");
        ds.setField("descricao", nome);
        QCOMPARE(ds.asString("descricao"), nome);
        ds.post();
        QCOMPARE(ds.estado(), Dataset::Estado::Navegando);
        QCOMPARE(ds.rowCount(), 1);
        const qint64 id = ds.asInt("id");
        QVERIFY(id > 3);
        QCOMPARE(m_db->valor("select descricao from marcas where id=?", {id}).toString(), nome);
        QCOMPARE(m_db->valor("select count(*) from marcas").toInt(), 4);
    }

    void edicaoGravaSoOQueMudouECancelamentoDescarta()
    {
        Dataset ds(m_db, "TMarcas");
        ds.setSqlEAbre("select * from marcas order by descricao");
        ds.edit();
        ds.setField("descricao", "Birel ART");
        ds.cancel();
        QCOMPARE(ds.asString("descricao"), QStringLiteral("Birel"));
        ds.edit();
        ds.setField("descricao", "Birel ART");
        ds.post();
        QCOMPARE(ds.asString("descricao"), QStringLiteral("Birel ART"));
        QCOMPARE(m_db->valor("select count(*) from marcas where descricao='Birel ART'").toInt(), 1);
        QCOMPARE(m_db->valor("select count(*) from marcas").toInt(), 3);
    }

    void gravacaoRecusadaMantemAEdicao()
    {
        Dataset ds(m_db, "TEventos");
        ds.setSqlEAbre("select * from eventos");
        ds.append();
        ds.setField("uf", "SPX");
        QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
        QCOMPARE(ds.estado(), Dataset::Estado::Inserindo);
        ds.setField("uf", "SP");
        ds.post();
        QCOMPARE(ds.rowCount(), 1);
    }

    void exclusaoEReconsultaMantemALinha()
    {
        Dataset ds(m_db, "TMarcas");
        ds.setSqlEAbre("select * from marcas order by descricao");
        ds.setLinhaAtual(2);
        const qint64 id = ds.asInt("id");
        m_db->executa("insert into marcas (descricao) values ('Alpha')"); // sorts first
        ds.requery();
        QCOMPARE(ds.asInt("id"), id);
        QCOMPARE(ds.linhaAtual(), 3);
        ds.remove();
        QCOMPARE(ds.rowCount(), 3);
        QCOMPARE(ds.linhaAtual(), 2);
        QVERIFY(!m_db->existe("select id from marcas where id=?", {id}));
    }

    // Control characters never reach the database, whatever path the text
    // takes: a statement (imports, the decoder) or a window's dataset. A NUL
    // would also slip past the length limits. The tab always passes; line
    // breaks only where the column holds lines (the templates).
    void textoComCaracteresDeControle_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("peloConjunto");
        QTest::addColumn<bool>("aceito");
        const QString nulo = QStringLiteral("Ana") + QChar(0) + QString(10000, QLatin1Char('x'));
        QTest::newRow("NUL num nome, comando") << "pilotos" << "nome" << nulo << false << false;
        QTest::newRow("NUL num nome, conjunto") << "pilotos" << "nome" << nulo << true << false;
        QTest::newRow("ESC, comando") << "marcas" << "descricao" << QString("CRG\x1b[2J") << false << false;
        QTest::newRow("controle C1, conjunto") << "marcas" << "descricao" << QStringLiteral("CRG\u0085") << true << false;
        QTest::newRow("tabulação") << "marcas" << "descricao" << QString("CRG\tBirel") << true << true;
        QTest::newRow("quebra de linha num nome") << "marcas" << "descricao" << QString("CRG\nBirel") << true << false;
        QTest::newRow("quebra de linha no patrocínio") << "pilotos" << "patrocinio" << QString("Oficina\nPneus") << true << true;
        QTest::newRow("quebra de linha num modelo") << "modelos" << "modelo" << QString("{\\rtf1\r\nA}") << true << true;
        QTest::newRow("acentos") << "marcas" << "descricao" << QStringLiteral("Équipe São João") << true << true;
    }
    void textoComCaracteresDeControle()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(bool, peloConjunto);
        QFETCH(bool, aceito);
        QString erro;
        try {
            if (peloConjunto) {
                Dataset ds(m_db, "T");
                ds.setSqlEAbre(QStringLiteral("select * from %1").arg(tabela));
                ds.append();
                ds.setField(coluna, valor);
                ds.post();
            } else {
                m_db->executa(QStringLiteral("insert into %1 (%2) values (?)").arg(tabela, coluna), {valor});
            }
        } catch (const DbError& e) {
            erro = e.mensagem();
        }
        if (aceito) {
            QVERIFY2(erro.isEmpty(), qPrintable(erro));
            QCOMPARE(m_db->valor(QStringLiteral("select %2 from %1 order by id desc").arg(tabela, coluna)).toString(), valor);
        } else {
            QVERIFY2(erro.contains(" contém ") && erro.endsWith("O texto não foi gravado."), qPrintable(erro));
            // Only the row the fixture wrote is there.
            QCOMPARE(m_db->valor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt(),
                     tabela == "marcas" ? 3 : 0);
        }
    }

    void sqlRecusadoGeraErroDoBanco()
    {
        Dataset ds(m_db, "QAux");
        ds.setSql("select * from tabela_que_nao_existe");
        try {
            ds.open();
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.mensagem().contains("tabela_que_nao_existe"));
        }
        QVERIFY(!ds.isOpen());
    }

    void modeloAcompanhaOConjunto()
    {
        Dataset ds(m_db, "TMarcas");
        DatasetModel model(&ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColunas({{"descricao", "Descrição", 200},
                          {"id", "Código", 50, Qt::AlignRight, [](const Dataset& d, int l) {
                               return QStringLiteral("#%1").arg(d.valor(l, "id").toInt());
                           }}});
        ds.setSqlEAbre("select * from marcas order by descricao");
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("CRG"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("#1"));
        ds.append();
        ds.setField("descricao", "Zeta");
        ds.post();
        QCOMPARE(model.rowCount(), 4);
        ds.first();
        ds.edit();
        ds.setField("descricao", "Birel ART");
        ds.post();
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Birel ART"));
        ds.close();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
