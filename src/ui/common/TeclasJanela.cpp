#include "ui/common/TeclasJanela.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

TeclasJanela::TeclasJanela(QWidget* janela, std::function<bool(QWidget*, QKeyEvent*)> trata)
    : QObject(janela)
    , m_janela(janela)
    , m_trata(std::move(trata))
{
    // Watching the application reaches every widget of the window, also
    // those created after this object, without installing filters one by one.
    QCoreApplication::instance()->installEventFilter(this);
}

TeclasJanela::~TeclasJanela()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TeclasJanela::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !obj->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(obj);
    if (w->window() != m_janela)
        return false;
    // A key the focused control ignores is offered again to its parents; the
    // answer is the same then, so a key is never handled twice.
    return m_trata(w, static_cast<QKeyEvent*>(e));
}
