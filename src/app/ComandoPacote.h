#pragma once
#include <QStringList>
// The vendor's side of the update: "--gera-chaves" and "--gera-pacote".
// Returns the exit code, or -1 when the arguments name neither command.
int ComandoPacote(const QStringList& argumentos);
