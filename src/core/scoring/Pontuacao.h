#pragma once
// Points per finishing position of a heat (table pontuacaobateria): the four
// standard tables, adopting one of them for a heat, the position proposed for
// a new row and the checks of the row editor's "Confirma".

#include "core/data/Dataset.h"
#include "core/registrations/Cadastros.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace Pontuacao {

// A standard points table: its name as the "Padrão" menu shows it and the
// points of positions 1, 2, 3... in order.
struct TabelaPadrao {
    QString nome;
    QList<int> pontos;
};

// "Fórmula 1" (8 positions), "Mundial de Moto GP" (15), "Mundial de
// Motocross" (20) and "Stock Car" (15), in the order of the menu.
const QList<TabelaPadrao>& TabelasPadrao();

// Opens `pontuacao` on the points table of heat `idbateria`, by position.
// Throws DbError.
void AbreDaBateria(Dataset& pontuacao, const QVariant& idbateria);

// How many positions the heat's table has.
int Posicoes(Database& db, qint64 idbateria);
// The position a new row of the heat starts with: the rows it has plus one.
int PosicaoProposta(Database& db, qint64 idbateria);

// Asked before a standard table replaces a heat's existing rows.
QString TextoConfirmaAdocao();

// Replaces every row of the heat by the table's positions, in one
// transaction: when a statement fails the heat keeps its old rows and the
// DbError goes to the caller.
void SubstituiPelaTabela(Database& db, qint64 idbateria, const TabelaPadrao& tabela);
// The "Padrão" choice: when the heat already has rows, asks
// TextoConfirmaAdocao() (confirmation, Yes/No) and stops on No; then
// replaces the rows. True when the table was adopted.
bool AdotaPadrao(Database& db, qint64 idbateria, const TabelaPadrao& tabela);

// Another row of the heat with the same position. `idProprio` is the id of
// the row being edited (left out), null for a new row.
Consulta ConsultaPosicaoDuplicada(qint64 idbateria, const QVariant& posicao, const QVariant& idProprio = QVariant());

// The checks of "Confirma", in order, stopping at the first that fails: a
// position ("Informe a posição!", field posicao), the points ("Informe a
// pontuação!", field pontos), and no other row of the heat at that position
// ("Já existe uma pontação cadastrada para esta posição!", field posicao),
// looked up on `aux` (the scratch query). `posicao` and `pontos` are the
// values of the fields; an empty text or a null value is missing.
std::optional<Falha> VerificaPontuacao(Dataset& aux, qint64 idbateria, const QVariant& idProprio,
                                       const QVariant& posicao, const QVariant& pontos);

} // namespace Pontuacao
