#pragma once
// The program's version information, as shown in the main window's caption and
// the about box and compared by the update check.

#include <QString>
#include <QStringList>

// The version lines of the program: company, description and version, each as
// a label, ": " and the value. The third line is the version line.
QStringList LeVersao();

// "Versão : 1.0.0.1". The version number itself starts at the ninth character
// (after "Versão :" comes a blank, then the number).
QString LinhaVersao();

// The four-part version number of this build, "1.0.0.1".
QString NumeroVersao();
