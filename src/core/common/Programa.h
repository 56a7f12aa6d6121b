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
// A program file installed in a folder the user may not write to (or under
// /usr) keeps its files in the user's data folder, ~/.local/share/trevolk,
// which is created when missing.
QStringList EscolhePastaPrograma(const QStringList& argumentos, const QString& pastaExecutavel);
// The user's data folder of the program (~/.local/share/trevolk/).
QString PastaDadosUsuario();
// True when the program folder is the user's data folder chosen because the
// program file's own folder could not be used.
bool PastaNosDadosDoUsuario();
