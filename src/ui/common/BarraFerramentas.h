#pragma once
// The tool bar of the list windows: captions under 24-pixel icons, flat
// buttons that never take the focus away from the grid.

#include <QIcon>
#include <QStyle>

class QAbstractButton;
class QAction;
class QToolBar;
class QToolButton;
class QWidget;

QToolBar* NovaBarraFerramentas(QWidget* pai);
QAction* AdicionaBotao(QToolBar* barra, const QString& texto, QStyle::StandardPixmap icone);

// The button of a command (see Comandos): a flat tool button whose default
// action is `comando`, so its caption (the command's iconText), its click
// and its enabled state are the command's; the picture is the button's own. It follows the bar's icon size
// and caption style like the bar's own buttons, and the bar's entry for it
// carries the caption, so the button is found by it.
QToolButton* AdicionaBotao(QToolBar* barra, QAction* comando, const QIcon& icone);
// The same button on its own, outside a tool bar.
QToolButton* NovoBotao(QAction* comando, const QIcon& icone, QWidget* pai);
QToolButton* AdicionaBotao(QToolBar* barra, QAction* comando, QStyle::StandardPixmap icone);
// A button outside a tool bar bound to `comando`: clicking runs it, and its
// enabled state and tool tip (when the command has one of its own) follow
// the command's. The button keeps its own caption.
void LigaBotao(QAbstractButton* botao, QAction* comando);
