#pragma once
// Logic shared by the registration windows, kept free of widgets: the
// duplicate lookups of the edit windows, the sort and incremental search of
// the list windows, and the outcome of a failed check.

#include "core/data/Dataset.h"
#include "core/data/Dialeto.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

// A statement with its bound values.
struct Consulta {
    QString sql;
    QVariantList valores;
};

// A check of an edit window that failed: the message (information, OK) and
// the column whose field takes the focus.
struct Falha {
    QString mensagem;
    QString campo;

    bool operator==(const Falha&) const = default;
};

// Another record of `tabela` whose text column `campoTexto` holds `texto`,
// letter case and accents ignored (ÉLITE = élite), among the records whose
// `filtros` columns hold the given values (a vehicle's brand, a heat's event).
// When `idProprio` is given (a record being edited) that record is left out,
// so saving a record unchanged finds nothing.
//   ConsultaDuplicado(d, "veiculos", "descricao", texto, {{"idmarca", 3}}, id)
Consulta ConsultaDuplicado(const Dialeto& dialeto, const QString& tabela, const QString& campoTexto,
                           const QString& texto, const QList<QPair<QString, QVariant>>& filtros = {},
                           const QVariant& idProprio = QVariant());

// Opens the statement on `aux` (the scratch query, which keeps it afterwards)
// and tells whether it returned a row. Throws DbError.
bool Encontra(Dataset& aux, const Consulta& consulta);

// Opens a list window's dataset on every record of `tabela` (a table or a
// view of the schema, never typed text) in the order of `ordem` (see
// ClausulaOrdem). Throws DbError.
void AbreLista(Dataset& lista, const QString& tabela, const QString& ordem, const QStringList& naoTexto = {});
// Every brand by description, for the vehicle edit window. Throws DbError.
void AbreMarcas(Dataset& marcas);

// The column a sort expression orders by: the expression without a trailing
// " desc" ("datainicio desc" -> "datainicio"; "descricao" stays "descricao").
QString ColunaChave(const QString& ordem);
// True when the sort expression ends with the descending keyword.
bool OrdemDecrescente(const QString& ordem);

// The text after "order by" for a list's sort expression. Text columns are
// ordered ignoring letter case, like the search that follows the order;
// columns in `naoTexto` (dates, numbers) are ordered by value.
QString ClausulaOrdem(const Dialeto& dialeto, const QString& ordem, const QStringList& naoTexto = {});

// Incremental search: the first of `linhas` rows, in list order, whose text
// (`texto(linha)`) begins with `prefixo`, ignoring letter case; -1 when none.
// An empty prefix matches the first row.
int PrimeiraComPrefixo(int linhas, const std::function<QString(int)>& texto, const QString& prefixo);
