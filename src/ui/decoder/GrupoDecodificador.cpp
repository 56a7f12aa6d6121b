#include "ui/decoder/GrupoDecodificador.h"

#include "core/decoder/Conexao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using Decodificador::Conexao;

GrupoDecodificador::GrupoDecodificador(QWidget* parent)
    : QGroupBox(QStringLiteral(" Decodificador "), parent)
    , m_ativoCheck(new QCheckBox(QStringLiteral("Receber as passagens do decodificador de transponders"), this))
    , m_enderecoEdit(new QLineEdit(this))
    , m_portaSpin(new QSpinBox(this))
    , m_testarButton(new QPushButton(QStringLiteral("Testar"), this))
    , m_resultadoLabel(new QLabel(this))
    , m_limite(new QTimer(this))
{
    setObjectName(QStringLiteral("grupoDecodificador"));
    m_ativoCheck->setObjectName(QStringLiteral("decodificadorCheck"));
    m_enderecoEdit->setObjectName(QStringLiteral("decodificadorEnderecoEdit"));
    m_enderecoEdit->setMaxLength(253);
    m_portaSpin->setObjectName(QStringLiteral("decodificadorPortaSpin"));
    m_portaSpin->setRange(1, 65535);
    m_testarButton->setObjectName(QStringLiteral("testarDecodificadorButton"));
    m_resultadoLabel->setObjectName(QStringLiteral("decodificadorResultadoLabel"));
    m_resultadoLabel->setWordWrap(true);

    auto* l = new QGridLayout(this);
    l->addWidget(m_ativoCheck, 0, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("Endereço :"), this), 1, 0);
    l->addWidget(m_enderecoEdit, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Porta :"), this), 1, 2);
    l->addWidget(m_portaSpin, 1, 3);
    l->addWidget(m_testarButton, 2, 0);
    l->addWidget(m_resultadoLabel, 2, 1, 1, 3);
    l->setColumnStretch(1, 1);

    m_limite->setSingleShot(true);
    connect(m_limite, &QTimer::timeout, this, [this] {
        terminaTeste(m_versao.isEmpty()
                         ? QStringLiteral("Sem resposta do decodificador em %1.").arg(lida().endereco)
                         : QStringLiteral("Conectado. Versão: %1").arg(m_versao));
    });
    connect(m_testarButton, &QPushButton::clicked, this, &GrupoDecodificador::Testar);
}

GrupoDecodificador::~GrupoDecodificador() = default;

void GrupoDecodificador::carrega(const Decodificador::Config& config)
{
    m_ativoCheck->setChecked(config.ativo);
    m_enderecoEdit->setText(config.endereco);
    m_portaSpin->setValue(config.porta);
    m_resultadoLabel->clear();
}

Decodificador::Config GrupoDecodificador::lida() const
{
    Decodificador::Config c;
    c.ativo = m_ativoCheck->isChecked();
    c.endereco = m_enderecoEdit->text().trimmed();
    c.porta = quint16(m_portaSpin->value());
    return c;
}

QString GrupoDecodificador::textoTeste() const
{
    return m_resultadoLabel->text();
}

void GrupoDecodificador::Testar()
{
    const Decodificador::Config c = lida();
    if (c.endereco.isEmpty()) {
        m_resultadoLabel->setText(QStringLiteral("Informe o endereço do decodificador!"));
        m_enderecoEdit->setFocus();
        return;
    }
    // The test runs beside the program's own connection and never waits:
    // the window stays usable while the network answers.
    m_teste = std::make_unique<Conexao>();
    m_teste->setEsperaInicial(60000); // one attempt: the test does not reconnect
    m_versao.clear();
    m_testarButton->setEnabled(false);
    m_resultadoLabel->setText(QStringLiteral("Conectando a %1:%2...").arg(c.endereco).arg(c.porta));
    const QString endereco = QStringLiteral("%1:%2").arg(c.endereco).arg(c.porta);
    connect(m_teste.get(), &Conexao::estadoMudou, this, [this, endereco](Conexao::Estado e) {
        if (e == Conexao::Estado::Esperando)
            terminaTeste(QStringLiteral("Não foi possível conectar ao decodificador em %1.").arg(endereco));
    });
    connect(m_teste.get(), &Conexao::versaoRecebida, this, [this](const QString& v) {
        m_versao = v;
        m_resultadoLabel->setText(QStringLiteral("Conectado. Versão: %1").arg(v));
    });
    connect(m_teste.get(), &Conexao::statusRecebido, this, [this](quint16 ruido) {
        terminaTeste(QStringLiteral("Conectado. Versão: %1. Ruído: %2")
                         .arg(m_versao.isEmpty() ? QStringLiteral("-") : m_versao)
                         .arg(ruido));
    });
    m_limite->start(5000);
    m_teste->liga(c.endereco, c.porta);
}

void GrupoDecodificador::terminaTeste(const QString& texto)
{
    m_limite->stop();
    m_resultadoLabel->setText(texto);
    m_testarButton->setEnabled(true);
    if (m_teste) {
        m_teste->disconnect(this);
        m_teste->desliga();
        m_teste.release()->deleteLater();
    }
}
