#pragma once
// The keyboard state the sign-in window warns about.

#include <functional>

namespace Teclado {

// True when Caps Lock is on, as far as the system tells: on Windows the key
// state, on Linux the keyboard's Caps Lock light. False when unknown.
bool CapsLockLigado();

// Tests answer the question themselves; an empty function asks the system again.
void DefineConsultaCapsLock(std::function<bool()> consulta);

} // namespace Teclado
