#include "ui/shell/TFrmInicial.h"

#include "core/common/Programa.h"
#include "core/shell/Principal.h"
#include "ui/shell/Imagens.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// Shows a widget's tool tip for 100 000 ms instead of the toolkit's few seconds.
class DuracaoDicas : public QObject {
public:
    using QObject::QObject;
    static constexpr int Duracao = 100000;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            if (!w->toolTip().isEmpty() && w->toolTipDuration() <= 0) {
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), w->toolTip(), w, {}, Duracao);
                return true;
            }
        }
        return false;
    }
};

void instalaDuracaoDicas()
{
    static QPointer<DuracaoDicas> filtro;
    if (filtro || !qApp)
        return;
    filtro = new DuracaoDicas(qApp);
    qApp->installEventFilter(filtro);
}
} // namespace

TFrmInicial::TFrmInicial(QWidget* parent)
    : QDialog(parent)
    , m_barra(new QProgressBar(this))
{
    QDir::setCurrent(PastaPrograma());
    instalaDuracaoDicas();

    setWindowTitle(Principal::Titulo());
    auto* banner = new QLabel(this);
    banner->setPixmap(Imagens::Banner());
    m_barra->setTextVisible(false);
    m_barra->setRange(0, 100);
    m_barra->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(banner);
    layout->addWidget(m_barra);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmInicial::Avanca()
{
    m_barra->setValue(m_barra->value() + 1);
    if (isVisible())
        m_barra->repaint();
}
