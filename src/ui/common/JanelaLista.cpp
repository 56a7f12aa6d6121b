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
#include "ui/common/Comandos.h"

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

    // One action per command, shared by its button, its menu entries and its key.
    m_comandos = new Comandos(this);
    auto comando = [this](const QString& texto, const QString& legenda, int tecla, auto slot) {
        QAction* a = m_comandos->novo(texto, legenda, {QKeySequence(tecla)});
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* novo = comando(QStringLiteral("Novo"), QStringLiteral("Novo [F1]"), Qt::Key_F1, &JanelaLista::Novo);
    QAction* alterar =
        comando(QStringLiteral("Alterar"), QStringLiteral("Alterar [F2]"), Qt::Key_F2, &JanelaLista::Alterar);
    QAction* excluir =
        comando(QStringLiteral("Excluir"), QStringLiteral("Excluir [F3]"), Qt::Key_F3, &JanelaLista::Excluir);
    QAction* localizar = m_descricao.localizar ? comando(QStringLiteral("Localizar"), QStringLiteral("Localizar [F4]"),
                                                         Qt::Key_F4, &JanelaLista::Localizar)
                                               : nullptr;
    QAction* sair = comando(QStringLiteral("Sair"), QStringLiteral("Sair [ESC]"), Qt::Key_Escape, &JanelaLista::Sair);

    m_menus = new QMenuBar(this);
    m_menuCadastro = m_menus->addMenu(QStringLiteral("Cadastro"));
    m_menuCadastro->addAction(novo);
    m_menuCadastro->addAction(alterar);
    m_menuCadastro->addAction(excluir);
    m_menuCadastro->addSeparator();
    m_menuCadastro->addAction(sair);

    m_barra = NovaBarraFerramentas(this);
    AdicionaBotao(m_barra, novo, QStyle::SP_FileIcon);
    AdicionaBotao(m_barra, alterar, QStyle::SP_FileDialogDetailedView);
    AdicionaBotao(m_barra, excluir, QStyle::SP_TrashIcon);
    if (localizar)
        AdicionaBotao(m_barra, localizar, QStyle::SP_FileDialogContentsView);
    AdicionaBotao(m_barra, sair, QStyle::SP_DialogCloseButton);

    m_grade = new Grade(m_descricao.dataset, this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setColunas(m_descricao.colunas);
    m_grade->horizontalHeader()->setSectionsClickable(true);
    m_grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grade->adicionaComando(novo);
    m_grade->adicionaComando(alterar);
    m_grade->adicionaComando(excluir);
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
    // Esc first closes the search panel; then it is the key of "Sair".
    if (e->key() == Qt::Key_Escape && m_painelBusca->isVisible()) {
        EscondeBusca();
        return true;
    }
    return m_comandos->dispara(e->key());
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
