#include "ui/common/Comandos.h"

#include <QAction>
#include <QWidget>

Comandos::Comandos(QWidget* janela)
    : QObject(janela)
    , m_janela(janela)
{
}

QAction* Comandos::novo(const QString& texto, const QString& legenda, const QList<QKeySequence>& teclas)
{
    auto* a = new QAction(texto, m_janela);
    if (!legenda.isEmpty()) {
        a->setIconText(legenda);
        a->setToolTip(legenda); // as a button of the bar shows its caption
    }
    a->setShortcuts(teclas);
    a->setShortcutContext(Qt::WidgetShortcut);
    m_lista << a;
    return a;
}

QAction* Comandos::daTecla(int tecla) const
{
    const QKeySequence sequencia(tecla);
    for (QAction* a : m_lista)
        if (a->shortcuts().contains(sequencia))
            return a;
    return nullptr;
}

bool Comandos::dispara(int tecla) const
{
    QAction* a = daTecla(tecla);
    if (!a)
        return false;
    if (a->isEnabled())
        a->trigger();
    return true;
}
