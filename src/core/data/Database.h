#pragma once
// The one connection to the database and its dialect. Every statement goes
// through here with bound values; engine errors come out as DbError carrying
// the engine's message.

#include "core/data/Dialeto.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <stdexcept>

// An error of the data layer. `texto` says what happened in Portuguese (for
// the file-level failures: which database and why); `detalhe`, when there is
// one, is the engine's own text, kept for the support.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& texto, const QString& detalhe = QString())
        : std::runtime_error(texto.toStdString())
        , m_texto(texto)
        , m_detalhe(detalhe)
    {
    }
    // What the user is shown: the text, and the detail below it.
    QString mensagem() const
    {
        return m_detalhe.isEmpty() ? m_texto : m_texto + QStringLiteral("\n\nDetalhe: ") + m_detalhe;
    }
    QString texto() const { return m_texto; }
    QString detalhe() const { return m_detalhe; }

private:
    QString m_texto;
    QString m_detalhe;
};

class Database {
public:
    explicit Database(QString nomeConexao = QStringLiteral("trevolk"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the existing database at `caminho` (closing any open one first).
    // Refuses, with a Portuguese DbError naming the path (the engine's text as
    // detail), an empty path, a missing file, a file that is no database or
    // not one of ours (tables missing, schema newer than this program), a
    // read-only one and one locked by another program. Never creates a file.
    void abre(const QString& caminho, const QString& senha = QString());
    // Opens a server database that may still be empty (no Trevolk tables
    // yet), for filling it: the schema checks of abre are left out.
    void abreVazio(const QString& caminho, const QString& senha = QString());
    // Opens again the database last opened, with the same password.
    void reabre();
    void fecha();
    bool aberto() const;
    QString caminho() const { return m_caminho; }

    QSqlDatabase conexao() const;
    const Dialeto& dialeto() const { return *m_dialeto; }

    // Prepares and runs `sql` with the positional ("?") values; throws DbError.
    // Every statement goes through here, so this is where text that may not
    // enter the database is stopped: a bound text holding a control character
    // other than the tab and the line breaks is refused with a DbError (a NUL
    // would also slip past the engine's length limits).
    QSqlQuery executa(const QString& sql, const QVariantList& valores = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant valor(const QString& sql, const QVariantList& valores = {});
    // True when the statement returns at least one row.
    bool existe(const QString& sql, const QVariantList& valores = {});
    // Runs an "insert into ... values (...)" and gives the new row's id, read
    // with the statement itself where the engine can (no second trip to a server).
    qint64 insere(const QString& sql, const QVariantList& valores);
    // Calls `linha` for each row of the statement, in order. `linha` must not
    // run this same statement text again.
    void paraCada(const QString& sql, const QVariantList& valores, const std::function<void(const QSqlQuery&)>& linha);

    // The engine's check of the whole open database: empty when sound,
    // otherwise a Portuguese text naming the path with the engine's findings
    // as detail. `completa` checks every index against its table as well;
    // without it the check is the quick one that suits a start-up.
    QString verificaIntegridade(bool completa = false);

    // Position of the first character of `texto` that may not be stored, or
    // -1: control characters, except the tab, and the line breaks when
    // `aceitaLinhas`.
    static qsizetype CaractereProibido(const QString& texto, bool aceitaLinhas = true);
    // True for the columns that hold text of several lines (a driver's
    // sponsors, the templates); every other text column holds one line.
    static bool AceitaLinhas(const QString& tabela, const QString& coluna);
    // The refusal of a text with a character that may not be stored at `posicao`.
    static DbError ErroCaractere(const QString& texto, qsizetype posicao, const QString& campo = QString());

    // The tables every Trevolk database has.
    static QStringList TabelasDoTrevolk();

    // Checks a database file that is about to take the working database's
    // place (a restore): it opens through the normal connection (see abre),
    // passes the full integrity check, and is closed again. Empty when it may
    // be used; otherwise the Portuguese reason.
    static QString VerificaArquivo(const QString& caminho, const QString& senha = QString());

    // Writes a new, empty Trevolk database at `caminho`: tables, relations,
    // indexes, views and the two template rows. Refuses an existing path; on
    // a server, the database must exist and refuses when it holds any table.
    static void criaBanco(const QString& caminho, const QString& senha = QString());

private:
    void abreConexao(const QString& caminho, const QString& senha, bool verifica);
    // The engine's error as a DbError: the file-level failures in Portuguese
    // with the path, the engine's text as detail; others as the engine says.
    DbError erro(const QSqlError& e, const QString& caminho) const;
    void verificaEsquema(QSqlDatabase& db, const Dialeto& dialeto, const QString& caminho) const;
    // Runs `sql` (with at least one value) through a statement kept prepared
    // on this connection. valor, existe, insere and paraCada read their rows
    // at once, so they go through here: a server then answers in one trip
    // instead of three (prepare, run, release), and SQLite skips compiling the
    // statement again. The caller reads the rows and calls finish().
    QSqlQuery& preparada(const QString& sql, const QVariantList& valores);
    void esquecePreparadas() { m_preparadas.clear(); }

    QString m_nomeConexao;
    QString m_caminho;
    QString m_senha;
    std::unique_ptr<Dialeto> m_dialeto;
    int m_transacoes = 0;
    std::unordered_map<QString, QSqlQuery> m_preparadas;
    friend class Transacao;
};

// Commits on destruction unless rolled back; rolls back when leaving by an exception.
// A transaction opened inside another one is part of the outer one. `escrita`:
// the transaction reads what it is about to write and must not see it change
// meanwhile (SQLite takes the write lock at once; a server locks rows itself,
// see Dialeto::travaLinhaSql).
class Transacao {
public:
    explicit Transacao(Database& db, bool escrita = false);
    ~Transacao();
    void confirma();
    // Opened inside another transaction, of which it is a part.
    bool aninhada() const { return m_aninhada; }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

private:
    Database& m_db;
    bool m_ativa = true;
    bool m_aninhada = false;
    int m_excecoes;
};
