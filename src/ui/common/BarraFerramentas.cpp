#include "ui/common/BarraFerramentas.h"

#include <QAction>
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
