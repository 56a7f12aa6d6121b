#pragma once
// The schema-upgrade script: trevolk.sql in the program folder holds SQL
// statements that a new version needs run once against an existing database.
//
// Running the script is its job, so its statements run; but it cannot
// destroy silently nor reach outside the database:
//  - a backup of the database (our normal archive) is written before the
//    first statement, while the script holds the write lock, and nothing
//    runs when it cannot be written;
//  - the statements run in one transaction, committed after the last one;
//  - while they run, the engine refuses attaching other files (and with it
//    writing a copy elsewhere), loading extensions and ending or nesting the
//    transaction;
//  - what ran and what failed is appended to a log beside the program, and
//    the caller gets a summary to show.
// A statement the engine refuses is skipped after the fallback (which turns
// "create view" into a view that replaces an older one); the file is deleted
// once the script has run.

#include "core/data/Database.h"

#include <QStringList>
#include <functional>

namespace AlteraBanco {

// Groups the script's lines into statements, in one pass over the text:
// empty lines and lines starting with '/' are skipped; every other line joins
// the statement after a space. Outside quotes, runs of spaces become one and
// letters become lower case; text between quotes is kept exactly as written,
// a double-quoted text becoming an apostrophe-quoted one. A statement is
// complete after the line that brings a ";" or a " go " outside quotes; every
// ";" and every " go " outside quotes is removed (a " go " leaves one space,
// so the words around it stay apart). An unfinished statement at the end is
// dropped. `porLinha` (optional) is called for every line with its number
// (from 1) and the statement completed on it, empty when none.
QStringList Comandos(const QStringList& linhas,
                     const std::function<void(int linha, const QString& comando)>& porLinha = {});

// The label text of a statement: more than 53 characters show the first 50
// followed by "...".
QString Rotulo(const QString& comando);

// Runs one statement; on an error runs the fallback. Never throws. Returns
// the engine's error text, empty when the statement (or its fallback) ran.
QString Executa(Database& db, const QString& comando);

// The fallback for a statement the connection refused: runs it once more,
// or for "create view" creates the view from the name between "create view"
// and the "as" before the first "select" and the text from that "select" on,
// replacing an older view of that name. Never throws; true when it ran.
bool Alternativa(Database& db, const QString& comando);

// What a run of the script did.
struct Resultado {
    int comandos = 0;       // statements found
    int executados = 0;     // statements that ran
    QStringList falhas;     // statement + ": " + the engine's text, in order
    QString backup;         // archive written before the first statement
    QString registro;       // the log file
    QString erro;           // why nothing ran or nothing was kept; empty when committed
    bool confirmado = false;
};

struct Opcoes {
    // Writes the backup of the database before the first statement: the
    // archive's name in `arquivo`, or false with the reason in `erro`.
    std::function<bool(QString* arquivo, QString* erro)> backup;
    // The log file the run is appended to; none when empty.
    QString registro;
    // Called for every line with its number, the number of lines and the
    // label of the statement about to run (empty when the line completed none).
    std::function<void(int linha, int total, const QString& rotulo)> progresso;
};

// Runs the script file and deletes it. Nothing runs, and the file stays for
// the next start, when the backup cannot be written or the database cannot
// be locked for the run. Throws DbError only when the file cannot be read.
Resultado ExecutaArquivo(Database& db, const QString& caminho, const Opcoes& opcoes = {});

// The text shown after a run: statements run and failed, where the log and
// the backup are, or why nothing ran.
QString Resumo(const Resultado& r);

// Reads the script file into lines (UTF-8). Throws DbError when it cannot be read.
QStringList LeArquivo(const QString& caminho);

} // namespace AlteraBanco
