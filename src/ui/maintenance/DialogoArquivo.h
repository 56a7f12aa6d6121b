#pragma once
// Choosing a file to open from a handler. In the program this is the
// standard open dialog; tests install a hook that answers in the user's place.

#include <QString>
#include <functional>

class QWidget;

namespace DialogoArquivo {

// Shows an open dialog starting at `pasta` with a Qt filter
// ("Arquivos de backup (*.bkp*)"); returns the chosen file, empty when cancelled.
QString abre(QWidget* pai, const QString& pasta, const QString& filtro);

// While a hook is installed, abre() returns what it answers (given the
// folder and the filter) instead of showing the dialog. An empty hook
// restores the dialog. Returns the previous hook.
using Gancho = std::function<QString(const QString& pasta, const QString& filtro)>;
Gancho instala(Gancho gancho);

} // namespace DialogoArquivo
