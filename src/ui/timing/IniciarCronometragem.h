#pragma once
// "Iniciar [F6]" of the heats list: opens the spectator display (when the
// settings ask for it and there is a second monitor) and the timing window
// of the selected heat, or says why not.
void IniciarCronometragem();
