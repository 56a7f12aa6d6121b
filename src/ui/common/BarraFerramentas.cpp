#include "ui/common/BarraFerramentas.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QToolBar>
#include <QToolButton>

QToolBar* NovaBarraFerramentas(QWidget* pai)
{
    auto* barra = new QToolBar(pai);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);
    return barra;
}

QAction* AdicionaBotao(QToolBar* barra, const QString& texto, QStyle::StandardPixmap icone)
{
    QAction* a = barra->addAction(barra->style()->standardIcon(icone), texto);
    if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a))) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    return a;
}

namespace {

// A tool button whose default action is a command. The picture belongs to
// the button, never to the command (a menu bar draws a command's picture
// instead of its text), so it is put back whenever the command changes and
// the button takes over the command's state again.
class BotaoComando : public QToolButton {
public:
    BotaoComando(QAction* comando, QIcon icone, QWidget* pai)
        : QToolButton(pai)
        , m_icone(std::move(icone))
    {
        setDefaultAction(comando);
        setIcon(m_icone);
    }

protected:
    void actionEvent(QActionEvent* e) override
    {
        QToolButton::actionEvent(e);
        if (e->type() == QEvent::ActionChanged && e->action() == defaultAction())
            setIcon(m_icone);
    }

private:
    QIcon m_icone;
};

} // namespace

QToolButton* NovoBotao(QAction* comando, const QIcon& icone, QWidget* pai)
{
    return new BotaoComando(comando, icone, pai);
}

QToolButton* AdicionaBotao(QToolBar* barra, QAction* comando, const QIcon& icone)
{
    // Made as the bar makes its own buttons.
    QToolButton* b = NovoBotao(comando, icone, barra);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(barra->iconSize());
    b->setToolButtonStyle(barra->toolButtonStyle());
    QObject::connect(barra, &QToolBar::iconSizeChanged, b, &QToolButton::setIconSize);
    QObject::connect(barra, &QToolBar::toolButtonStyleChanged, b, &QToolButton::setToolButtonStyle);
    barra->addWidget(b)->setText(comando->iconText());
    return b;
}

QToolButton* AdicionaBotao(QToolBar* barra, QAction* comando, QStyle::StandardPixmap icone)
{
    return AdicionaBotao(barra, comando, barra->style()->standardIcon(icone));
}

void LigaBotao(QAbstractButton* botao, QAction* comando)
{
    // A tip of its own, not the command's text, which the button shows already.
    auto segue = [botao, comando] {
        botao->setEnabled(comando->isEnabled());
        botao->setToolTip(comando->toolTip() != comando->text() ? comando->toolTip() : QString());
    };
    segue();
    QObject::connect(comando, &QAction::changed, botao, segue);
    QObject::connect(botao, &QAbstractButton::clicked, comando, [comando] { comando->trigger(); });
}
