// The data module: reading the settings, connecting, and what it says when
// the database is missing, damaged or not configured yet.

#include "core/common/Formatos.h"
#include "core/common/Programa.h"
#include "core/data/Plataforma.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using Mensagens::Tipo;

class TestTDM : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bancoNovoSemConfiguracaoCriaALinhaEAbreOSetup()
    {
        PastaTeste pasta;
        pasta.escreveIni({"CaminhoBackup=d:\\copias\\trevolk.bkp"});
        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        int setups = 0;
        dm.ganchos.mostraSetup = [&] { ++setups; };
        dm.DataModuleCreate();

        QCOMPARE(msgs.textos(), QStringList({"O sistema ainda não foi configurado! Você deverá configura-lo "
                                             "antes de usa-lo!"}));
        QCOMPARE(msgs.registros.first().tipo, Tipo::Informacao);
        QCOMPARE(setups, 1);
        QVERIFY(dm.db.aberto());
        QCOMPARE(dm.FormatoDataSQL, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(dm.config.CaminhoBackup, QStringLiteral("a:\\trevolk.bkp"));
        QCOMPARE(dm.QConfiguracoes.rowCount(), 1);
        QCOMPARE(dm.QConfiguracoes.linhaAtual(), 0);
        QCOMPARE(dm.db.valor("select count(*) from configuracoes").toInt(), 1);
        QVERIFY(!dm.Configurado());

        // Connecting again does not add a second row.
        dm.Conecta();
        QCOMPARE(dm.db.valor("select count(*) from configuracoes").toInt(), 1);
    }

    void bancoConfiguradoConectaEmSilencio()
    {
        AmbienteDM amb;
        QVERIFY(amb.mensagens.registros.isEmpty());
        QVERIFY(amb.dm->db.aberto());
        QVERIFY(amb.dm->Configurado());
        QCOMPARE(amb.dm->QConfiguracoes.asString("empresa"), QStringLiteral("Kartódromo Teste"));
        QCOMPARE(amb.dm->config.CaminhoBanco, amb.pasta.banco());
    }

    void bancoAusenteAvisaAbreOSetupEContinuaDesconectado()
    {
        PastaTeste pasta(false);
        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        int setups = 0;
        dm.ganchos.mostraSetup = [&] { ++setups; };
        dm.DataModuleCreate();

        QCOMPARE(setups, 1);
        QCOMPARE(msgs.registros.size(), 2);
        QCOMPARE(msgs.registros.at(0).texto, QStringLiteral("O banco de dados do sistema não foi encontrado!"));
        QCOMPARE(msgs.registros.at(1).tipo, Tipo::Erro);
        QVERIFY(!msgs.registros.at(1).texto.isEmpty());
        QVERIFY(!dm.db.aberto());
        QVERIFY(dm.FormatoDataSQL.isEmpty());
        // Opening never creates the missing file.
        QVERIFY(!QFile::exists(pasta.banco()));
    }

    void setupQueEscolheOutroBancoReconecta()
    {
        PastaTeste pasta(false);
        PastaTeste outra;
        {
            Database db("prepara");
            db.abre(outra.banco());
            db.executa("insert into configuracoes (empresa) values ('Outra')");
        }
        DefinePastaPrograma(pasta.caminho());
        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        dm.ganchos.mostraSetup = [&] {
            dm.config.CaminhoBanco = outra.banco();
            dm.Conecta(); // the setup window reconnects after "Localizar"
        };
        dm.DataModuleCreate();
        QCOMPARE(msgs.textos(), QStringList({"O banco de dados do sistema não foi encontrado!"}));
        QVERIFY(dm.db.aberto());
        QCOMPARE(dm.QConfiguracoes.asString("empresa"), QStringLiteral("Outra"));
    }

    void arquivoQueNaoEhBancoMostraOErroDoMotor_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("texto") << QByteArray("isto não é um banco de dados, só texto qualquer.\n").repeated(200);
        QTest::newRow("vazio") << QByteArray();
    }
    void arquivoQueNaoEhBancoMostraOErroDoMotor()
    {
        QFETCH(QByteArray, conteudo);
        PastaTeste pasta(false);
        {
            QFile f(pasta.banco());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        dm.DataModuleCreate();
        QCOMPARE(msgs.registros.size(), 1);
        QCOMPARE(msgs.registros.first().tipo, Tipo::Erro);
        QVERIFY2(!msgs.registros.first().texto.isEmpty(), qPrintable(msgs.registros.first().texto));
        QVERIFY(dm.FormatoDataSQL.isEmpty());
    }

    void bancoDanificadoMostraOErroDoMotor()
    {
        PastaTeste pasta;
        {
            QFile f(pasta.banco());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(0);
            f.write(QByteArray(100, 'x')); // wipes the file header
        }
        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        dm.DataModuleCreate();
        QCOMPARE(msgs.registros.size(), 1);
        QCOMPARE(msgs.registros.first().tipo, Tipo::Erro);
        QVERIFY(msgs.registros.first().texto.contains("not a database"));
        QVERIFY(!dm.db.aberto());
    }

    // What is wrong with the database is told at once, in Portuguese and
    // with its path; the engine's own text stays as the detail. Nothing is
    // opened in its place and nothing is created.
    void aberturaRecusada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("caminho vazio") << "vazio" << "O caminho do banco de dados não foi informado" << "";
        QTest::newRow("arquivo inexistente") << "inexistente" << "O banco de dados \"%1\" não foi encontrado." << "";
        QTest::newRow("não é banco") << "texto" << "O arquivo \"%1\" não é um banco de dados." << "file is not a database";
        QTest::newRow("banco de outro programa") << "estranho" << "O arquivo \"%1\" não é um banco de dados do Trevolk."
                                                 << "tabelas ausentes: eventos";
        QTest::newRow("páginas zeradas") << "danificado" << "O banco de dados \"%1\" está danificado." << "";
        QTest::newRow("somente leitura") << "leitura" << "O banco de dados \"%1\" está somente para leitura" << "";
        QTest::newRow("bloqueado") << "bloqueado" << "O banco de dados \"%1\" está bloqueado por outro programa"
                                   << "database is locked";
        QTest::newRow("versão mais nova") << "nova" << "O banco de dados \"%1\" é de uma versão mais nova" << "";
    }
    void aberturaRecusada()
    {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        QFETCH(QString, detalhe);
        PastaTeste pasta(caso != "vazio" && caso != "inexistente" && caso != "texto" && caso != "estranho");
        const QString banco = pasta.banco();
        QSqlDatabase outro;
        auto conexaoCrua = [&] {
            outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
            outro.setDatabaseName(banco);
            QVERIFY(outro.open());
        };
        if (caso == "vazio") {
            pasta.escreveIni({"CaminhoBanco="});
        } else if (caso == "texto") {
            QFile f(banco);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("isto não é um banco de dados, só texto qualquer.\n").repeated(200));
        } else if (caso == "estranho") {
            conexaoCrua();
            QVERIFY(QSqlQuery(outro).exec("create table clientes (id integer primary key, nome text)"));
        } else if (caso == "danificado" || caso == "leitura") {
            QFile f(banco);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray dados = f.readAll();
            if (caso == "leitura") {
                dados[18] = 3; // a file format this engine may read but not write
            } else {
                // The tables' pages zeroed; the header and the schema page stay.
                QVERIFY(dados.size() > 8 * 4096);
                dados.replace(dados.size() - 4 * 4096, 4 * 4096, QByteArray(4 * 4096, '\0'));
            }
            f.seek(0);
            f.write(dados);
        } else if (caso == "bloqueado") {
            conexaoCrua();
            QVERIFY(QSqlQuery(outro).exec("begin immediate"));
        } else if (caso == "nova") {
            conexaoCrua();
            QVERIFY(QSqlQuery(outro).exec("pragma user_version = 2000"));
        }
        if (caso != "bloqueado" && outro.isValid())
            outro.close();

        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        dm.DataModuleCreate();
        QVERIFY(!dm.db.aberto());
        const Mensagens::Registro erro = msgs.registros.last();
        QCOMPARE(erro.tipo, Tipo::Erro);
        QVERIFY2(erro.texto.startsWith(texto.arg(banco)), qPrintable(erro.texto));
        if (!detalhe.isEmpty())
            QVERIFY2(erro.texto.contains("\n\nDetalhe: " + detalhe), qPrintable(erro.texto));
        if (caso == "vazio" || caso == "inexistente") {
            QCOMPARE(msgs.registros.first().texto, QStringLiteral("O banco de dados do sistema não foi encontrado!"));
            QCOMPARE(QDir(pasta.caminho()).entryList(QDir::Files), caso == "vazio" ? QStringList{"trevolk.ini"} : QStringList{});
        }
        if (outro.isValid()) {
            outro.close();
            outro = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("outro"));
        }
    }

    // An engine error met later, at a write, reads the same way.
    void erroDoMotorEmPortugues()
    {
        BancoTeste banco;
        banco.db.executa("pragma busy_timeout = 0");
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        outro.setDatabaseName(banco.pasta.banco());
        QVERIFY(outro.open());
        QVERIFY(QSqlQuery(outro).exec("begin exclusive"));
        try {
            banco.db.executa("insert into marcas (descricao) values (?)", {"Birel"});
            QFAIL("gravou num banco bloqueado");
        } catch (const DbError& e) {
            QCOMPARE(e.texto(), QStringLiteral("O banco de dados \"%1\" está bloqueado por outro programa. Feche o "
                                               "outro programa (ou aguarde) e tente de novo.")
                                    .arg(banco.pasta.banco()));
            QCOMPARE(e.detalhe(), QStringLiteral("database is locked"));
        }
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    }

    // "Data redefinida" only follows a synchronisation that set the clock.
    void caminhoDeRedeSincronizaORelogio_data()
    {
        QTest::addColumn<bool>("ajustou");
        QTest::newRow("relógio ajustado") << true;
        QTest::newRow("relógio mantido") << false;
    }
    void caminhoDeRedeSincronizaORelogio()
    {
        QFETCH(bool, ajustou);
        PastaTeste pasta(false);
        pasta.escreveIni({"CaminhoBanco=\\\\servidor\\dados\\trevolk.dat"});
        QString servidor;
        Plataforma::DefineSincronizacao([&](const QString& s) {
            servidor = s;
            return ajustou;
        });
        Mensagens::MensagensRoteiro msgs;
        TDM dm;
        dm.DataModuleCreate();
        Plataforma::DefineSincronizacao({});
        QCOMPARE(dm.config.CaminhoBanco, QStringLiteral("\\\\servidor\\dados\\trevolk.dat"));
        QCOMPARE(servidor, QStringLiteral("servidor"));
        const QStringList t = msgs.textos();
        QCOMPARE(t.size(), ajustou ? 4 : 3);
        QCOMPARE(t.at(0), QStringLiteral("O banco de dados do sistema não foi encontrado!"));
        QCOMPARE(t.at(1), QStringLiteral("A data e horário serão sincronizados com o servidor!"));
        if (ajustou)
            QVERIFY(QRegularExpression("^Data redefinida para \"\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\"!$").match(t.at(2)).hasMatch());
        QCOMPARE(msgs.registros.last().tipo, Tipo::Erro);
    }

    void servidorDoCaminhoDeRede_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("comando");
        QTest::newRow("compartilhamento") << "\\\\srv01\\dados\\trevolk.dat" << "Net Time \\\\srv01 /set /yes";
        QTest::newRow("sem barra depois do servidor") << "\\\\srv01" << "Net Time \\\\ /set /yes";
    }
    void servidorDoCaminhoDeRede()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, comando);
        QVERIFY(Plataforma::EhCaminhoDeRede(caminho));
        QCOMPARE(Plataforma::ComandoSincronizacao(Plataforma::ServidorDoCaminho(caminho)), comando);
        QVERIFY(!Plataforma::EhCaminhoDeRede("/home/pista/trevolk.dat"));
    }

    void scriptDeAlteracaoPendenteEhExecutado()
    {
        AmbienteDM amb;
        QFile f(amb.pasta.caminho() + "trevolk.sql");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        int execucoes = 0;
        amb.dm->ganchos.alteraBanco = [&] { ++execucoes; };
        amb.dm->Conecta();
        QCOMPARE(execucoes, 1);
    }

    void textoDeDataLeniente_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("esperado");
        QTest::newRow("data") << "05/03/2010" << QVariant(ParaDataHora(QDate(2010, 3, 5)));
        QTest::newRow("data e hora") << "05/03/2010 14:30"
                                     << QVariant(ParaDataHora(QDateTime(QDate(2010, 3, 5), QTime(14, 30))));
        QTest::newRow("só espaços") << "          " << QVariant();
        QTest::newRow("máscara vazia") << "  /  /    " << QVariant();
        QTest::newRow("máscara incompleta") << "12/03/    " << QVariant();
        QTest::newRow("inválida") << "31/02/2010" << QVariant();
    }
    void textoDeDataLeniente()
    {
        QFETCH(QString, texto);
        QFETCH(QVariant, esperado);
        AmbienteDM amb;
        Dataset& b = amb.dm->TBaterias;
        b.setSqlEAbre("select * from baterias where id=-1");
        b.append();
        b.setField("inicioprogramado", 1.0);
        TDM::DefineTextoData(b, "inicioprogramado", texto);
        QCOMPARE(b.field("inicioprogramado").isNull(), esperado.isNull());
        if (!esperado.isNull())
            QCOMPARE(b.asDouble("inicioprogramado"), esperado.toDouble());
        QVERIFY(amb.mensagens.registros.isEmpty());
    }

    void datasetsCompartilhadosTemSeusNomesESql()
    {
        AmbienteDM amb;
        QCOMPARE(amb.dm->TEventos.sql(), QStringLiteral("select * from Eventos"));
        QCOMPARE(amb.dm->QDisplay.sql(), QStringLiteral("select * from cdisplay"));
        for (Dataset* ds : amb.dm->datasets()) {
            if (ds->sql().isEmpty())
                continue;
            ds->open(); // every initial statement runs on a new database
            QVERIFY2(ds->isOpen(), qPrintable(ds->nome()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTDM)
#include "tst_tdm.moc"
