#include "support/TestSupport.h"

#include "core/common/Programa.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

namespace BancoDeTeste {

bool postgres()
{
    return qEnvironmentVariable("TREVOLK_TESTE_BANCO").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

namespace {

ConexaoServidor servidorDeTeste()
{
    ConexaoServidor c;
    c.servidor = qEnvironmentVariable("TREVOLK_PG_HOST");
    c.porta = qEnvironmentVariableIntValue("TREVOLK_PG_PORT");
    c.usuario = qEnvironmentVariable("TREVOLK_PG_USER");
    if (c.servidor.isEmpty() || c.porta == 0 || c.usuario.isEmpty())
        qFatal("Os testes no PostgreSQL precisam do servidor de teste: rode-os por scripts/test.sh, ou "
               "scripts/pg-test-server.sh start PASTA e depois \"source PASTA/env.sh\".");
    return c;
}

// Runs one statement on the server's maintenance database.
void administra(const QString& sql)
{
    const QString nome = QStringLiteral("teste-administracao");
    {
        ConexaoServidor c = servidorDeTeste();
        c.banco = QStringLiteral("postgres");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        DialetoPostgres().configura(db, c.caminho(), QString());
        if (!db.open())
            qFatal("PostgreSQL de teste inacessível: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("PostgreSQL de teste: %s", qPrintable(q.lastError().text()));
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

} // namespace

QString novoPostgres()
{
    ConexaoServidor c = servidorDeTeste();
    // The name is ours (never outside input): a letter and hex digits.
    c.banco = QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    administra(QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(c.banco));
    return c.caminho();
}

namespace {

// A new database with the tables, copied from a model this process fills
// once: a copy is much quicker than writing the schema each time. The model
// stays on the throwaway server until it stops.
QString novoPostgresComEsquema()
{
    static QString modelo;
    if (modelo.isEmpty()) {
        const QString endereco = novoPostgres();
        Database::criaBanco(endereco);
        modelo = ConexaoServidor::de(endereco).banco;
    }
    ConexaoServidor c = servidorDeTeste();
    c.banco = QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    administra(QStringLiteral("create database %1 template %2").arg(c.banco, modelo));
    return c.caminho();
}

} // namespace

void apagaPostgres(const QString& endereco)
{
    const ConexaoServidor c = ConexaoServidor::de(endereco);
    if (c.valida && c.banco.startsWith(QLatin1Char('t')))
        administra(QStringLiteral("drop database if exists %1 with (force)").arg(c.banco));
}

} // namespace BancoDeTeste

PastaTeste::PastaTeste(bool criaBanco)
{
    if (BancoDeTeste::postgres()) {
        m_servidor = criaBanco ? BancoDeTeste::novoPostgresComEsquema() : BancoDeTeste::novoPostgres();
        escreveIni({});
    } else if (criaBanco && m_dir.isValid()) {
        Database::criaBanco(banco());
    }
    DefinePastaPrograma(m_dir.path());
}

PastaTeste::~PastaTeste()
{
    if (!m_servidor.isEmpty())
        BancoDeTeste::apagaPostgres(m_servidor);
}

QString PastaTeste::caminho() const { return m_dir.path() + QLatin1Char('/'); }

QString PastaTeste::banco() const
{
    return m_servidor.isEmpty() ? caminho() + QStringLiteral("trevolk.dat") : m_servidor;
}

void PastaTeste::escreveIni(const QStringList& linhasConfig) const
{
    QFile f(caminho() + QStringLiteral("trevolk.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "[Config]\r\n";
    if (!m_servidor.isEmpty()) {
        const ConexaoServidor c = ConexaoServidor::de(m_servidor);
        out << "Banco=PostgreSQL\r\nServidorBanco=" << c.servidor << "\r\nPortaBanco=" << c.porta
            << "\r\nNomeBanco=" << c.banco << "\r\nUsuarioBanco=" << c.usuario << "\r\n";
    }
    for (const QString& l : linhasConfig)
        out << l << "\r\n";
}

BancoTeste::BancoTeste() { db.abre(pasta.banco()); }

AmbienteDM::AmbienteDM(bool configurado)
{
    if (configurado) {
        Database db(QStringLiteral("ambiente-prepara"));
        db.abre(pasta.banco());
        db.executa(QStringLiteral("insert into configuracoes (empresa, cnpj) values (?, ?)"),
                   {QStringLiteral("Kartódromo Teste"), QStringLiteral("11.222.333/0001-81")});
    }
    dm = std::make_unique<TDM>();
    dm->DataModuleCreate();
}
