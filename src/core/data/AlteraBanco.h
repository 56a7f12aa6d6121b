#pragma once
// The schema-upgrade script: trevolk.sql in the program folder holds SQL
// statements that a new version needs run once against an existing database.
// Each statement is run on the connection; one the connection refuses is
// tried once more by the fallback, which also turns "create view" statements
// into views. Errors are not reported: the upgrade is best effort. The file is
// deleted after the last line, whether or not its statements succeeded.

#include "core/data/Database.h"

#include <QStringList>
#include <functional>

namespace AlteraBanco {

// Reads the script's lines and groups them into statements: empty lines and
// lines starting with '/' are skipped; every other line joins the statement
// after a space; the statement text has double quotes turned into apostrophes,
// runs of spaces reduced to one and all letters in lower case; it is complete
// once it holds ";" or " go ", which are then removed (a " go " leaves a
// space behind, so the words around it stay apart). An unfinished statement
// at the end is dropped. `porLinha` (optional) is called for every line with
// its number (from 1) and the statement completed on it, empty when none.
QStringList Comandos(const QStringList& linhas,
                     const std::function<void(int linha, const QString& comando)>& porLinha = {});

// The label text of a statement: more than 53 characters show the first 50
// followed by "...".
QString Rotulo(const QString& comando);

// Runs one statement; on an error runs the fallback. Never throws.
void Executa(Database& db, const QString& comando);

// The fallback for a statement the connection refused: reopens the database,
// runs the statement again, or for "create view" creates the view from the
// name between "create view" and the "as" before the first "select" and the
// text from that "select" on. Never throws; the connection is open again after it.
void Alternativa(Database& db, const QString& comando);

// Runs the script file and deletes it. `progresso` (optional) is called for
// every line with its number, the number of lines and the label of the
// statement about to run (empty when the line completed none). Throws DbError
// only when the file cannot be read.
void ExecutaArquivo(Database& db, const QString& caminho,
                    const std::function<void(int linha, int total, const QString& rotulo)>& progresso = {});

// Reads the script file into lines (UTF-8). Throws DbError when it cannot be read.
QStringList LeArquivo(const QString& caminho);

} // namespace AlteraBanco
