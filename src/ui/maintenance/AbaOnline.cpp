#include "ui/maintenance/AbaOnline.h"

#include "core/common/Programa.h"
#include "core/maintenance/Online.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* senha(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setEchoMode(QLineEdit::Password);
    e->setPlaceholderText(QStringLiteral("(inalterada)"));
    return e;
}

} // namespace

AbaOnline::AbaOnline(QWidget* parent)
    : QWidget(parent)
    , m_servidorFtp(new QLineEdit(this))
    , m_usuarioFtp(new QLineEdit(this))
    , m_senhaFtp(senha(this))
    , m_driver(new QComboBox(this))
    , m_servidorVersoes(new QLineEdit(this))
    , m_bancoVersoes(new QLineEdit(this))
    , m_usuarioVersoes(new QLineEdit(this))
    , m_senhaVersoes(senha(this))
    , m_chave(new QLineEdit(this))
{
    m_servidorFtp->setPlaceholderText(QStringLiteral("ftp.exemplo.com.br:21"));
    m_driver->addItem(QStringLiteral("PostgreSQL"), QStringLiteral("QPSQL"));
    m_driver->addItem(QStringLiteral("SQL Server (ODBC/FreeTDS)"), QStringLiteral("QODBC"));
    m_servidorVersoes->setPlaceholderText(QStringLiteral("versoes.exemplo.com.br:5432"));

    auto* ftp = new QGroupBox(QStringLiteral("Servidor FTP (suporte e atualizações)"), this);
    auto* lf = new QFormLayout(ftp);
    lf->addRow(QStringLiteral("Endereço:"), m_servidorFtp);
    lf->addRow(QStringLiteral("Conta:"), m_usuarioFtp);
    lf->addRow(QStringLiteral("Senha:"), m_senhaFtp);

    auto* versoes = new QGroupBox(QStringLiteral("Banco de versões"), this);
    auto* lv = new QFormLayout(versoes);
    lv->addRow(QStringLiteral("Tipo:"), m_driver);
    lv->addRow(QStringLiteral("Endereço:"), m_servidorVersoes);
    lv->addRow(QStringLiteral("Banco:"), m_bancoVersoes);
    lv->addRow(QStringLiteral("Conta:"), m_usuarioVersoes);
    lv->addRow(QStringLiteral("Senha:"), m_senhaVersoes);
    lv->addRow(QStringLiteral("Chave pública:"), m_chave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ftp);
    layout->addWidget(versoes);
    layout->addStretch();
}

void AbaOnline::Carrega()
{
    const Online::Enderecos e = Online::Enderecos::Ler(PastaPrograma());
    m_servidorFtp->setText(e.ftp.servidor);
    m_usuarioFtp->setText(e.ftp.usuario);
    m_senhaFtp->clear();
    const int i = m_driver->findData(e.driverVersoes.trimmed().toUpper());
    m_driver->setCurrentIndex(i < 0 ? 0 : i);
    m_servidorVersoes->setText(e.servidorVersoes);
    m_bancoVersoes->setText(e.bancoVersoes);
    m_usuarioVersoes->setText(e.usuarioVersoes);
    m_senhaVersoes->clear();
    m_chave->setText(e.chavePublica);
}

bool AbaOnline::Grava(QString* erro) const
{
    Online::Enderecos e = Online::Enderecos::Ler(PastaPrograma());
    e.ftp.servidor = m_servidorFtp->text().trimmed();
    e.ftp.usuario = m_usuarioFtp->text().trimmed();
    if (!m_senhaFtp->text().isEmpty())
        e.ftp.senha = m_senhaFtp->text();
    e.driverVersoes = m_driver->currentData().toString();
    e.servidorVersoes = m_servidorVersoes->text().trimmed();
    e.bancoVersoes = m_bancoVersoes->text().trimmed();
    e.usuarioVersoes = m_usuarioVersoes->text().trimmed();
    if (!m_senhaVersoes->text().isEmpty())
        e.senhaVersoes = m_senhaVersoes->text();
    e.chavePublica = m_chave->text().trimmed();
    return e.Gravar(PastaPrograma(), erro);
}
