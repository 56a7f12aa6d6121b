#include "ui/shell/TFrmCadUsu.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/shell/Senhas.h"
#include "core/shell/Sessao.h"
#include "core/shell/Usuarios.h"
#include "ui/common/Navegacao.h"
#include "ui/common/Protegido.h"
#include "ui/shell/CampoSenha.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/TForm1.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFrmCadUsu::TFrmCadUsu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_nomeEdit(new QLineEdit(this))
    , m_senhaEdit(new QLineEdit(this))
    , m_senha2Edit(new QLineEdit(this))
    , m_opt1(new QRadioButton(Sessao::TextoNivel(Sessao::SomenteLeitura), this))
    , m_opt2(new QRadioButton(Sessao::TextoNivel(Sessao::LeituraEGravacao), this))
    , m_opt3(new QRadioButton(Sessao::TextoNivel(Sessao::AcessoTotal), this))
    , m_confirmaButton(new QPushButton(QStringLiteral("Confirma"), this))
    , m_cancelaButton(new QPushButton(QStringLiteral("Cancela"), this))
{
    setWindowTitle(QStringLiteral("Cadastra usuário"));
    m_nomeEdit->setObjectName(QStringLiteral("Nome"));
    m_senhaEdit->setObjectName(QStringLiteral("Senha"));
    m_senha2Edit->setObjectName(QStringLiteral("Senha2"));
    m_nomeEdit->setMaxLength(20);
    // A password with an apostrophe could never be typed at sign-in, where
    // the apostrophe is swallowed; it is swallowed here as well.
    ConfiguraCampoSenha(m_senhaEdit, Senhas::TamanhoMaximo);
    ConfiguraCampoSenha(m_senha2Edit, Senhas::TamanhoMaximo);
    m_opt2->setChecked(true);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome :"), m_nomeEdit);
    campos->addRow(QStringLiteral("Senha :"), m_senhaEdit);
    campos->addRow(QStringLiteral("Confirmação da senha :"), m_senha2Edit);

    auto* nivel = new QGroupBox(QStringLiteral("Nível de acesso : "), this);
    auto* ln = new QVBoxLayout(nivel);
    for (QRadioButton* o : {m_opt1, m_opt2, m_opt3}) {
        ln->addWidget(o);
        o->installEventFilter(this);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_confirmaButton);
    botoes->addWidget(m_cancelaButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(nivel);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    new NavegacaoCampos(this);
    connect(m_confirmaButton, &QPushButton::clicked, this, &TFrmCadUsu::ConfirmaClick);
    connect(m_cancelaButton, &QPushButton::clicked, this, &QDialog::reject);

    Protegido([] {
        Dataset& usuarios = DM().QUsuarios;
        if (!usuarios.isOpen())
            Usuarios::AbreLista(usuarios);
    });
}

void TFrmCadUsu::DefineNivel(int nivel)
{
    (nivel == Sessao::SomenteLeitura ? m_opt1 : nivel == Sessao::LeituraEGravacao ? m_opt2 : m_opt3)
        ->setChecked(true);
}

int TFrmCadUsu::NivelEscolhido() const
{
    if (m_opt1->isChecked())
        return Sessao::SomenteLeitura;
    if (m_opt2->isChecked())
        return Sessao::LeituraEGravacao;
    return Sessao::AcessoTotal;
}

void TFrmCadUsu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_senhaEdit->clear();
    m_senha2Edit->clear();
    m_nomeEdit->setFocus();
}

bool TFrmCadUsu::eventFilter(QObject* obj, QEvent* e)
{
    // Enter on a level option moves on, like in the fields.
    if (e->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(obj)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TFrmCadUsu::ConfirmaClick()
{
    Protegido([this] {
        Dataset& usuarios = DM().QUsuarios;
        const QVariant id = usuarios.estado() == Dataset::Estado::Editando ? usuarios.field(QStringLiteral("id"))
                                                                           : QVariant();
        const auto falha = Usuarios::VerificaCadastro(DM().db, m_nomeEdit->text(), m_senhaEdit->text(),
                                                      m_senha2Edit->text(), id);
        switch (falha) {
        case Usuarios::Falha::Nenhuma:
            break;
        case Usuarios::Falha::NomeVazio:
            Mensagens::informacao(Usuarios::Mensagem(falha));
            m_nomeEdit->setFocus();
            return;
        case Usuarios::Falha::SenhaVazia:
        case Usuarios::Falha::SenhasDiferentes:
            Mensagens::informacao(Usuarios::Mensagem(falha));
            m_senhaEdit->setFocus();
            return;
        case Usuarios::Falha::Duplicado:
            m_nomeEdit->setFocus();
            Mensagens::informacao(Usuarios::Mensagem(falha));
            return;
        }

        const QString nome = m_nomeEdit->text().trimmed();
        const int nivel = NivelEscolhido();
        usuarios.setField(QStringLiteral("nome"), nome);
        usuarios.setField(QStringLiteral("senha"), Senhas::Gera(m_senhaEdit->text().trimmed()));
        usuarios.setField(QStringLiteral("nivel"), nivel);
        usuarios.post();

        // The signed-in user's own row: new name and level at once.
        if (Usuarios::AplicaNaSessao(usuarios.asInt(QStringLiteral("id")), nome, nivel))
            if (auto* principal = Janelas::obtem<TForm1>())
                principal->UsuarioRenomeado();
        accept();
    });
}

void TFrmCadUsu::done(int r)
{
    // Closing drops whatever was not saved.
    if (DM().QUsuarios.emEdicao())
        DM().QUsuarios.cancel();
    QDialog::done(r);
}
