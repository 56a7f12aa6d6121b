// The schema-upgrade script: statements split, normalised, run once, file deleted.

#include "core/data/AlteraBanco.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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
            << QStringList{" alter table eventos add column site text", " insert into marcas (descricao) values ('Birel')"};
        QTest::newRow("comentário no meio e espaços")
            << QStringList{"update   marcas", "// comentário", "/ outro", "", "set descricao='X'   ;"}
            << QStringList{" update marcas set descricao='X' "};
        QTest::newRow("go com espaço depois") << QStringList{"delete from marcas", "GO ", "delete from categorias"}
                                              << QStringList{" delete from marcas "};
        QTest::newRow("go sozinho não termina") << QStringList{"delete from marcas", "go", "where id=1;"}
                                                << QStringList{" delete from marcas where id=1"};
        QTest::newRow("incompleto no fim") << QStringList{"delete from marcas"} << QStringList{};
        QTest::newRow("todo go sai") << QStringList{"x go go y;"} << QStringList{" x y"};
        QTest::newRow("go no fim da linha") << QStringList{"delete from marcas go", "where id=1"}
                                            << QStringList{" delete from marcas where id=1"};
        // Quoted text is data: its letters, spaces, ";" and " go " stay.
        QTest::newRow("texto entre aspas fica como escrito")
            << QStringList{"UPDATE Marcas SET descricao = 'Ponto; e  GO  Vírgula' ;"}
            << QStringList{" update marcas set descricao = 'Ponto; e  GO  Vírgula' "};
        QTest::newRow("aspas em várias linhas") << QStringList{"insert into marcas values (1, 'A", "B');"}
                                                << QStringList{" insert into marcas values (1, 'A B')"};
        QTest::newRow("aspas duplas com apóstrofo") << QStringList{"insert into marcas (descricao) values (\"D'Ávila\");"}
                                                    << QStringList{" insert into marcas (descricao) values ('D''Ávila')"};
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
        AlteraBanco::Opcoes opcoes;
        opcoes.progresso = [&](int linha, int total, const QString&) {
            QCOMPARE(total, 3);
            linhas << linha;
        };
        const AlteraBanco::Resultado r = AlteraBanco::ExecutaArquivo(amb.dm->db, arquivo, opcoes);
        QCOMPARE(linhas, QList<int>({1, 2, 3}));
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(amb.dm->db.aberto());
        // Values as written, the failing statement skipped, the next one run.
        QCOMPARE(amb.dm->db.valor("select group_concat(descricao, ',') from marcas").toString(),
                 QStringLiteral("CRG,Birel"));
        QVERIFY(r.confirmado);
        QCOMPARE(r.comandos, 3);
        QCOMPARE(r.executados, 2);
        QCOMPARE(r.falhas.size(), 1);
        QVERIFY2(r.falhas.first().startsWith("insert into tabela_inexistente values (1): no such table"), qPrintable(r.falhas.first()));
    }

    // A script may change the database (that is its job) but not reach
    // outside it: what it attaches, copies or loads is refused; it cannot end
    // its own transaction; a backup comes first; the log says what happened.
    void scriptHostil()
    {
        AmbienteDM amb;
        const QString pasta = amb.pasta.caminho();
        const QString arquivo = pasta + "trevolk.sql";
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("insert into marcas (descricao) values ('Antes');\n"
                                   "attach database '%1fora.dat' as fora;\n"
                                   "vacuum into '%1copia.dat';\n"
                                   "select load_extension('%1modulo.so');\n"
                                   "commit;\n"
                                   "insert into marcas (descricao) values ('Depois');\n")
                        .arg(pasta)
                        .toUtf8());
        }
        int vistosDeFora = -1;
        AlteraBanco::Opcoes opcoes;
        opcoes.registro = pasta + "trevolk.sql.log";
        opcoes.backup = [&](QString* nome, QString* erro) {
            *nome = pasta + "antes.bkp";
            QFile::copy(amb.dm->db.caminho(), *nome);
            Q_UNUSED(erro);
            return true;
        };
        opcoes.progresso = [&](int linha, int, const QString&) {
            // Another connection sees nothing of the script before its end.
            if (linha == 6) {
                QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outra"));
                outra.setDatabaseName(amb.dm->db.caminho());
                QVERIFY(outra.open());
                QSqlQuery q(outra);
                QVERIFY(q.exec("select count(*) from marcas") && q.next());
                vistosDeFora = q.value(0).toInt();
                q = QSqlQuery();
                outra.close();
                outra = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("outra"));
            }
        };
        const AlteraBanco::Resultado r = AlteraBanco::ExecutaArquivo(amb.dm->db, arquivo, opcoes);
        QCOMPARE(vistosDeFora, 0);
        QVERIFY(r.confirmado);
        QCOMPARE(r.executados, 2);
        QCOMPARE(r.falhas.size(), 4);
        for (const char* nome : {"fora.dat", "copia.dat"})
            QVERIFY2(!QFile::exists(pasta + nome), nome);
        QCOMPARE(amb.dm->db.valor("select group_concat(descricao, ',') from marcas").toString(),
                 QStringLiteral("Antes,Depois"));
        QCOMPARE(r.backup, pasta + "antes.bkp");
        {
            Database antes(QStringLiteral("antes"));
            antes.abre(r.backup);
            QCOMPARE(antes.valor("select count(*) from marcas").toInt(), 0);
        }
        QFile log(opcoes.registro);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        QVERIFY(texto.contains("OK: insert into marcas (descricao) values ('Depois')"));
        QVERIFY(texto.contains("ERRO: attach database"));
        QVERIFY(texto.contains("Concluído: 2 de 6 comandos executados, 4 com erro."));
        QCOMPARE(AlteraBanco::Resumo(r),
                 QStringLiteral("Atualização do banco de dados concluída: 2 de 6 comandos executados, 4 com erro.\n\n"
                                "Backup do banco de dados anterior ao script: \"%1antes.bkp\".\n\n"
                                "O registro dos comandos está em \"%1trevolk.sql.log\".")
                     .arg(pasta));
    }

    // Without its backup the script does not run, and stays for the next time.
    void semBackupNadaRoda()
    {
        AmbienteDM amb;
        const QString arquivo = amb.pasta.caminho() + "trevolk.sql";
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("delete from configuracoes;\n");
        }
        AlteraBanco::Opcoes opcoes;
        opcoes.backup = [](QString*, QString* erro) {
            *erro = QStringLiteral("disco cheio");
            return false;
        };
        const AlteraBanco::Resultado r = AlteraBanco::ExecutaArquivo(amb.dm->db, arquivo, opcoes);
        QVERIFY(!r.confirmado);
        QVERIFY(r.erro.endsWith("disco cheio"));
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(amb.dm->db.valor("select count(*) from configuracoes").toInt(), 1);
        // The connection is usable and holds no lock.
        amb.dm->db.executa("insert into marcas (descricao) values ('x')");
    }

    void alternativaCriaAVisao()
    {
        AmbienteDM amb;
        AlteraBanco::Alternativa(amb.dm->db, " CREATE VIEW cvaga AS SELECT id FROM eventos");
        QVERIFY(amb.dm->db.aberto());
        amb.dm->db.executa("insert into eventos (descricao) values ('E')");
        QCOMPARE(amb.dm->db.valor("select count(*) from cvaga").toInt(), 1);
        if (BancoDeTeste::postgres())
            QCOMPARE(amb.dm->db.valor("select count(*) from information_schema.views where table_name='cvaga'").toInt(), 1);
        else
            QVERIFY(amb.dm->db.valor("select sql from sqlite_master where name='cvaga'")
                        .toString()
                        .endsWith("cvaga as select id from eventos"));
    }
};

QTEST_GUILESS_MAIN(TestAlteraBanco)
#include "tst_alterabanco.moc"
