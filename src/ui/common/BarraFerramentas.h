#pragma once
// The tool bar of the list windows: captions under 24-pixel icons, flat
// buttons that never take the focus away from the grid.

#include <QStyle>

class QAction;
class QToolBar;
class QWidget;

QToolBar* NovaBarraFerramentas(QWidget* pai);
QAction* AdicionaBotao(QToolBar* barra, const QString& texto, QStyle::StandardPixmap icone);
