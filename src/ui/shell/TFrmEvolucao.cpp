#include "ui/shell/TFrmEvolucao.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmEvolucao::TFrmEvolucao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_rotulo(new QLabel(QStringLiteral("Aguardando..."), this))
    , m_barra2(new QProgressBar(this))
    , m_barra3(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Executando..."));
    m_barra2->setRange(0, 100);
    m_barra2->setValue(0);
    m_barra3->setRange(0, 4);
    m_barra3->setValue(0);

    auto* painel = new QFrame(this);
    painel->setFrameShape(QFrame::StyledPanel);
    auto* lp = new QVBoxLayout(painel);
    m_rotulo->setMinimumWidth(320);
    lp->addWidget(m_rotulo);
    lp->addWidget(m_barra2);
    lp->addWidget(m_barra3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
