#pragma once
// Everything that differs between database engines: the Qt driver, how a
// connection is prepared, the engine's current date-time, the case-folding of
// duplicate checks and the schema of a new database. One class per engine.

#include <QSqlDatabase>
#include <QSqlError>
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
    // ORDER BY term that sorts a text expression in pt-BR order: letter case
    // and accents ignored ("Ângelo, bruno, Caio"). Engines with a pt-BR
    // collation use it; the fallback only folds the case.
    virtual QString ordemTexto(const QString& expressao) const { return dobraCaixa(expressao); }
    // Statements that create the tables, relations, indexes and views of a new database.
    virtual QStringList esquema() const = 0;
    // Version of the schema that esquema() creates, and how to read/write it.
    virtual int versaoEsquema() const = 0;
    // The statements that bring the open database `db`, of the older schema
    // `versao` (1 or later), up to versaoEsquema(). They run in one
    // transaction with the new version written last.
    virtual QStringList atualizacao(QSqlDatabase& db, int versao) const
    {
        Q_UNUSED(db);
        Q_UNUSED(versao);
        return {};
    }
    virtual QString leVersaoSql() const = 0;
    virtual QString gravaVersaoSql(int versao) const = 0;
    // True when `caminho` names a database of this engine.
    virtual bool reconhece(const QString& caminho) const = 0;
    // The reason, in Portuguese and naming `caminho`, of an engine error that
    // concerns the database itself (missing, locked, read-only, damaged, not
    // a database, disk full); empty for any other error.
    virtual QString motivoErro(const QSqlError& erro, const QString& caminho) const
    {
        Q_UNUSED(erro);
        Q_UNUSED(caminho);
        return {};
    }
    // The statement that opens the upgrade script's transaction, taking the
    // write lock at once where the engine has one.
    virtual QString iniciaTransacaoScript() const { return QStringLiteral("begin"); }
    // While an upgrade script runs (ativo), the engine refuses what would
    // reach outside the database (attaching other files, which also covers
    // writing a copy elsewhere, and loading extensions) and statements that
    // would end or nest the script's transaction.
    virtual void restringeScript(QSqlDatabase& db, bool ativo) const
    {
        Q_UNUSED(db);
        Q_UNUSED(ativo);
    }
    // False when the engine has ended the open transaction by itself.
    virtual bool emTransacao(QSqlDatabase& db) const
    {
        Q_UNUSED(db);
        return true;
    }
    // The engine's own consistency check of the open database: empty when
    // sound, otherwise its findings. `completa` asks for the thorough check.
    virtual QString verificaIntegridade(QSqlDatabase& db, bool completa) const
    {
        Q_UNUSED(db);
        Q_UNUSED(completa);
        return {};
    }
    // Statement that locks the row of `tabela` whose id is bound, until the
    // transaction ends (empty where a write transaction already excludes
    // every other writer).
    virtual QString travaLinhaSql(const QString& tabela) const
    {
        Q_UNUSED(tabela);
        return QString();
    }
    // First statement of a read transaction whose statements must all see the
    // database as it stood at one moment (empty where a read transaction
    // already keeps one snapshot, as SQLite's does).
    virtual QString instantaneoSql() const { return QString(); }
    // Clause that makes an insert return the new row's id (empty where the
    // driver knows it without asking the engine again).
    virtual QString retornaIdSql() const { return QString(); }
    // A statement that records a passing in one step on the engine, or empty
    // where the program does it statement by statement (see GravaPassagem).
    // Values: heat, inscription (0: the one of the race number), race number,
    // instant, the heat's start (null before it), minimum lap time. One row:
    // id, inscription, lap, lap time, kind.
    virtual QString gravaPassagemSql() const { return QString(); }
    // A statement that records a typed passing and reads what changed since,
    // in one step on the engine, or empty where the program does the two apart
    // (see DadosCorrida::Lanca). Values: heat, the inscription the number is
    // taken for (0: none), race number, instant, the last passing id read, the
    // ids still awaited as "1,2,3". Rows: g_* the passing written, b_* the
    // heat, m_* the change mark, then a page of rows of ctempos; none when
    // the heat is not there.
    virtual QString lancamentoSql() const { return QString(); }
    // True for an engine reached over the network (the database is not a file).
    virtual bool servidor() const { return false; }
    // `caminho` as it may be shown or written to a log: never with a password.
    virtual QString caminhoExibido(const QString& caminho) const { return caminho; }
    // Statement that lists the names of the tables of the open database.
    virtual QString tabelasSql() const = 0;
    // Statement that moves the key counter of `tabela` past its highest id
    // after rows were written with their ids (empty when the engine does it).
    virtual QString sequenciaSql(const QString& tabela) const
    {
        Q_UNUSED(tabela);
        return QString();
    }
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
    // The collation "trevolk_ptbr", registered on every connection.
    QString ordemTexto(const QString& expressao) const override;
    QStringList esquema() const override;
    // 1: the first release; 2: the transponder columns, the decoder's passing
    // log and the change record the workstations follow.
    int versaoEsquema() const override { return 2; }
    QStringList atualizacao(QSqlDatabase& db, int versao) const override;
    QString leVersaoSql() const override { return QStringLiteral("pragma user_version"); }
    QString gravaVersaoSql(int versao) const override;
    bool reconhece(const QString& caminho) const override;
    QString motivoErro(const QSqlError& erro, const QString& caminho) const override;
    QString verificaIntegridade(QSqlDatabase& db, bool completa) const override;
    QString iniciaTransacaoScript() const override { return QStringLiteral("begin immediate"); }
    void restringeScript(QSqlDatabase& db, bool ativo) const override;
    bool emTransacao(QSqlDatabase& db) const override;
    QString tabelasSql() const override
    {
        return QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'");
    }
};

