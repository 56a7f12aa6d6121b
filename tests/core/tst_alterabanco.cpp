// The schema-upgrade script: statements split, normalised, run once, file deleted.

#include "core/data/AlteraBanco.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QtTest>

class TestAlteraBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comandosDoScript_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("comandos");
        QTest::newRow("um por ponto e vírgula")
            << QStringList{"ALTER TABLE eventos ADD COLUMN site TEXT;", "insert into marcas (descricao)",
                           "values (\"Birel\");"}
            << QStringList{" alter table eventos add column site text", " insert into marcas (descricao) values ('birel')"};
        QTest::newRow("comentário no meio e espaços")
            << QStringList{"update   marcas", "// comentário", "/ outro", "", "set descricao='X'   ;"}
            << QStringList{" update marcas set descricao='x' "};
        QTest::newRow("go com espaço depois") << QStringList{"delete from marcas", "GO ", "delete from categorias"}
                                              << QStringList{" delete from marcas "};
        QTest::newRow("go sozinho não termina") << QStringList{"delete from marcas", "go", "where id=1;"}
                                                << QStringList{" delete from marcas where id=1"};
        QTest::newRow("incompleto no fim") << QStringList{"delete from marcas"} << QStringList{};
    }
    void comandosDoScript()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, comandos);
        QCOMPARE(AlteraBanco::Comandos(linhas), comandos);
    }

    void rotuloCortaComandosLongos()
    {
        QCOMPARE(AlteraBanco::Rotulo(QString(53, 'a')), QString(53, 'a'));
        QCOMPARE(AlteraBanco::Rotulo(QString(54, 'a')), QString(50, 'a') + "...");
    }

    void scriptRodaUmaVezEEhApagado()
    {
        AmbienteDM amb;
        const QString arquivo = amb.pasta.caminho() + "trevolk.sql";
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("INSERT INTO marcas (descricao) VALUES (\"CRG\");\r\n"
                    "insert into tabela_inexistente values (1);\r\n"
                    "insert into marcas (descricao) values ('Birel');\r\n");
        }
        QList<int> linhas;
        AlteraBanco::ExecutaArquivo(amb.dm->db, arquivo,
                                    [&](int linha, int total, const QString&) {
                                        QCOMPARE(total, 3);
                                        linhas << linha;
                                    });
        QCOMPARE(linhas, QList<int>({1, 2, 3}));
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(amb.dm->db.aberto());
        // Lower case throughout, the failing statement skipped, the next one run.
        QCOMPARE(amb.dm->db.valor("select group_concat(descricao, ',') from marcas").toString(),
                 QStringLiteral("crg,birel"));
    }

    void alternativaCriaAVisao()
    {
        AmbienteDM amb;
        AlteraBanco::Alternativa(amb.dm->db, " CREATE VIEW cvaga AS SELECT id FROM eventos");
        QVERIFY(amb.dm->db.aberto());
        amb.dm->db.executa("insert into eventos (descricao) values ('E')");
        QCOMPARE(amb.dm->db.valor("select count(*) from cvaga").toInt(), 1);
        QVERIFY(amb.dm->db.valor("select sql from sqlite_master where name='cvaga'")
                    .toString()
                    .endsWith("cvaga as select id from eventos"));
    }
};

QTEST_GUILESS_MAIN(TestAlteraBanco)
#include "tst_alterabanco.moc"
