#include "core/data/Database.h"

#include "core/data/ModelosPadrao.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <exception>

namespace {

QString textoErro(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

// Brings a database made before the transponder decoder up to date: the
// transponder columns of pilotosbateria and tempos, the decoder's passing log
// and the two views that show them, the last two as the dialect's schema
// writes them. Everything in one transaction, so a failure leaves the file
// as it was. A file without pilotosbateria is no database of ours and is
// left to the checks that speak for it.
void atualizaEsquema(QSqlDatabase& db, const Dialeto& dialeto)
{
    const QSqlRecord inscricoes = db.record(QStringLiteral("pilotosbateria"));
    if (inscricoes.isEmpty() || inscricoes.contains(QStringLiteral("transponder")))
        return;
    auto doEsquema = [&dialeto](const QString& inicio) {
        for (const QString& sql : dialeto.esquema())
            if (sql.trimmed().startsWith(inicio, Qt::CaseInsensitive))
                return sql;
        return QString();
    };
    const QStringList passos = {
        QStringLiteral("alter table pilotosbateria add column transponder integer"),
        QStringLiteral("alter table tempos add column transponder integer"),
        doEsquema(QStringLiteral("create table passagensdecodificador")),
        QStringLiteral("drop view if exists cpilotosbateria"),
        doEsquema(QStringLiteral("create view cpilotosbateria")),
        QStringLiteral("drop view if exists ctempos"),
        doEsquema(QStringLiteral("create view ctempos")),
    };
    if (!db.transaction())
        throw DbError(textoErro(db.lastError()));
    QSqlQuery q(db);
    for (const QString& sql : passos) {
        if (!sql.isEmpty() && q.exec(sql))
            continue;
        const QString msg = QStringLiteral("Não foi possível atualizar o banco de dados: %1\n%2")
                                .arg(textoErro(q.lastError()), sql);
        q = QSqlQuery();
        db.rollback();
        throw DbError(msg);
    }
    q = QSqlQuery();
    if (!db.commit()) {
        const QString msg = textoErro(db.lastError());
        db.rollback();
        throw DbError(msg);
    }
}

} // namespace

Database::Database(QString nomeConexao)
    : m_nomeConexao(std::move(nomeConexao))
    , m_dialeto(std::make_unique<DialetoSqlite>())
{
}

Database::~Database()
{
    fecha();
    if (QSqlDatabase::contains(m_nomeConexao))
        QSqlDatabase::removeDatabase(m_nomeConexao);
}

QSqlDatabase Database::conexao() const { return QSqlDatabase::database(m_nomeConexao, false); }

bool Database::aberto() const
{
    return QSqlDatabase::contains(m_nomeConexao) && conexao().isOpen();
}

void Database::abre(const QString& caminho, const QString& senha)
{
    fecha();
    auto dialeto = DialetoPara(caminho);
    if (QSqlDatabase::contains(m_nomeConexao) && conexao().driverName() != dialeto->driverQt())
        QSqlDatabase::removeDatabase(m_nomeConexao);
    QSqlDatabase db = QSqlDatabase::contains(m_nomeConexao)
                          ? QSqlDatabase::database(m_nomeConexao, false)
                          : QSqlDatabase::addDatabase(dialeto->driverQt(), m_nomeConexao);
    if (!db.isValid())
        throw DbError(QStringLiteral("O driver de banco de dados %1 não está disponível.").arg(dialeto->driverQt()));
    dialeto->configura(db, caminho, senha);
    if (!db.open())
        throw DbError(textoErro(db.lastError()));
    try {
        dialeto->prepara(db);
        atualizaEsquema(db, *dialeto);
    } catch (...) {
        db.close();
        throw;
    }
    m_dialeto = std::move(dialeto);
    m_caminho = caminho;
}

void Database::fecha()
{
    if (QSqlDatabase::contains(m_nomeConexao)) {
        QSqlDatabase db = conexao();
        if (db.isOpen())
            db.close();
    }
}

QSqlQuery Database::executa(const QString& sql, const QVariantList& valores)
{
    if (!aberto())
        throw DbError(QStringLiteral("A conexão com o banco de dados está fechada."));
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(textoErro(q.lastError()));
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    if (!q.exec())
        throw DbError(textoErro(q.lastError()));
    return q;
}

QVariant Database::valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = executa(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

bool Database::existe(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = executa(sql, valores);
    return q.next();
}

void Database::criaBanco(const QString& caminho)
{
    if (QFileInfo::exists(caminho))
        throw DbError(QStringLiteral("O arquivo \"%1\" já existe; nada foi alterado.").arg(caminho));
    auto dialeto = DialetoPara(caminho);
    const QString nome = QStringLiteral("trevolk-cria-banco");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialeto->driverQt(), nome);
        // A new file is the one case where the engine may create the database.
        db.setDatabaseName(caminho);
        if (!db.open()) {
            const QString msg = textoErro(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            throw DbError(msg);
        }
        auto falha = [&](const QString& msg) {
            db.rollback();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            QFile::remove(caminho);
            throw DbError(msg);
        };
        QSqlQuery q(db);
        if (!db.transaction())
            falha(textoErro(db.lastError()));
        for (const QString& sql : dialeto->esquema())
            if (!q.exec(sql))
                falha(textoErro(q.lastError()) + QStringLiteral("\n") + sql);
        const struct {
            int tipo;
            QString rtf;
        } modelos[] = {{1, ModeloTermoAdulto()}, {2, ModeloTermoMenor()}};
        for (const auto& m : modelos) {
            q.prepare(QStringLiteral("insert into modelos (descricao, tipo, modelo) values (?, ?, ?)"));
            q.addBindValue(DescricaoModelo(m.tipo));
            q.addBindValue(m.tipo);
            q.addBindValue(m.rtf);
            if (!q.exec())
                falha(textoErro(q.lastError()));
        }
        if (!q.exec(dialeto->gravaVersaoSql(dialeto->versaoEsquema())))
            falha(textoErro(q.lastError()));
        if (!db.commit())
            falha(textoErro(db.lastError()));
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(nome);
}

Transacao::Transacao(Database& db)
    : m_db(db)
    , m_excecoes(std::uncaught_exceptions())
{
    if (!m_db.conexao().transaction())
        throw DbError(m_db.conexao().lastError().text());
}

Transacao::~Transacao()
{
    if (!m_ativa)
        return;
    if (std::uncaught_exceptions() > m_excecoes)
        m_db.conexao().rollback();
    else
        m_db.conexao().commit();
}

void Transacao::confirma()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    if (!m_db.conexao().commit())
        throw DbError(m_db.conexao().lastError().text());
}
