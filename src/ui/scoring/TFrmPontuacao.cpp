#include "ui/scoring/TFrmPontuacao.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/scoring/Pontuacao.h"
#include "core/shell/Sessao.h"
#include "ui/common/Grade.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/common/TeclasJanela.h"
#include "ui/scoring/TFrmCadPontuacao.h"
#include "ui/shell/Janelas.h"

#include "ui/common/BarraFerramentas.h"
#include "ui/common/Comandos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The heat current in TBaterias, 0 when there is none (or it is not saved yet).
qint64 bateriaSelecionada()
{
    const Dataset& baterias = DM().TBaterias;
    if (!baterias.isOpen() || baterias.linhaAtual() < 0 || baterias.estado() == Dataset::Estado::Inserindo)
        return 0;
    return baterias.asInt(QStringLiteral("id"));
}

} // namespace

TFrmPontuacao::TFrmPontuacao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Pontuação"));

    montaComandos();
    montaMenus();
    montaBarra();

    m_grade = new Grade(&DM().TPontuacaoBateria, this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setColunas({
        {QStringLiteral("posicao"), QStringLiteral("Posição"), 45, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("pontos"), QStringLiteral("Pontuação"), 100, Qt::AlignCenter},
    });
    m_grade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grade->adicionaComando(m_novoAcao);
    m_grade->adicionaComando(m_alterarAcao);
    m_grade->adicionaComando(m_excluirAcao);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &TFrmPontuacao::Alterar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus);
    layout->addWidget(m_barra);
    layout->addWidget(m_grade, 1);

    // Not resizable: wide enough for the tool bar.
    setFixedSize(qMax(m_barra->sizeHint().width(), 380), 420);

    // The window sees every key before its controls.
    new TeclasJanela(this, [this](QWidget*, QKeyEvent* e) { return trataTecla(e); });
}

void TFrmPontuacao::montaComandos()
{
    // One action per command, shared by its button, its menu entries and its key.
    m_comandos = new Comandos(this);
    auto comando = [this](const QString& texto, const QString& legenda, const QList<QKeySequence>& teclas,
                          auto slot) {
        QAction* a = m_comandos->novo(texto, legenda, teclas);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_novoAcao = comando(QStringLiteral("Novo"), QStringLiteral("      Novo [F1]      "), {Qt::Key_F1},
                         &TFrmPontuacao::Novo);
    m_alterarAcao =
        comando(QStringLiteral("Alterar"), QStringLiteral("Alterar [F2]"), {Qt::Key_F2}, &TFrmPontuacao::Alterar);
    // F3 is named by "Excluir [F3]" but has never deleted: the command has no key.
    m_excluirAcao = comando(QStringLiteral("Excluir"), QStringLiteral("Excluir [F3]"), {}, &TFrmPontuacao::Excluir);
    m_sairAcao = comando(QStringLiteral("Sair"), QStringLiteral("Sair [ESC]"), {Qt::Key_Escape}, &TFrmPontuacao::Sair);
}

void TFrmPontuacao::montaMenus()
{
    m_menus = new QMenuBar(this);
    m_menuCadastro = m_menus->addMenu(QStringLiteral("Cadastro"));
    // "Novo" of this menu has never been connected to anything; the tool
    // button, F1 and the grid's menu add a row.
    m_menuCadastro->addAction(QStringLiteral("Novo"));
    m_menuCadastro->addAction(m_alterarAcao);
    m_menuCadastro->addAction(m_excluirAcao);
    m_menuCadastro->addSeparator();
    m_menuCadastro->addAction(m_sairAcao);
}

void TFrmPontuacao::montaBarra()
{
    m_barra = NovaBarraFerramentas(this);
    AdicionaBotao(m_barra, m_novoAcao, QStyle::SP_FileIcon);
    AdicionaBotao(m_barra, m_alterarAcao, QStyle::SP_FileDialogDetailedView);
    AdicionaBotao(m_barra, m_excluirAcao, QStyle::SP_TrashIcon);

    // "Padrão" opens the menu of standard tables just below itself.
    m_menuPadrao = new QMenu(this);
    const auto& tabelas = Pontuacao::TabelasPadrao();
    for (int i = 0; i < tabelas.size(); ++i)
        m_menuPadrao->addAction(tabelas.at(i).nome, this, [this, i] { AdotaPadrao(i); });
    m_padraoButton = new QToolButton(m_barra);
    m_padraoButton->setText(QStringLiteral("Padrão"));
    m_padraoButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_padraoButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_padraoButton->setMenu(m_menuPadrao);
    m_padraoButton->setPopupMode(QToolButton::InstantPopup);
    m_padraoButton->setAutoRaise(true);
    m_padraoButton->setFocusPolicy(Qt::NoFocus);
    m_barra->addWidget(m_padraoButton);

    AdicionaBotao(m_barra, m_sairAcao, QStyle::SP_DialogCloseButton);
}

bool TFrmPontuacao::trataTecla(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    return m_comandos->dispara(e->key());
}

void TFrmPontuacao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    Protegido([&] { FormShow(); });
    m_grade->setFocus();
}

void TFrmPontuacao::FormShow()
{
    m_idBateria = bateriaSelecionada();
    Pontuacao::AbreDaBateria(DM().TPontuacaoBateria, m_idBateria);
}

void TFrmPontuacao::done(int resultado)
{
    Dataset& ds = DM().TPontuacaoBateria;
    if (ds.emEdicao())
        ds.cancel();
    QDialog::done(resultado);
}

QDialog* TFrmPontuacao::janelaEdicao() const
{
    return Janelas::obtem<TFrmCadPontuacao>();
}

void TFrmPontuacao::Novo()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        Dataset& ds = DM().TPontuacaoBateria;
        QDialog* edicao = janelaEdicao();
        if (!edicao || m_idBateria <= 0 || !ds.isOpen())
            return;
        const int posicao = Pontuacao::PosicaoProposta(DM().db, m_idBateria);
        ds.append();
        ds.setField(QStringLiteral("posicao"), posicao);
        ds.setField(QStringLiteral("idbateria"), m_idBateria);
        // A saved row takes its place in position order.
        if (Modal::exibe(edicao) == QDialog::Accepted)
            ds.requery();
    });
}

void TFrmPontuacao::Alterar()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        Dataset& ds = DM().TPontuacaoBateria;
        QDialog* edicao = janelaEdicao();
        if (!edicao || !ds.isOpen() || ds.isEmpty())
            return;
        ds.edit();
        if (Modal::exibe(edicao) == QDialog::Accepted)
            ds.requery();
    });
}

void TFrmPontuacao::Excluir()
{
    Protegido([&] {
        Dataset& ds = DM().TPontuacaoBateria;
        if (!ds.isOpen() || ds.isEmpty())
            return;
        if (!Mensagens::confirma(QStringLiteral("Confirma a exclusão da pontuação selecionada?")))
            return;
        ds.remove();
    });
}

void TFrmPontuacao::AdotaPadrao(int indice)
{
    const auto& tabelas = Pontuacao::TabelasPadrao();
    if (indice < 0 || indice >= tabelas.size() || m_idBateria <= 0)
        return;
    Protegido([&] {
        if (!Pontuacao::AdotaPadrao(DM().db, m_idBateria, tabelas.at(indice)))
            return;
        Pontuacao::AbreDaBateria(DM().TPontuacaoBateria, m_idBateria);
    });
}
