#include "ui/common/JanelaLista.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/registrations/Cadastros.h"
#include "core/shell/Sessao.h"
#include "ui/common/Grade.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/common/TeclasJanela.h"
#include "ui/shell/Janelas.h"

#include "ui/common/BarraFerramentas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

JanelaLista::JanelaLista(DescricaoLista descricao, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_descricao(std::move(descricao))
{
    setWindowTitle(m_descricao.titulo);

    m_menus = new QMenuBar(this);
    m_menuCadastro = m_menus->addMenu(QStringLiteral("Cadastro"));
    m_menuCadastro->addAction(QStringLiteral("Novo"), this, &JanelaLista::Novo);
    m_menuCadastro->addAction(QStringLiteral("Alterar"), this, &JanelaLista::Alterar);
    m_menuCadastro->addAction(QStringLiteral("Excluir"), this, &JanelaLista::Excluir);
    m_menuCadastro->addSeparator();
    m_menuCadastro->addAction(QStringLiteral("Sair"), this, &JanelaLista::Sair);

    m_barra = NovaBarraFerramentas(this);
    auto botao = [this](const QString& texto, QStyle::StandardPixmap icone, auto slot) {
        connect(AdicionaBotao(m_barra, texto, icone), &QAction::triggered, this, slot);
    };
    botao(QStringLiteral("Novo [F1]"), QStyle::SP_FileIcon, &JanelaLista::Novo);
    botao(QStringLiteral("Alterar [F2]"), QStyle::SP_FileDialogDetailedView, &JanelaLista::Alterar);
    botao(QStringLiteral("Excluir [F3]"), QStyle::SP_TrashIcon, &JanelaLista::Excluir);
    if (m_descricao.localizar)
        botao(QStringLiteral("Localizar [F4]"), QStyle::SP_FileDialogContentsView, &JanelaLista::Localizar);
    botao(QStringLiteral("Sair [ESC]"), QStyle::SP_DialogCloseButton, &JanelaLista::Sair);

    m_grade = new Grade(m_descricao.dataset, this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setColunas(m_descricao.colunas);
    m_grade->horizontalHeader()->setSectionsClickable(true);
    m_grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_grade->adicionaComando(QStringLiteral("Novo")), &QAction::triggered, this, &JanelaLista::Novo);
    connect(m_grade->adicionaComando(QStringLiteral("Alterar")), &QAction::triggered, this, &JanelaLista::Alterar);
    connect(m_grade->adicionaComando(QStringLiteral("Excluir")), &QAction::triggered, this, &JanelaLista::Excluir);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &JanelaLista::Alterar);
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &JanelaLista::OrdenaPorColuna);
    connect(m_grade, &Grade::caractereDigitado, this, &JanelaLista::AbreBuscaDigitando);

    // The search panel floats over the grid's lower right corner.
    m_painelBusca = new QFrame(this);
    m_painelBusca->setObjectName(QStringLiteral("Panel1"));
    static_cast<QFrame*>(m_painelBusca)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(m_painelBusca)->setFrameShadow(QFrame::Raised);
    m_painelBusca->setAutoFillBackground(true);
    m_rotuloBusca = new QLabel(m_painelBusca);
    m_rotuloBusca->setObjectName(QStringLiteral("Label1"));
    m_campoBusca = new QLineEdit(m_painelBusca);
    m_campoBusca->setObjectName(QStringLiteral("Edit1"));
    auto* lp = new QVBoxLayout(m_painelBusca);
    lp->setContentsMargins(6, 4, 6, 6);
    lp->addWidget(m_rotuloBusca);
    lp->addWidget(m_campoBusca);
    m_painelBusca->setFixedSize(300, 60);
    m_painelBusca->hide();
    connect(m_campoBusca, &QLineEdit::textChanged, this, &JanelaLista::buscaTexto);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus);
    layout->addWidget(m_barra);
    layout->addWidget(m_grade, 1);

    setFixedSize(787, 477 + m_menus->sizeHint().height());

    m_teclas = new TeclasJanela(this, [this](QWidget*, QKeyEvent* e) { return trataTecla(e); });
}

QToolButton* JanelaLista::botao(const QString& texto) const
{
    for (QAction* a : m_barra->actions())
        if (a->text() == texto)
            return qobject_cast<QToolButton*>(m_barra->widgetForAction(a));
    return nullptr;
}

QMenu* JanelaLista::adicionaMenu(const QString& titulo) { return m_menus->addMenu(titulo); }

bool JanelaLista::trataTecla(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_painelBusca->isVisible())
            EscondeBusca();
        else
            Sair();
        return true;
    case Qt::Key_F1:
        Novo();
        return true;
    case Qt::Key_F2:
        Alterar();
        return true;
    case Qt::Key_F3:
        Excluir();
        return true;
    case Qt::Key_F4:
        if (!m_descricao.localizar)
            return false;
        Localizar();
        return true;
    default:
        return false;
    }
}

QString JanelaLista::clausulaOrdem() const
{
    return ClausulaOrdem(DM().db.dialeto(), m_ordem, m_descricao.colunasNaoTexto);
}

