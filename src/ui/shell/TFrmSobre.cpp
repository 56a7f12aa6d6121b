#include "ui/shell/TFrmSobre.h"

#include "core/common/Versao.h"
#include "core/shell/Principal.h"
#include "ui/shell/Imagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSobre::TFrmSobre(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_tituloLabel(new QLabel(this))
    , m_versaoLabel(new QLabel(this))
    , m_linkLabel(new QLabel(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Sobre"));

    auto* painel = new QFrame(this);
    painel->setAutoFillBackground(true);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    painel->setPalette(p);
    painel->setFrameShape(QFrame::StyledPanel);

    auto* banner = new QLabel(painel);
    banner->setPixmap(Imagens::Banner());
    QFont negrito = m_tituloLabel->font();
    negrito.setBold(true);
    m_tituloLabel->setFont(negrito);
    m_tituloLabel->setParent(painel);
    m_versaoLabel->setParent(painel);
    m_linkLabel->setParent(painel);
    QPalette azul = m_linkLabel->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    m_linkLabel->setPalette(azul);
    m_linkLabel->setCursor(Qt::PointingHandCursor);
    // Clicking the address opens it in the web browser.
    m_linkLabel->setTextFormat(Qt::RichText);
    m_linkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_linkLabel->setOpenExternalLinks(true);

    auto* lp = new QVBoxLayout(painel);
    lp->addWidget(banner);
    lp->addWidget(m_tituloLabel);
    lp->addWidget(m_versaoLabel);
    lp->addWidget(m_linkLabel);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK, Esc and Enter all close the box.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

QString TFrmSobre::EnderecoSite() { return QStringLiteral("https://trevolk.example/"); }

void TFrmSobre::showEvent(QShowEvent* e)
{
    m_tituloLabel->setText(Principal::Titulo());
    m_versaoLabel->setText(LinhaVersao());
    m_linkLabel->setText(QStringLiteral("<a href=\"%1\" style=\"color:blue\">%1</a>").arg(EnderecoSite()));
    QDialog::showEvent(e);
}
