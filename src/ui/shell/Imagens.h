#pragma once
// The pictures of the shell windows, drawn in code: the banner of the splash
// window and the about box, the tool-bar icons of the main window and the
// small pictures of its backup panel.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Imagens {

// The program's banner: name and subtitle on a dark band with a chequered flag.
QPixmap Banner(int largura = 420, int altura = 110);

// The program's icon (a stopwatch and a chequered flag), in every size it is drawn in.
QIcon Icone();

// A 32-pixel tool-bar icon: a rounded square of `cor` with a short symbol.
QIcon IconeBarra(const QString& simbolo, const QColor& cor);

// Pictures of the backup panel: computer, floppy disk and the green arrow.
QPixmap Computador();
QPixmap Disquete();
QPixmap Seta();

} // namespace Imagens
