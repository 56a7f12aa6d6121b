// The PostgreSQL engine: addresses and settings, connection failures with the
// server's reason, a new database on a server, and copying a whole database
// between the engines. Needs the test server (scripts/pg-test-server.sh).

#include "core/data/Configuracao.h"
#include "core/data/CopiaBanco.h"
#include "core/data/IniFile.h"
#include "core/data/ModelosPadrao.h"
#include "core/maintenance/Backup.h"
#include "core/maintenance/ExecucaoBackup.h"
#include "core/shell/Sessao.h"
#include "core/timing/DadosCorrida.h"
#include "core/timing/Voltas.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every row of a table or view as text, in a fixed order.
QStringList linhas(Database& db, const QString& sql)
{
    QStringList r;
    QSqlQuery q = db.executa(sql);
    while (q.next()) {
        QStringList campos;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            campos << rec.fieldName(i).toLower() + QLatin1Char('=') +
                          (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
        }
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// A small meeting with what tends to go wrong in a copy: accents, quotes,
// empty values, day counts with fractions, gaps in the ids, a finished heat.
void preencheReuniao(Database& db)
{
    auto insere = [&](const char* sql, const QVariantList& v) { db.executa(QString::fromUtf8(sql), v); };
    insere("insert into eventos (id, descricao, datainicio, cidade, uf) values (?, ?, ?, ?, ?)",
           {3, QStringLiteral("Copa São João d'Ouro"), 46000.0, QStringLiteral("Itu"), QStringLiteral("SP")});
    insere("insert into campeonatos (id, descricao) values (?, ?)", {2, QStringLiteral("Estadual")});
    insere("insert into baterias (id, idevento, descricao, inicio, duracaotempo, duracaovoltas, tamanhopista, "
           "idcampeonato, tempominimo) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {7, 3, QStringLiteral("Final"), 46000.4375, 20.0, 2.0, 1200.0, 2, 30000});
    insere("insert into pilotos (id, nome, nascimento, cidade, patrocinio) values (?, ?, ?, ?, ?)",
           {1, QStringLiteral("José Ávila"), 36000.0, QStringLiteral("Sorocaba"), QVariant()});
    insere("insert into pilotos (id, nome, nascimento) values (?, ?, ?)", {5, QStringLiteral("Ana \"Furacão\""), QVariant()});
    insere("insert into categorias (id, descricao) values (?, ?)", {4, QStringLiteral("Graduados")});
    insere("insert into marcas (id, descricao) values (?, ?)", {1, QStringLiteral("Birel")});
    insere("insert into veiculos (id, idmarca, descricao, categoria) values (?, ?, ?, ?)",
           {9, 1, QStringLiteral("Kart 125"), QStringLiteral("A")});
    insere("insert into pilotosbateria (id, idbateria, idpiloto, idveiculo, idcategoria, numero, posicaolargada, "
           "posicaofinal, posicaofinalcategoria) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {11, 7, 1, 9, 4, QStringLiteral("7"), 1, 1, 1});
    insere("insert into pilotosbateria (id, idbateria, idpiloto, idveiculo, numero, posicaolargada, posicaofinal) "
           "values (?, ?, ?, ?, ?, ?, ?)",
           {12, 7, 5, 9, QStringLiteral("21"), 2, 2});
    const double largada = 46000.4375;
    int id = 1;
    for (qint64 inscricao : {11, 12}) {
        insere("insert into tempos (id, data, idpilotobateria, volta, tempo) values (?, ?, ?, ?, ?)",
               {id++, largada, inscricao, 0, 0});
        for (int volta = 1; volta <= 3; ++volta)
            insere("insert into tempos (id, data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, ?, ?, ?)",
                   {id++, largada + volta * (61000.0 + inscricao) / 86400000.0, inscricao, volta,
                    61000 + int(inscricao), 0});
    }
    insere("insert into tempos (id, data, tipo) values (?, ?, ?)", {40, largada + 0.001, 1});
    insere("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, ?, ?)", {7, 1, 20});
    insere("insert into usuarios (nome, senha, nivel) values (?, ?, ?)", {QStringLiteral("admin"), QStringLiteral("x"), 2});
    insere("insert into configuracoes (empresa, cnpj, permiteinsert) values (?, ?, ?)",
           {QStringLiteral("Kartódromo"), QStringLiteral("11.222.333/0001-81"), 1});
}

QStringList conteudo(Database& db)
{
    QStringList tudo;
    for (const QString& t : TabelasTrevolk())
        tudo << t << linhas(db, QStringLiteral("select * from %1 order by id").arg(t));
    const char* visoes[] = {"select * from cpilotosbateria order by id",
                            "select * from cveiculos order by id",
                            "select * from cdisplay order by idbateria, idpilotobateria",
                            "select * from ctempos order by id",
                            "select * from cpontuacaocampeonato order by idcampeonato, idpiloto"};
    for (const char* v : visoes)
        tudo << QString::fromUtf8(v) << linhas(db, QString::fromUtf8(v));
    return tudo;
}

} // namespace

class TestPostgres : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enderecos_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("porta");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("exibido");
        QTest::newRow("completo") << "postgresql://ana@db.clube:5433/corrida" << true << "db.clube" << 5433
                                  << "corrida" << "ana" << "postgresql://ana@db.clube:5433/corrida";
        QTest::newRow("porta padrão") << "postgres://ana@10.0.0.2/trevolk" << true << "10.0.0.2" << 5432
                                      << "trevolk" << "ana" << "postgresql://ana@10.0.0.2/trevolk";
        QTest::newRow("senha nunca exibida") << "postgresql://ana:segredo@h/b" << true << "h" << 5432 << "b"
                                             << "ana" << "postgresql://ana@h/b";
        QTest::newRow("sem banco") << "postgresql://ana@h" << false << "h" << 5432 << "" << "ana"
                                   << "postgresql://ana@h";
        QTest::newRow("arquivo") << "/dados/trevolk.dat" << false << "" << 5432 << "" << "" << "/dados/trevolk.dat";
    }
    void enderecos()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, valida);
        const ConexaoServidor c = ConexaoServidor::de(endereco);
        QCOMPARE(c.valida, valida);
        QTEST(c.servidor, "servidor");
        QTEST(c.porta, "porta");
        QTEST(c.banco, "banco");
        QTEST(c.usuario, "usuario");
        QTEST(DialetoPara(endereco)->caminhoExibido(endereco), "exibido");
        QCOMPARE(DialetoPara(endereco)->nome(), QString(DialetoPostgres().reconhece(endereco) ? "PostgreSQL" : "SQLite"));
    }

    void configuracaoDoServidor()
    {
        QTemporaryDir dir;
        const QString pasta = dir.path() + QLatin1Char('/');
        {
            IniFile ini(Configuracao::ArquivoIni(pasta));
            ini.writeString("Config", "SenhaBanco", "segredo");
            ini.save();
        }
        Configuracao c = Configuracao::Ler(pasta);
        QVERIFY(!c.BancoServidor());
        QCOMPARE(c.Conexao(), pasta + "trevolk.dat");
        c.Gravar(pasta);
        QCOMPARE(IniFile(Configuracao::ArquivoIni(pasta)).readString("Config", "Banco"), QString());

        c.Banco = "PostgreSQL";
        c.ServidorBanco = " servidor.clube ";
        c.PortaBanco = 5434;
        c.NomeBanco = "trevolk";
        c.UsuarioBanco = "cronometro";
        QVERIFY(c.Gravar(pasta));
        const Configuracao lida = Configuracao::Ler(pasta);
        QVERIFY(lida.BancoServidor());
        QCOMPARE(lida.Conexao(), QString("postgresql://cronometro@servidor.clube:5434/trevolk"));
        // The password stays where it was, apart from the address.
        QCOMPARE(IniFile(Configuracao::ArquivoIni(pasta)).readString("Config", "SenhaBanco"), QString("segredo"));
    }

    void falhaMostraOMotivoDoServidor()
    {
        const QString endereco = BancoDeTeste::novoPostgres();
        Database db("falha");
        try {
            db.abre(endereco, "senha errada");
            QFAIL("abriu com a senha errada");
        } catch (const DbError& e) {
            QVERIFY2(e.mensagem().contains("password authentication failed"), qPrintable(e.mensagem()));
            QVERIFY(!e.mensagem().contains("senha errada"));
        }
        BancoDeTeste::apagaPostgres(endereco);
        try {
            db.abre(endereco);
            QFAIL("abriu um banco que não existe");
        } catch (const DbError& e) {
            QVERIFY2(e.mensagem().contains("does not exist"), qPrintable(e.mensagem()));
        }
    }

    void criaBancoRecusaBancoComTabelas()
    {
        const QString endereco = BancoDeTeste::novoPostgres();
        {
            Database db("outra");
            db.abreVazio(endereco);
            db.executa("create table alheia (x integer)");
        }
        QVERIFY_THROWS_EXCEPTION(DbError, Database::criaBanco(endereco));
        {
            Database db("outra");
            db.abreVazio(endereco);
            db.executa("drop table alheia");
        }
        Database::criaBanco(endereco);
        {
            Database db("nova");
            db.abre(endereco);
            QCOMPARE(db.valor("select count(*) from modelos").toInt(), 2);
            QCOMPARE(db.valor(db.dialeto().leVersaoSql()).toInt(), db.dialeto().versaoEsquema());
        }
        // The program refuses it once it holds the tables, and leaves it as it is.
        QProcess p;
        p.start(TREVOLK_BINARY, {"--create-database", endereco});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(p.readAllStandardError().contains("já contém tabelas"));
        BancoDeTeste::apagaPostgres(endereco);
    }

    // A server database of version 2 gains the one-step passing (and the
    // passing read with what changed) when a workstation of this version
    // opens it.
    void bancoDaVersao2GanhaAPassagemNoServidor()
    {
        const QString endereco = BancoDeTeste::novoPostgres();
        Database::criaBanco(endereco);
        {
            Database db("antiga");
            db.abre(endereco);
            db.executa("drop function trevolk_lancamento");
            db.executa("drop function trevolk_passagem");
            db.executa(db.dialeto().gravaVersaoSql(2));
        }
        {
            Database db("atualizada");
            db.abre(endereco);
            QCOMPARE(db.valor(db.dialeto().leVersaoSql()).toInt(), db.dialeto().versaoEsquema());
            QVERIFY(db.existe("select 1 from pg_proc where proname=?", {"trevolk_lancamento"}));
            // A race number nobody has is a passing without driver.
            const auto p = GravaPassagem(db, Bateria{}, QStringLiteral("99"), 46000.5);
            QCOMPARE(p.tipo, int(SemPiloto));
            QCOMPARE(db.valor("select tipo from tempos where id=?", {p.id}).toInt(), int(SemPiloto));
        }
        BancoDeTeste::apagaPostgres(endereco);
    }

    // A passing committed by another workstation is announced at once.
    void outraEstacaoAvisa()
    {
        const QString endereco = BancoDeTeste::novoPostgres();
        Database::criaBanco(endereco);
        {
            Database aqui("aqui");
            Database ali("ali");
            aqui.abre(endereco);
            ali.abre(endereco);
            DadosCorrida dados;
            dados.escuta(aqui);
            QSignalSpy aviso(&dados, &DadosCorrida::outraEstacao);
            ali.executa("insert into tempos (data, tipo) values (?, ?)", {46000.5, 1});
            QVERIFY(aviso.wait(10000));
        }
        BancoDeTeste::apagaPostgres(endereco);
    }

    // The archive of a server holds a copy in a database file; restoring it
    // replaces the server's tables in one go, or leaves them as they were.
    void backupERestauracaoNoServidor()
    {
        qputenv("TREVOLK_TESTE_BANCO", "postgresql");
        {
            AmbienteDM amb;
            TDM& dm = *amb.dm;
            QVERIFY(dm.db.aberto());
            QVERIFY(dm.config.BancoServidor());
            const QString arquivo = amb.pasta.caminho() + QStringLiteral("trevolk.bkp");
            dm.config.CaminhoBackup = arquivo;
            Sessao::Entra(QStringLiteral("ana"), Sessao::AcessoTotal, QStringLiteral("T1"));
            dm.db.executa("insert into marcas (descricao) values (?)", {QStringLiteral("Antes")});
            Backup::Tela tela;
            QVERIFY(Backup::GerarBackup(dm, tela));
            dm.db.executa("insert into marcas (descricao) values (?)", {QStringLiteral("Depois")});

            tela.escolheArquivo = [&] { return arquivo; };
            QVERIFY(Backup::RestaurarBackup(dm, tela));
            QVERIFY(dm.db.aberto());
            QCOMPARE(dm.db.valor("select string_agg(descricao, ',' order by id) from marcas").toString(),
                     QStringLiteral("Antes"));
            QCOMPARE(dm.db.executa("insert into marcas (descricao) values (?)", {QStringLiteral("Nova")})
                         .lastInsertId()
                         .toLongLong(),
                     qint64(2));

            // An archive whose rows the server refuses: nothing changes.
            QTemporaryDir dir;
            const QString ruim = dir.filePath("trevolk.dat");
            Database::criaBanco(ruim);
            {
                Database db("ruim");
                db.abre(ruim);
                db.executa("insert into marcas (descricao) values (?)", {QStringLiteral("Ruim")});
                db.executa("insert into usuarios (nome, nivel) values (?, ?)", {QStringLiteral("x"), QStringLiteral("alto")});
            }
            const QString arquivoRuim = dir.filePath("ruim.bkp");
            Backup::ArquivoBackup a;
            QVERIFY(a.Backup({ruim}, arquivoRuim));
            tela.escolheArquivo = [&] { return arquivoRuim; };
            QVERIFY(!Backup::RestaurarBackup(dm, tela));
            QVERIFY(dm.db.aberto());
            QCOMPARE(dm.db.valor("select string_agg(descricao, ',' order by id) from marcas").toString(),
                     QStringLiteral("Antes,Nova"));
            Sessao::Sai();
        }
        qunsetenv("TREVOLK_TESTE_BANCO");
    }

    // SQLite file -> PostgreSQL -> a second file: every row and every view
    // reads the same on the three, ids included, and new rows continue the ids.
    void copiaIdaEVolta()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("origem.dat");
        const QString volta = dir.filePath("volta.dat");
        Database::criaBanco(arquivo);
        QStringList esperado;
        {
            Database db("origem");
            db.abre(arquivo);
            preencheReuniao(db);
            esperado = conteudo(db);
        }
        const QString servidor = BancoDeTeste::novoPostgres();
        const ContagemCopia ida = CopiaBanco(arquivo, servidor);
        QCOMPARE(ida.size(), TabelasTrevolk().size());
        {
            Database pg("servidor");
            pg.abre(servidor);
            QCOMPARE(conteudo(pg), esperado);
            const qint64 novo = pg.executa("insert into tempos (data, tipo) values (?, ?)", {46001.0, 1})
                                    .lastInsertId()
                                    .toLongLong();
            QCOMPARE(novo, 41);
            pg.executa("delete from tempos where id = ?", {novo});
        }
        CopiaBanco(servidor, volta);
        {
            Database db("volta");
            db.abre(volta);
            QCOMPARE(conteudo(db), esperado);
        }
        // A second copy into a database that now holds the tables is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, CopiaBanco(arquivo, servidor));
        QVERIFY_THROWS_EXCEPTION(DbError, CopiaBanco(servidor, volta));
        BancoDeTeste::apagaPostgres(servidor);
    }

    // A row the server refuses stops the copy, and the target stays empty.
    void copiaQueFalhaNaoDeixaNada()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("origem.dat");
        Database::criaBanco(arquivo);
        {
            Database db("origem");
            db.abre(arquivo);
            preencheReuniao(db);
            // SQLite keeps any text in an integer column; the server does not.
            db.executa("update tempos set volta = 'três' where id = 3");
        }
        const QString servidor = BancoDeTeste::novoPostgres();
        QVERIFY_THROWS_EXCEPTION(DbError, CopiaBanco(arquivo, servidor));
        {
            Database pg("servidor");
            pg.abreVazio(servidor);
            QVERIFY(!pg.existe(pg.dialeto().tabelasSql()));
        }
        const QString destino = dir.filePath("destino.dat");
        Database::criaBanco(dir.filePath("vazio.dat"));
        {
            Database db("vazio");
            db.abre(dir.filePath("vazio.dat"));
            db.executa("pragma user_version = 0");
        }
        // A source of another schema version is refused before anything is written.
        QVERIFY_THROWS_EXCEPTION(DbError, CopiaBanco(dir.filePath("vazio.dat"), destino));
        QVERIFY(!QFile::exists(destino));
        BancoDeTeste::apagaPostgres(servidor);
    }
};

QTEST_GUILESS_MAIN(TestPostgres)
#include "tst_postgres.moc"
