#pragma once
// Choosing the file to write from a handler. In the program this is the
// standard save dialog; tests install a hook that answers in the user's
// place. The existing-file question is left to the caller.

#include <QString>
#include <functional>

class QWidget;

namespace DialogoSalvar {

// Shows a save dialog titled `titulo` proposing `nome`, with a Qt filter
// ("Arquivos RTF (*.rtf)") and the extension added to a name typed without
// one (`extensao`, without the dot); returns the chosen file, empty when
// cancelled.
QString salva(QWidget* pai, const QString& titulo, const QString& nome, const QString& filtro,
              const QString& extensao);

// While a hook is installed, salva() returns what it answers (given the
// title, the proposed name and the filter) instead of showing the dialog.
// An empty hook restores the dialog. Returns the previous hook.
using Gancho = std::function<QString(const QString& titulo, const QString& nome, const QString& filtro)>;
Gancho instala(Gancho gancho);

} // namespace DialogoSalvar
