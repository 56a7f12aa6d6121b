#pragma once
// The checks of an event before it is saved.

#include "core/registrations/Cadastros.h"

// Checks in order: a description, then a valid start date. `dataInicio` is
// the field as the date entry rule left it (a day count, or empty when the
// text typed was blank or not a date). No uniqueness: two events may share a
// description, and the end date is not compared with the start.
std::optional<Falha> VerificaEvento(const QString& descricao, const QVariant& dataInicio);
