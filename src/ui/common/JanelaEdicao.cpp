#include "ui/common/JanelaEdicao.h"

#include "core/common/Globais.h"
#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "ui/common/Navegacao.h"
#include "ui/common/Protegido.h"

#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

JanelaEdicao::JanelaEdicao(Dataset* dataset, const QString& titulo, const QString& faixa, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dataset(dataset)
    , m_navegacao(nullptr)
{
    setWindowTitle(titulo);
    m_campos.setDataset(dataset);

    auto* banner = new QFrame(this);
    banner->setAutoFillBackground(true);
    QPalette p = banner->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    banner->setPalette(p);
    banner->setFrameShape(QFrame::StyledPanel);
    auto* icone = new QLabel(banner);
    icone->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    m_faixaLabel = new QLabel(faixa, banner);
    QFont negrito = m_faixaLabel->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.25);
    m_faixaLabel->setFont(negrito);
    auto* lb = new QHBoxLayout(banner);
    lb->addWidget(icone);
    lb->addWidget(m_faixaLabel, 1);

    m_corpo = new QWidget(this);

    m_confirmaButton = new QPushButton(QStringLiteral("Confirma"), this);
    m_cancelaButton = new QPushButton(QStringLiteral("Cancela"), this);
    // Reached by Enter and Tab, but a click does not take the focus: the
    // field being typed in is written by Confirma itself, and Cancela leaves
    // without the field's exit checks.
    m_confirmaButton->setFocusPolicy(Qt::TabFocus);
    m_cancelaButton->setFocusPolicy(Qt::TabFocus);
    connect(m_confirmaButton, &QPushButton::clicked, this, [this] { Confirma(); });
    connect(m_cancelaButton, &QPushButton::clicked, this, &JanelaEdicao::Cancela);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_confirmaButton);
    botoes->addWidget(m_cancelaButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(banner);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(10, 6, 10, 0);
    meio->addWidget(m_corpo, 1);
    meio->addLayout(botoes);
    layout->addLayout(meio, 1);
    // Fixed size: the window takes the size its fields ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_navegacao = new NavegacaoCampos(this);
}

QWidget* JanelaEdicao::primeiroCampo() const
{
    QWidget* w = m_corpo;
    for (int guarda = 0; guarda < 1000; ++guarda) {
        w = w->nextInFocusChain();
        if (!w || w == m_corpo)
            break;
        if (m_corpo->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(m_corpo))
            return w;
    }
    return nullptr;
}

void JanelaEdicao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Fields added after construction get the navigation too.
    m_navegacao->instala();
    m_campos.carrega();
    aoExibir();
    if (QWidget* w = primeiroCampo())
        FocaCampo(w);
}

bool JanelaEdicao::falha(const QString& mensagem, QWidget* campo)
{
    Mensagens::informacao(mensagem);
    FocaCampo(campo);
    return false;
}

bool JanelaEdicao::falha(const Falha& f) { return falha(f.mensagem, m_campos.campo(f.campo)); }

bool JanelaEdicao::duplicado(const Consulta& consulta, const QString& mensagem, QWidget* campo)
{
    if (!Encontra(DM().QAux, consulta))
        return false;
    falha(mensagem, campo);
    return true;
}

void JanelaEdicao::Confirma()
{
    Protegido([&] {
        if (!m_dataset->emEdicao())
            return;
        if (!m_campos.grava())
            return;
        if (!verifica())
            return;
        m_dataset->post();
        if (m_limpaCancelou)
            Cancelou = false;
        aposGravar();
        accept();
    });
}

void JanelaEdicao::done(int resultado)
{
    // After a successful Confirma nothing is pending; any other way out
    // drops what was typed.
    if (m_dataset->emEdicao())
        m_dataset->cancel();
    QDialog::done(resultado);
}

QLineEdit* JanelaEdicao::campoTexto(QWidget* pai, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(maximo);
    return e;
}

void JanelaEdicao::rotulado(QGridLayout* g, const QString& rotulo, QWidget* campo, int linha, int coluna,
                            int colunas)
{
    g->addWidget(new QLabel(rotulo, campo->parentWidget()), linha, coluna, 1, colunas);
    g->addWidget(campo, linha + 1, coluna, 1, colunas);
}
