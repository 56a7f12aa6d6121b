#pragma once
// Ending the program from inside it: the exit sequence of the main window,
// the third failed sign-in and the refused first user all end here. By
// default the event loops stop and the start-up tears everything down;
// tests put their own action in place to see that the program would end.

#include <functional>

namespace Finalizacao {

// Asks the program to end with `codigo`.
void Finaliza(int codigo = 0);
// True once Finaliza was called (until Reinicia).
bool Pedida();
int Codigo();
void Reinicia();
// Replaces what Finaliza does after recording the request; an empty
// function restores the default (stop every running event loop).
void DefineAcao(std::function<void(int)> acao);

} // namespace Finalizacao
