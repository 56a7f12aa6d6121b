#pragma once
// Everything that differs between database engines: the Qt driver, how a
// connection is prepared, the engine's current date-time, the case-folding of
// duplicate checks and the schema of a new database. One class per engine.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

class Dialeto {
public:
    virtual ~Dialeto() = default;

    virtual QString nome() const = 0;
    virtual QString driverQt() const = 0;
    // Sets the connection's database name and options for the database `caminho`.
    // The database must already exist: opening never creates one.
    virtual void configura(QSqlDatabase& db, const QString& caminho, const QString& senha) const = 0;
    // Runs right after the connection opened (foreign keys, busy timeout, functions).
    // Throws DbError when the database is not usable.
    virtual void prepara(QSqlDatabase& db) const = 0;
    // SQL expression for the engine's current local date-time as a day count
    // since 30/12/1899 with milliseconds (the "now" of the statements).
    virtual QString agora() const = 0;
    // SQL expression that folds a text expression for comparisons that ignore
    // letter case, accented letters included (ÉLITE = élite).
    virtual QString dobraCaixa(const QString& expressao) const = 0;
    // Statements that create the tables, relations, indexes and views of a new database.
    virtual QStringList esquema() const = 0;
    // Version of the schema that esquema() creates, and how to read/write it.
    virtual int versaoEsquema() const = 0;
    virtual QString leVersaoSql() const = 0;
    virtual QString gravaVersaoSql(int versao) const = 0;
    // True when `caminho` names a database of this engine.
    virtual bool reconhece(const QString& caminho) const = 0;
};

// The SQLite file database, the embedded default.
class DialetoSqlite : public Dialeto {
public:
    QString nome() const override { return QStringLiteral("SQLite"); }
    QString driverQt() const override { return QStringLiteral("QSQLITE"); }
    void configura(QSqlDatabase& db, const QString& caminho, const QString& senha) const override;
    void prepara(QSqlDatabase& db) const override;
    QString agora() const override;
    QString dobraCaixa(const QString& expressao) const override;
    QStringList esquema() const override;
    int versaoEsquema() const override { return 1; }
    QString leVersaoSql() const override { return QStringLiteral("pragma user_version"); }
    QString gravaVersaoSql(int versao) const override;
    bool reconhece(const QString& caminho) const override;
};

// The dialect for a database path: SQLite for a file path (the only engine
// built in today; a server engine is recognised by its own path form).
std::unique_ptr<Dialeto> DialetoPara(const QString& caminho);
