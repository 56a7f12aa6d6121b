#pragma once
// "trevolk --publicar PORT [--pasta DIR]": the live results pages without the
// desktop, following whatever heat any workstation is timing.

#include <QStringList>

int Publicar(int argc, char* argv[], const QStringList& argumentos);
