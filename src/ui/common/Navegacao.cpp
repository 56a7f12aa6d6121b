#include "ui/common/Navegacao.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {
// Moves the focus to the next (or previous) widget of the window's tab chain
// that takes the focus by Tab.
void moveFoco(QWidget* janela, QWidget* de, bool adiante)
{
    QWidget* w = de;
    for (int guarda = 0; guarda < 1000; ++guarda) {
        w = adiante ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == de)
            return;
        if (w->window() == janela->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(janela) &&
            w->isEnabled() && !w->focusProxy()) {
            w->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
} // namespace

NavegacaoCampos::NavegacaoCampos(QWidget* janela)
    : QObject(janela)
    , m_janela(janela)
{
    instala();
}

void NavegacaoCampos::instala()
{
    const auto filhos = m_janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    }
}

bool NavegacaoCampos::eventFilter(QObject* obj, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w)
        return false;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* combo = qobject_cast<QComboBox*>(w);
        // An open drop-down list keeps its own arrow keys.
        const bool listaAberta = combo && combo->view() && combo->view()->isVisible();
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !listaAberta &&
            k->modifiers() == Qt::NoModifier) {
            moveFoco(m_janela, w, true);
            return true;
        }
        if (k->key() == Qt::Key_Down && !listaAberta && !qobject_cast<QAbstractSpinBox*>(w) &&
            !(combo && k->modifiers() & Qt::AltModifier)) {
            if (combo && combo->isEditable() == false && k->modifiers() == Qt::NoModifier) {
                moveFoco(m_janela, w, true);
                return true;
            }
            if (!combo) {
                moveFoco(m_janela, w, true);
                return true;
            }
        }
        if (k->key() == Qt::Key_Up && !listaAberta && !qobject_cast<QAbstractSpinBox*>(w)) {
            moveFoco(m_janela, w, false);
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (auto* le = qobject_cast<QLineEdit*>(w); le && !le->isReadOnly() && le->inputMask().isEmpty()) {
            const QString t = le->text().trimmed();
            if (t != le->text()) {
                le->setText(t);
                Q_EMIT le->textEdited(t);
            }
        }
    }
    return false;
}
