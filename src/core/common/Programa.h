#pragma once
// The program folder: where trevolk.ini, trevolk.dat, trevolk.sql and logo.bmp
// are looked for. It is the folder of the program file, unless the command
// line (--pasta DIR) or the environment (TREVOLK_PASTA) names another one.
// Always ends with a separator.

#include <QString>
#include <QStringList>

QString PastaPrograma();
void DefinePastaPrograma(const QString& pasta);
// Chooses the program folder from the arguments, the environment and the
// program file's folder, in that order. Returns the arguments without --pasta.
QStringList EscolhePastaPrograma(const QStringList& argumentos, const QString& pastaExecutavel);
