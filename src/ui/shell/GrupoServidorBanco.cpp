#include "ui/shell/GrupoServidorBanco.h"

#include "core/data/Configuracao.h"
#include "core/data/IniFile.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

GrupoServidorBanco::GrupoServidorBanco(QWidget* parent)
    : QGroupBox(QStringLiteral(" Servidor PostgreSQL "), parent)
    , m_usar(new QCheckBox(QStringLiteral("Usar um servidor PostgreSQL (várias estações)"), this))
    , m_endereco(new QLineEdit(this))
    , m_porta(new QSpinBox(this))
    , m_banco(new QLineEdit(this))
    , m_usuario(new QLineEdit(this))
    , m_senha(new QLineEdit(this))
{
    m_porta->setRange(1, 65535);
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setPlaceholderText(QStringLiteral("(mantém a senha gravada)"));
    auto* f = new QFormLayout(this);
    f->addRow(m_usar);
    f->addRow(QStringLiteral("Servidor :"), m_endereco);
    f->addRow(QStringLiteral("Porta :"), m_porta);
    f->addRow(QStringLiteral("Banco :"), m_banco);
    f->addRow(QStringLiteral("Usuário :"), m_usuario);
    f->addRow(QStringLiteral("Senha :"), m_senha);
    auto habilita = [this](bool usar) {
        for (QWidget* w : {static_cast<QWidget*>(m_endereco), static_cast<QWidget*>(m_porta),
                           static_cast<QWidget*>(m_banco), static_cast<QWidget*>(m_usuario),
                           static_cast<QWidget*>(m_senha)})
            w->setEnabled(usar);
    };
    connect(m_usar, &QCheckBox::toggled, this, habilita);
    habilita(false);
}

void GrupoServidorBanco::carrega(const Configuracao& config)
{
    m_usar->setChecked(config.BancoServidor());
    m_endereco->setText(config.ServidorBanco);
    m_porta->setValue(config.PortaBanco);
    m_banco->setText(config.NomeBanco);
    m_usuario->setText(config.UsuarioBanco);
    m_senha->clear();
}

bool GrupoServidorBanco::usaServidor() const { return m_usar->isChecked(); }

void GrupoServidorBanco::aplica(Configuracao& config) const
{
    config.Banco = usaServidor() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    config.ServidorBanco = m_endereco->text().trimmed();
    config.PortaBanco = m_porta->value();
    config.NomeBanco = m_banco->text().trimmed();
    config.UsuarioBanco = m_usuario->text().trimmed();
}

void GrupoServidorBanco::gravaSenha(QString& senhaBanco, const QString& pastaPrograma) const
{
    if (m_senha->text().isEmpty())
        return;
    senhaBanco = m_senha->text();
    const QString arquivo = Configuracao::ArquivoIni(pastaPrograma);
    IniFile ini(arquivo);
    ini.writeString(QStringLiteral("Config"), QStringLiteral("SenhaBanco"), senhaBanco);
    // The file holds a password from now on: for this account's eyes only.
    if (ini.save())
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
}
