#include "ui/decoder/LuzDecodificador.h"

#include "core/common/Formatos.h"
#include "core/decoder/Servico.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>

using Decodificador::Conexao;
using Decodificador::Servico;

LuzDecodificador::LuzDecodificador(QWidget* parent)
    : QWidget(parent)
    , m_ponto(new QLabel(this))
    , m_texto(new QLabel(this))
{
    setObjectName(QStringLiteral("luzDecodificador"));
    m_ponto->setFixedSize(12, 12);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 0, 4, 0);
    l->addWidget(m_ponto);
    l->addWidget(m_texto);
    hide();
}

void LuzDecodificador::acompanha(Servico* servico)
{
    if (m_servico == servico)
        return;
    if (m_servico) {
        m_servico->disconnect(this);
        m_servico->conexao().disconnect(this);
    }
    m_servico = servico;
    if (m_servico) {
        connect(&m_servico->conexao(), &Conexao::estadoMudou, this, &LuzDecodificador::atualiza);
        connect(&m_servico->conexao(), &Conexao::statusRecebido, this, &LuzDecodificador::atualiza);
        connect(m_servico, &Servico::passagemGravada, this, &LuzDecodificador::atualiza);
        connect(m_servico, &Servico::falhou, this, &LuzDecodificador::atualiza);
        connect(m_servico, &QObject::destroyed, this, [this] {
            m_servico = nullptr;
            atualiza();
        });
    }
    atualiza();
}

QString LuzDecodificador::texto() const
{
    return m_texto->text();
}

void LuzDecodificador::atualiza()
{
    if (!m_servico || m_servico->conexao().estado() == Conexao::Estado::Desligada) {
        hide();
        return;
    }
    const Conexao& c = m_servico->conexao();
    QString t;
    if (c.estado() == Conexao::Estado::Conectada) {
        m_cor = QStringLiteral("verde");
        t = QStringLiteral("Decodificador conectado");
        if (m_servico->ultimaPassagem() > 0)
            t += QStringLiteral(" | última passagem ") + DeDataHora(m_servico->ultimaPassagem()).toString(QStringLiteral("HH:mm:ss"));
        if (c.ruido())
            t += QStringLiteral(" | ruído %1").arg(*c.ruido());
    } else {
        m_cor = QStringLiteral("amarelo");
        t = QStringLiteral("Reconectando ao decodificador %1...").arg(c.endereco());
    }
    if (!m_servico->ultimaFalha().isEmpty()) {
        m_cor = QStringLiteral("vermelho");
        t += QStringLiteral(" | falha ao gravar: ") + m_servico->ultimaFalha();
    }
    static const QHash<QString, QString> cores = {{QStringLiteral("verde"), QStringLiteral("#00c000")},
                                                  {QStringLiteral("amarelo"), QStringLiteral("#e0b000")},
                                                  {QStringLiteral("vermelho"), QStringLiteral("#e00000")}};
    m_ponto->setStyleSheet(QStringLiteral("background:%1; border-radius:6px;").arg(cores.value(m_cor)));
    m_texto->setText(t);
    show();
}
