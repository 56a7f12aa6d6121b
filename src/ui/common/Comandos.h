#pragma once
// The commands of a window. Each command (Novo, Alterar, Excluir, Sair,
// Largada...) is one QAction that carries its menu text, the caption of its
// button (iconText, "Novo [F1]"), its keys and its enabled state; the tool
// button, the menu entries, the grid's context menu and the keys all use
// that one action, so none of them can drift from the others.
//
//   Comandos comandos(this);
//   QAction* novo = comandos.novo("Novo", "Novo [F1]", {Qt::Key_F1});
//   connect(novo, &QAction::triggered, this, &Janela::Novo);
//   AdicionaBotao(barra, novo, QStyle::SP_FileIcon);
//   menu->addAction(novo);
//   ... and in the window's key handler: return comandos.dispara(e->key());
//
// The window decides which key presses reach dispara (its key preview, its
// keyPressEvent, the modifiers it leaves alone). Qt's own shortcut handling
// is kept to the widgets a command is shown on (Qt::WidgetShortcut: the grid
// whose context menu holds it, when it has the focus), so that a key runs a
// command once, through the same action either way. Menus show the keys
// beside their entries.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QWidget;

class Comandos : public QObject {
    Q_OBJECT
public:
    explicit Comandos(QWidget* janela);

    // A new command of the window: `texto` in menus, `legenda` on its button
    // (the text when empty), run by the keys `teclas` (none, one or more).
    QAction* novo(const QString& texto, const QString& legenda = QString(), const QList<QKeySequence>& teclas = {});

    // The command whose keys include `tecla` (a key code, modifiers left
    // out), nullptr when none has it.
    QAction* daTecla(int tecla) const;
    // Runs the command of `tecla` when it is enabled. True when the key
    // belongs to a command, enabled or not (a disabled command's key does
    // nothing and goes no further).
    bool dispara(int tecla) const;

    const QList<QAction*>& lista() const { return m_lista; }

private:
    QWidget* m_janela;
    QList<QAction*> m_lista;
};
