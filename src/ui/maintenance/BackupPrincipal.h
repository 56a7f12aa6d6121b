#pragma once
// Backup and restore from the main window: "Ferramentas" > "Gerar backup",
// "Restaurar backup" and the automatic backup when the window is closed,
// with the progress panel and its animation.

class TForm1;
namespace Backup {
struct Tela;
}

// Connects the main window's backup commands and exit backup to this folder.
void InstalaBackup(TForm1& principal);

// What the backup commands drive on the main window: the panel, its label,
// bar and pictures, the commands and the cursor. The arrow animation
// (Timer2) must have been connected by InstalaBackup.
Backup::Tela TelaBackup(TForm1& principal);

// One step of the arrow: 10 pixels right; when it would pass the end of its
// path it jumps back 50 pixels.
int PosicaoSeta(int x, int larguraSeta, int larguraCaminho);
