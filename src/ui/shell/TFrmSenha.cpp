#include "ui/shell/TFrmSenha.h"

#include "core/common/Mensagens.h"
#include "core/data/Plataforma.h"
#include "core/data/TDM.h"
#include "core/shell/Finalizacao.h"
#include "core/shell/Sessao.h"
#include "core/shell/Teclado.h"
#include "ui/common/Navegacao.h"
#include "ui/common/Protegido.h"
#include "ui/shell/CampoSenha.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/TForm1.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

TFrmSenha::TFrmSenha(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_nomeEdit(new QLineEdit(this))
    , m_senhaEdit(new QLineEdit(this))
    , m_dataEdit(new QDateEdit(this))
    , m_confirmaButton(new QPushButton(QStringLiteral("Confirma"), this))
    , m_cancelaButton(new QPushButton(QStringLiteral("Cancela"), this))
{
    setWindowTitle(QStringLiteral("Autenticação"));

    // White header with the icon and the title.
    auto* cabecalho = new QFrame(this);
    cabecalho->setAutoFillBackground(true);
    QPalette branco = cabecalho->palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    cabecalho->setPalette(branco);
    auto* icone = new QLabel(cabecalho);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* titulo = new QLabel(QStringLiteral("Logon do sistema"), cabecalho);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    titulo->setFont(negrito);
    auto* lc = new QHBoxLayout(cabecalho);
    lc->addWidget(icone);
    lc->addWidget(titulo, 1);

    m_nomeEdit->setReadOnly(true);
    m_nomeEdit->setMaxLength(20);
    ConfiguraCampoSenha(m_senhaEdit, 20);
    m_senhaEdit->installEventFilter(this);
    m_dataEdit->setCalendarPopup(true);
    m_dataEdit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    auto* usuario = new QGroupBox(QStringLiteral(" Usuário: "), this);
    auto* lu = new QFormLayout(usuario);
    lu->addRow(QStringLiteral("Nome:"), m_nomeEdit);
    lu->addRow(QStringLiteral("Senha :"), m_senhaEdit);

    auto* data = new QGroupBox(QStringLiteral(" Confirmação de data: "), this);
    auto* ld = new QFormLayout(data);
    ld->addRow(QStringLiteral("Data atual:"), m_dataEdit);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_confirmaButton);
    botoes->addWidget(m_cancelaButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(usuario);
    layout->addWidget(data);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_nomeEdit, m_senhaEdit);
    setTabOrder(m_senhaEdit, m_dataEdit);
    setTabOrder(m_dataEdit, m_confirmaButton);
    setTabOrder(m_confirmaButton, m_cancelaButton);

    // Enter moves from field to field; on the buttons it presses them.
    new NavegacaoCampos(this);
    connect(m_confirmaButton, &QPushButton::clicked, this, &TFrmSenha::ConfirmaClick);
    connect(m_cancelaButton, &QPushButton::clicked, this, &TFrmSenha::CancelaClick);

    // Changing the date sets the computer's date at once, keeping the time of
    // day; where the program may not change the clock nothing happens.
    connect(m_dataEdit, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_definindoData)
            Plataforma::AjustaDataLocal(d);
    });
}

QString TFrmSenha::TextoCapsLock() { return QStringLiteral("ATENÇÃO: CAPS LOOK está ligado..."); }

void TFrmSenha::Prepara(const QString& nome)
{
    setWindowTitle(QStringLiteral("Autenticação"));
    m_nomeEdit->setText(nome);
    m_nomeEdit->setEnabled(true);
    m_senhaEdit->setEnabled(true);
    m_dataEdit->setEnabled(true);
}

void TFrmSenha::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_login.reinicia();
    m_definindoData = true;
    m_dataEdit->setDate(QDate::currentDate());
    m_definindoData = false;
    m_senhaEdit->setFocus();
    m_senhaEdit->clear();
    setToolTip(QString());
    if (Teclado::CapsLockLigado())
        avisaCapsLock();
}

void TFrmSenha::avisaCapsLock()
{
    if (toolTip() == TextoCapsLock())
        return;
    setToolTip(TextoCapsLock());
    // Shown at once under the password, after the window is on screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            QToolTip::showText(m_senhaEdit->mapToGlobal(QPoint(0, m_senhaEdit->height())), toolTip(), this, {},
                               100000);
    });
}

bool TFrmSenha::eventFilter(QObject* obj, QEvent* e)
{
    // A letter typed in upper case without Shift (or lower case with it)
    // shows that Caps Lock is on, also where the system cannot be asked.
    if (obj == m_senhaEdit && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).isLetter() && t.at(0).isUpper() != t.at(0).isLower()) {
            const bool shift = k->modifiers() & Qt::ShiftModifier;
            if (t.at(0).isUpper() != shift)
                avisaCapsLock();
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TFrmSenha::ConfirmaClick()
{
    using R = Usuarios::Login::Resultado;
    Protegido([this] {
        Usuarios::Acesso acesso;
        const QString nome = m_nomeEdit->text();
        const R r = m_login.confirma(DM().db, nome, m_senhaEdit->text(), &acesso);
        switch (r) {
        case R::NomeVazio:
            Mensagens::informacao(Usuarios::Login::mensagem(r));
            m_nomeEdit->setFocus();
            return;
        case R::SenhaVazia:
        case R::SenhaInvalida:
            Mensagens::informacao(Usuarios::Login::mensagem(r));
            m_senhaEdit->setFocus();
            return;
        case R::Entrou:
            Sessao::Entra(nome, acesso.nivel, Plataforma::NomeTerminal(), acesso.id);
            hide();
            if (auto* principal = Janelas::obtem<TForm1>())
                principal->UsuarioEntrou();
            accept();
            return;
        case R::Bloqueado:
            Mensagens::erro(Usuarios::Login::mensagem(r));
            DM().db.fecha();
            reject();
            Finalizacao::Finaliza();
            return;
        }
    });
}

void TFrmSenha::CancelaClick() { reject(); }
