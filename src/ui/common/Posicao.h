#pragma once
// Where the windows open. Every dialog is centred each time it is shown, on
// the monitor of the main window (the setup window on the primary monitor),
// so that hiding and showing it again never moves it. A window that places
// itself in its own showEvent does so afterwards; one that keeps its own
// geometry (the spectator display) sets the property "posicaoPropria".

class QWidget;

// Installs the placement for every dialog of the application (once).
void InstalaPosicaoDasJanelas();

// Centres the window, its frame included, on the available area of its monitor.
void Centraliza(QWidget* janela);
