#include "ui/shell/TFrmUsuarios.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/shell/Sessao.h"
#include "core/shell/Usuarios.h"
#include "ui/common/BarraFerramentas.h"
#include "ui/common/Comandos.h"
#include "ui/common/Grade.h"
#include "ui/common/Protegido.h"
#include "ui/shell/Imagens.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TFrmCadUsu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

TFrmUsuarios::TFrmUsuarios(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_grade(new Grade(&DM().QUsuarios, this))
{
    setWindowTitle(QStringLiteral("Usuarios"));
    resize(480, 360);

    // One action per command, shared by its button, its menu entry and its keys.
    m_comandos = new Comandos(this);
    m_novoAction = m_comandos->novo(QStringLiteral("Novo"), QStringLiteral("          Novo [F1]         "),
                                    {Qt::Key_F1});
    m_novoAction->setToolTip(QStringLiteral("Cadastrar \nnovo usuário"));
    m_alterarAction = m_comandos->novo(QStringLiteral("Alterar"), QStringLiteral("Alterar [F2]"), {Qt::Key_F2});
    m_alterarAction->setToolTip(QStringLiteral("Alterar\nusuário"));
    m_excluirAction =
        m_comandos->novo(QStringLiteral("Excluir"), QStringLiteral("Excluir [F3]"), {Qt::Key_F3, Qt::Key_Delete});
    m_excluirAction->setToolTip(QStringLiteral("Excluir\nusuário"));
    // Esc closes the window as in every dialog (QDialog's own key).
    QAction* sair = m_comandos->novo(QStringLiteral("Sair"), QStringLiteral("Sair [ESC]"));
    connect(m_novoAction, &QAction::triggered, this, &TFrmUsuarios::NovoClick);
    connect(m_alterarAction, &QAction::triggered, this, &TFrmUsuarios::AlterarClick);
    connect(m_excluirAction, &QAction::triggered, this, &TFrmUsuarios::ExcluirClick);
    connect(sair, &QAction::triggered, this, &QDialog::reject);

    auto* barra = new QToolBar(this);
    barra->setIconSize(QSize(32, 32));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    AdicionaBotao(barra, m_novoAction, Imagens::IconeBarra(QStringLiteral("+"), QColor(0, 130, 70)));
    AdicionaBotao(barra, m_alterarAction, Imagens::IconeBarra(QStringLiteral("A"), QColor(30, 90, 170)));
    AdicionaBotao(barra, m_excluirAction, Imagens::IconeBarra(QStringLiteral("-"), QColor(190, 30, 30)));
    AdicionaBotao(barra, sair, Imagens::IconeBarra(QStringLiteral("X"), QColor(90, 90, 90)));

    auto* menus = new QMenuBar(this);
    QMenu* cadastro = menus->addMenu(QStringLiteral("Cadastro"));
    cadastro->addAction(m_novoAction);
    cadastro->addAction(m_alterarAction);
    cadastro->addAction(m_excluirAction);
    cadastro->addSeparator();
    cadastro->addAction(sair);

    // Columns titled by their column names; the level by its caption.
    m_grade->setColunas({
        {QStringLiteral("nome"), QStringLiteral("nome"), 200},
        {QStringLiteral("nivel"), QStringLiteral("nivel"), 160, Qt::AlignLeft | Qt::AlignVCenter,
         [](const Dataset& ds, int linha) { return Usuarios::TextoNivelLista(ds.valor(linha, QStringLiteral("nivel"))); }},
    });
    m_grade->installEventFilter(this);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { AlterarClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(m_grade, 1);
}

void TFrmUsuarios::abreUsuarios()
{
    Dataset& usuarios = DM().QUsuarios;
    if (!usuarios.isOpen())
        Usuarios::AbreLista(usuarios);
}

void TFrmUsuarios::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Protegido([] {
        Dataset& usuarios = DM().QUsuarios;
        Usuarios::DefineLista(usuarios);
        usuarios.requery();
    });
    QApplication::restoreOverrideCursor();
    m_grade->setFocus();
}

void TFrmUsuarios::NovoClick()
{
    if (!Sessao::Exige(Sessao::LeituraEGravacao))
        return;
    auto* cadastro = Janelas::obtem<TFrmCadUsu>();
    if (!cadastro)
        return;
    Protegido([cadastro] {
        abreUsuarios();
        cadastro->Nome()->clear();
        DM().QUsuarios.append();
        cadastro->exec();
    });
}

void TFrmUsuarios::AlterarClick()
{
    if (!Sessao::Exige(Sessao::LeituraEGravacao))
        return;
    auto* cadastro = Janelas::obtem<TFrmCadUsu>();
    if (!cadastro)
        return;
    Protegido([cadastro] {
        abreUsuarios();
        Dataset& usuarios = DM().QUsuarios;
        if (usuarios.isEmpty()) {
            Mensagens::informacao(QStringLiteral("Não existem usuários a serem alterados!"));
            return;
        }
        cadastro->Nome()->setText(usuarios.asString(QStringLiteral("nome")));
        cadastro->Senha()->clear();
        cadastro->Senha2()->clear();
        cadastro->DefineNivel(int(usuarios.asInt(QStringLiteral("nivel"))));
        usuarios.edit();
        cadastro->exec();
    });
}

void TFrmUsuarios::ExcluirClick()
{
    if (!Sessao::Exige(Sessao::LeituraEGravacao))
        return;
    Protegido([] {
        abreUsuarios();
        Dataset& usuarios = DM().QUsuarios;
        if (usuarios.isEmpty()) {
            Mensagens::informacao(QStringLiteral("Não existem usuários a serem excluídos!"));
            return;
        }
        if (Mensagens::confirma(QStringLiteral("Confirma a exclusão do registro selecionado?")))
            usuarios.remove();
    });
}

void TFrmUsuarios::keyPressEvent(QKeyEvent* e)
{
    // The commands' keys, with or without Ctrl, Alt or Shift.
    if (!m_comandos->dispara(e->key()))
        QDialog::keyPressEvent(e);
}

bool TFrmUsuarios::eventFilter(QObject* obj, QEvent* e)
{
    // The grid would take F2 and Delete for itself; the window sees them first.
    if (obj == m_grade && e->type() == QEvent::KeyPress && m_comandos->dispara(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(obj, e);
}

void TFrmUsuarios::done(int r)
{
    QDialog::done(r);
    if (auto* principal = Janelas::obtem<TForm1>())
        principal->RecarregaUsuarios();
}
