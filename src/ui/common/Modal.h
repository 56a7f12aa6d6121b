#pragma once
// Showing a window modally from a handler. In the program this is a plain
// QDialog::exec(); tests install a hook that plays the user's part in the
// shown window without a nested event loop.

#include <QDialog>
#include <functional>

namespace Modal {

// The window a new dialog belongs to: the modal window on screen, else the
// active window, else `reserva`. A preview or a question made the child of
// that window stays in front of it, and the window behind stays where it was.
QWidget* janelaDeOrigem(QWidget* reserva = nullptr);

// Shows `janela` modally and returns its result (QDialog::Accepted or Rejected).
int exibe(QDialog* janela);

// While a hook is installed, exibe() shows the window (not modally), hands it
// to the hook and, when the hook left it open, closes it with reject(); then
// returns its result. An empty hook restores exec(). Returns the previous hook.
using Gancho = std::function<void(QDialog*)>;
Gancho instala(Gancho gancho);

} // namespace Modal