// Where a server database is: postgresql://user@host:port/database. A
// password written into the address is taken, but the settings keep it apart
// (SenhaBanco) and it is never shown.
struct ConexaoServidor {
    QString servidor;
    int porta = 5432;
    QString banco;
    QString usuario;
    QString senha;
    bool valida = false;

    static ConexaoServidor de(const QString& caminho);
    // The address without the password.
    QString caminho() const;
};

// A PostgreSQL server shared by the workstations of a meeting. Every
// workstation stamps passings on the server's clock.
class DialetoPostgres : public Dialeto {
public:
    QString nome() const override { return QStringLiteral("PostgreSQL"); }
    QString driverQt() const override { return QStringLiteral("QPSQL"); }
    void configura(QSqlDatabase& db, const QString& caminho, const QString& senha) const override;
    void prepara(QSqlDatabase& db) const override;
    QString agora() const override;
    QString dobraCaixa(const QString& expressao) const override;
    QStringList esquema() const override;
    // 3: the passing recorded by the server in one step (trevolk_passagem);
    // 4: a typed passing and the read after it in one step (trevolk_lancamento).
    int versaoEsquema() const override { return 4; }
    QStringList atualizacao(QSqlDatabase& db, int versao) const override;
    QString leVersaoSql() const override;
    QString gravaVersaoSql(int versao) const override;
    bool reconhece(const QString& caminho) const override;
    bool servidor() const override { return true; }
    QString caminhoExibido(const QString& caminho) const override;
    QString tabelasSql() const override
    {
        return QStringLiteral("select table_name from information_schema.tables "
                              "where table_schema = current_schema() and table_type = 'BASE TABLE'");
    }
    QString sequenciaSql(const QString& tabela) const override;
    QString travaLinhaSql(const QString& tabela) const override
    {
        return QStringLiteral("select id from %1 where id = ? for update").arg(tabela);
    }
    QString instantaneoSql() const override
    {
        return QStringLiteral("set transaction isolation level repeatable read, read only");
    }
    QString retornaIdSql() const override { return QStringLiteral(" returning id"); }
    QString gravaPassagemSql() const override
    {
        return QStringLiteral("select * from trevolk_passagem(?, ?, ?, ?, ?, ?)");
    }
    QString lancamentoSql() const override
    {
        return QStringLiteral("select * from trevolk_lancamento(?, ?, ?, ?, ?, ?)");
    }
};

// The dialect for a database path: PostgreSQL for a postgresql:// address,
// SQLite for anything else (a file path).
std::unique_ptr<Dialeto> DialetoPara(const QString& caminho);
