#pragma once
// The order of texts as a Brazilian reader expects it: letter case and
// accents do not count ("Ângelo, bruno, Caio"), and names are grouped under
// their letter without accent ("Ângelo" under A). Every list and report gets
// it from the database dialect (Dialeto::ordemTexto), which on SQLite uses the
// comparison below; a server engine provides its own pt-BR collation.

#include <QString>

// The text with accents removed and letter case folded.
QString ChaveOrdem(const QString& texto);
// <0, 0, >0 as `a` sorts before, with, or after `b`.
int ComparaTexto(const QString& a, const QString& b);
// The first letter of the trimmed text, upper case and without accent.
QString LetraInicial(const QString& texto);
