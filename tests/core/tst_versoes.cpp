// "Verificar novas versões" against a real PostgreSQL on 127.0.0.1 (started
// by scripts/test.sh, see scripts/pg-test-server.sh): the vendor's table
// Versoes(sistema, Versao) with the same number, a newer one, no row, and a
// server that does not answer.

#include "core/maintenance/Atualizacao.h"
#include "support/ServidorFtp.h"
#include "support/TestSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

using Mensagens::Resposta;

namespace {

const QString kUltima = QStringLiteral("Você já está utilizando a versão mais recente do sistema.");
const QString kNova =
    QStringLiteral("Existe uma nova versão disponível no servidor! Gostaria de atualizar a versão agora?");

QString env(const char* nome) { return QString::fromLocal8Bit(qgetenv(nome)); }

} // namespace

class TestVersoes : public QObject {
    Q_OBJECT

    QString m_banco;
    Online::Enderecos m_enderecos;

    // A statement on the server's maintenance database or on ours.
    bool executa(const QString& banco, const QString& sql, const QVariantList& valores = {})
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("preparo"));
            db.setHostName(env("TREVOLK_PG_HOST"));
            db.setPort(env("TREVOLK_PG_PORT").toInt());
            db.setUserName(env("TREVOLK_PG_USER"));
            db.setPassword(env("PGPASSWORD"));
            db.setDatabaseName(banco);
            if (db.open()) {
                QSqlQuery q(db);
                if (valores.isEmpty()) {
                    ok = q.exec(sql); // DDL, which the server does not prepare
                } else {
                    ok = q.prepare(sql);
                    for (const QVariant& v : valores)
                        q.addBindValue(v);
                    ok = ok && q.exec();
                }
                if (!ok)
                    qWarning() << q.lastError().text();
            } else {
                qWarning() << db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("preparo"));
        return ok;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (env("TREVOLK_PG_HOST").isEmpty())
            QSKIP("sem PostgreSQL de teste: rode scripts/test.sh (ou scripts/pg-test-server.sh e o env.sh dele)");
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")));
        m_banco = QStringLiteral("versoes_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(executa(QStringLiteral("postgres"), QStringLiteral("create database ") + m_banco));
        QVERIFY(executa(m_banco, QStringLiteral("create table Versoes (sistema varchar(20), Versao integer)")));
        // Another system's row is never taken for ours.
        QVERIFY(executa(m_banco, QStringLiteral("insert into Versoes values (?, ?)"), {QStringLiteral("OUTRO"), 99999}));
        m_enderecos.driverVersoes = QStringLiteral("QPSQL");
        m_enderecos.servidorVersoes = env("TREVOLK_PG_HOST") + QLatin1Char(':') + env("TREVOLK_PG_PORT");
        m_enderecos.bancoVersoes = m_banco;
        m_enderecos.usuarioVersoes = env("TREVOLK_PG_USER");
        m_enderecos.senhaVersoes = env("PGPASSWORD");
    }

    void cleanupTestCase()
    {
        if (!m_banco.isEmpty())
            executa(QStringLiteral("postgres"), QStringLiteral("drop database if exists ") + m_banco);
    }

    void verifica_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<int>("vendedor"); // -1: no row for the program
        QTest::addColumn<bool>("alcancavel");
        QTest::addColumn<QList<Resposta>>("respostas");
        QTest::addColumn<QStringList>("mensagens");
        const QString v1007 = QStringLiteral("Versão : 1.0.0.7");
        QTest::newRow("mesma versão") << v1007 << 1007 << true << QList<Resposta>{} << QStringList{kUltima};
        QTest::newRow("versão nova, não atualiza")
            << v1007 << 1008 << true << QList<Resposta>{Resposta::Nao} << QStringList{kNova};
        QTest::newRow("versão nova, atualiza sem FTP configurado")
            << v1007 << 1008 << true << QList<Resposta>{Resposta::Sim}
            << QStringList{kNova, Online::MensagemFtpNaoConfigurado()};
        QTest::newRow("1.0.0.10 passa de 1.0.1.1")
            << QStringLiteral("Versão : 1.0.0.10") << 1011 << true << QList<Resposta>{} << QStringList{kUltima};
        QTest::newRow("sem linha do sistema") << v1007 << -1 << true << QList<Resposta>{} << QStringList{kUltima};
        QTest::newRow("programa sem versão")
            << QStringLiteral("Versão : ") << 1008 << true << QList<Resposta>{}
            << QStringList{QStringLiteral("Não foram encontradas informções sobre versões do sistema!")};
        QTest::newRow("servidor fora do ar")
            << v1007 << 1008 << false << QList<Resposta>{} << QStringList{Online::MensagemSemConexaoInternet()};
    }
    void verifica()
    {
        QFETCH(QString, linha);
        QFETCH(int, vendedor);
        QFETCH(bool, alcancavel);
        QFETCH(QList<Resposta>, respostas);
        QFETCH(QStringList, mensagens);

        QVERIFY(executa(m_banco, QStringLiteral("delete from Versoes where sistema = ?"), {QStringLiteral("TREVOLK")}));
        if (vendedor >= 0)
            QVERIFY(executa(m_banco, QStringLiteral("insert into Versoes values (?, ?)"),
                            {QStringLiteral("TREVOLK"), vendedor}));
        Online::Enderecos e = m_enderecos;
        if (!alcancavel)
            e.servidorVersoes = QStringLiteral("127.0.0.1:") + QString::number(ServidorFtp::portaLivre());

        Mensagens::MensagensRoteiro roteiro;
        for (Resposta r : respostas)
            roteiro.responde(r);
        QList<bool> janela;
        int cursor = 0;
        Online::Progresso p;
        p.janela = [&](bool v) { janela << v; };
        p.cursor = [&](bool o) { cursor += o ? 1 : -1; };
        Online::Programa programa; // never reached: the FTP server is not configured
        programa.encerra = [] { QFAIL("o programa não deveria ser encerrado"); };

        Online::VerificarNovasVersoes(e, linha, programa, p);
        QCOMPARE(roteiro.textos(), mensagens);
        QVERIFY(!janela.isEmpty());
        QCOMPARE(janela.first(), true);
        QCOMPARE(janela.last(), false);
        QCOMPARE(cursor, 0);
    }

    void naoConfigurado()
    {
        Mensagens::MensagensRoteiro roteiro;
        QList<bool> janela;
        Online::Progresso p;
        p.janela = [&](bool v) { janela << v; };
        Online::VerificarNovasVersoes(Online::Enderecos{}, QStringLiteral("Versão : 1.0.0.7"), {}, p);
        QCOMPARE(roteiro.textos(), QStringList{Online::MensagemVersoesNaoConfigurado()});
        QVERIFY(janela.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVersoes)
#include "tst_versoes.moc"
