#pragma once
// The one connection to the database and its dialect. Every statement goes
// through here with bound values; engine errors come out as DbError carrying
// the engine's message.

#include "core/data/Dialeto.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    {
    }
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class Database {
public:
    explicit Database(QString nomeConexao = QStringLiteral("trevolk"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the existing database at `caminho` (closing any open one first).
    // Throws DbError with the engine's text when it cannot be opened or is not
    // a Trevolk database.
    void abre(const QString& caminho, const QString& senha = QString());
    void fecha();
    bool aberto() const;
    QString caminho() const { return m_caminho; }

    QSqlDatabase conexao() const;
    const Dialeto& dialeto() const { return *m_dialeto; }

    // Prepares and runs `sql` with the positional ("?") values; throws DbError.
    QSqlQuery executa(const QString& sql, const QVariantList& valores = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant valor(const QString& sql, const QVariantList& valores = {});
    // True when the statement returns at least one row.
    bool existe(const QString& sql, const QVariantList& valores = {});

    // Writes a new, empty Trevolk database at `caminho`: tables, relations,
    // indexes, views and the two template rows. Refuses an existing path.
    static void criaBanco(const QString& caminho);

private:
    QString m_nomeConexao;
    QString m_caminho;
    std::unique_ptr<Dialeto> m_dialeto;
};

// Commits on destruction unless rolled back; rolls back when leaving by an exception.
class Transacao {
public:
    explicit Transacao(Database& db);
    ~Transacao();
    void confirma();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

private:
    Database& m_db;
    bool m_ativa = true;
    int m_excecoes;
};