void JanelaLista::Carregar()
{
    if (m_ordem.isEmpty())
        m_ordem = m_descricao.ordemPadrao;
    // The sort expression is a column name of this window (or its default),
    // never typed text.
    AbreLista(*m_descricao.dataset, m_descricao.tabela, m_ordem, m_descricao.colunasNaoTexto);
}

void JanelaLista::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    Protegido([&] { Carregar(); });
    m_grade->setFocus();
    posicionaPainel();
}

void JanelaLista::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    posicionaPainel();
}

void JanelaLista::posicionaPainel()
{
    const QRect g = m_grade->geometry();
    m_painelBusca->move(g.right() - m_painelBusca->width() - 20, g.bottom() - m_painelBusca->height() - 20);
    m_painelBusca->raise();
}

void JanelaLista::done(int resultado)
{
    if (m_descricao.dataset->emEdicao())
        m_descricao.dataset->cancel();
    QDialog::done(resultado);
}

QDialog* JanelaLista::janelaEdicao() const
{
    return m_descricao.janelaEdicao ? qobject_cast<QDialog*>(Janelas::obtem(*m_descricao.janelaEdicao)) : nullptr;
}

void JanelaLista::preparaNovo() { m_descricao.dataset->append(); }

bool JanelaLista::preparaAlterar()
{
    Dataset* ds = m_descricao.dataset;
    if (ds->isEmpty()) {
        if (!m_descricao.alterarVazioInsere)
            return false;
        ds->append();
        return true;
    }
    ds->edit();
    return true;
}

void JanelaLista::excluiAtual() { m_descricao.dataset->remove(); }

void JanelaLista::Novo()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        QDialog* edicao = janelaEdicao();
        if (!edicao)
            return;
        if (!m_descricao.dataset->isOpen())
            Carregar();
        preparaNovo();
        Modal::exibe(edicao);
    });
}

void JanelaLista::Alterar()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        QDialog* edicao = janelaEdicao();
        if (!edicao || !m_descricao.dataset->isOpen() || !preparaAlterar())
            return;
        Modal::exibe(edicao);
    });
}

void JanelaLista::Excluir()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        if (!m_descricao.dataset->isOpen() || m_descricao.dataset->isEmpty())
            return;
        if (!m_descricao.avisoExclusao.isEmpty())
            Mensagens::aviso(m_descricao.avisoExclusao);
        const auto resposta = Mensagens::mostra(Mensagens::Tipo::Confirmacao, Mensagens::Botoes::SimNao,
                                                m_descricao.confirmaExclusao);
        if (resposta == Mensagens::Resposta::Nao)
            return;
        excluiAtual();
    });
}

void JanelaLista::OrdenaPorColuna(int coluna)
{
    if (coluna < 0 || coluna >= m_descricao.colunas.size())
        return;
    m_ordem = m_descricao.colunas.at(coluna).campo.toLower();
    m_tituloBusca = m_descricao.colunas.at(coluna).titulo.toLower();
    m_rotuloBusca->setText(QStringLiteral("Localizar por ") + m_tituloBusca + QStringLiteral(":"));
    Protegido([&] { Carregar(); });
    if (m_painelBusca->isVisible()) {
        m_campoBusca->clear();
        m_campoBusca->setFocus();
    }
}

void JanelaLista::AbreBuscaDigitando(const QString& texto)
{
    // Whatever fails while the panel opens is of no consequence to the user.
    try {
        if (m_ordem.isEmpty())
            m_ordem = m_descricao.ordemPadrao;
        m_campoBusca->setText(texto);
        m_rotuloBusca->setText(QStringLiteral("Localizar por ") + m_ordem + QStringLiteral(":"));
        posicionaPainel();
        m_painelBusca->show();
        m_campoBusca->setFocus();
        m_campoBusca->deselect();
        m_campoBusca->setCursorPosition(int(m_campoBusca->text().size()));
    } catch (...) {
    }
}

void JanelaLista::Localizar()
{
    m_campoBusca->clear();
    m_rotuloBusca->setText(QStringLiteral("Localizar por ") + m_tituloBusca + QStringLiteral(":"));
    posicionaPainel();
    m_painelBusca->show();
    m_campoBusca->setFocus();
}

void JanelaLista::EscondeBusca()
{
    m_painelBusca->hide();
    m_grade->setFocus();
}

QString JanelaLista::textoDaLinha(int linha, const QString& coluna) const
{
    // The text the grid shows for the column (a date as dd/mm/yyyy), or the
    // raw value when the column is not in the grid.
    const int c = m_grade->modelo()->colunaDoCampo(coluna);
    if (c >= 0)
        return m_grade->modelo()->data(m_grade->modelo()->index(linha, c), Qt::DisplayRole).toString();
    return m_descricao.dataset->valor(linha, coluna).toString();
}

void JanelaLista::buscaTexto(const QString& texto)
{
    Dataset* ds = m_descricao.dataset;
    if (m_descricao.buscaSoComFoco && !m_campoBusca->hasFocus())
        return;
    if (!ds->isOpen() || ds->emEdicao())
        return;
    const QString coluna = ColunaChave(m_ordem.isEmpty() ? m_descricao.ordemPadrao : m_ordem);
    const int linha = PrimeiraComPrefixo(ds->rowCount(), [&](int i) { return textoDaLinha(i, coluna); }, texto);
    if (linha >= 0)
        ds->setLinhaAtual(linha);
}
