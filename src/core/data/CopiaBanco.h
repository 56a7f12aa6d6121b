#pragma once
// Copies a whole Trevolk database to a new one, between engines too (a SQLite
// file to a PostgreSQL server and back): how a club moves from one computer
// to several.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// Rows copied per table, in the order the tables were copied.
using ContagemCopia = QList<QPair<QString, qint64>>;

// Copies every table of `origem` into `destino` with the ids kept. The
// destination is a new file (refused when it exists) or an empty server
// database (refused when it holds any table); everything is written in one
// transaction on it, the key counters are moved past the copied ids and the
// row counts of both sides are compared before it is committed, so a failed
// copy leaves nothing behind. Both databases must have the schema version of
// this program. Passwords of server databases come from their addresses or
// from the client's usual sources (PGPASSWORD, ~/.pgpass). Throws DbError.
ContagemCopia CopiaBanco(const QString& origem, const QString& destino,
                         const std::function<void(const QString& tabela, qint64 linhas)>& progresso = {});

// The same with the source's password, into a new file (a backup of a server).
ContagemCopia CopiaBancoParaArquivo(const QString& origem, const QString& senhaOrigem, const QString& arquivo);

// The same into a server database that may hold a Trevolk database already:
// its tables and views are dropped and written anew inside the one
// transaction, so it ends as an exact copy of `origem` or as it was (a
// restore). Throws DbError.
ContagemCopia SubstituiBancoServidor(const QString& origem, const QString& destino, const QString& senhaDestino);

// The tables of a Trevolk database in creation order (referenced tables first).
QStringList TabelasTrevolk();
