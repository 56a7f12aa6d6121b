#include "core/timing/Espectador.h"

#include "core/data/Database.h"
#include "core/timing/RelogioCorrida.h"

#include <exception>

Espectador::Espectador(ContextoCorrida& contexto, QObject* parent)
    : QObject(parent)
    , m_contexto(&contexto)
{
}

void Espectador::Exibe()
{
    m_paineis.decorrido = QStringLiteral("00:00");
    m_paineis.restante = QStringLiteral("00:00");
    m_paineis.voltas = QStringLiteral("00");
    m_paineis.adicionais = QStringLiteral("00");
    m_paineis.melhorVolta = QStringLiteral("00:00:00:000");
    m_paineis.rotuloMelhorVolta = QStringLiteral("Melhor volta: ");
    const Bateria b = m_contexto->bateriaOuErro();
    m_paineis.titulo = QStringLiteral("Bateria - ") + b.descricao;
    dados().invalida();
    Carregar(b);
}

void Espectador::Tick(DataHora agora)
{
    try {
        const auto b = m_contexto->bateriaParaCarregar();
        if (!b)
            return;
        m_paineis.titulo = b->descricao;
        Carregar(*b);
        // A heat without a start has no clock yet.
        if (b->iniciada()) {
            const EstadoRelogio r = RelogioEspectador(*b, agora);
            m_paineis.decorrido = r.decorrido;
            m_paineis.restante = r.restante;
            m_paineis.tempoEsgotado = r.tempoEsgotado;
        }
    } catch (const std::exception&) {
        // The display stays as it was; the next tick tries again.
    }
    Q_EMIT paineisMudaram();
}

void Espectador::Carregar(const Bateria& bateria)
{
    Database& db = m_contexto->db();
    dados().Carregar(db, bateria);
    const Classificacao& c = classificacao();
    m_paineis.voltas = TextoContador(c.atual() ? c.atual()->voltas : 0);
    const EstadoVoltasAdicionais va = dados().voltasAdicionais(db, bateria, m_contexto->voltasAdicionaisAtivas());
    m_paineis.adicionais = va.texto;
    m_paineis.provaConcluida = va.provaConcluida;
    // The fastest lap of the heat; among cars sharing it, the one lowest in
    // the standings. Without one the panel keeps what it showed.
    for (int i = c.quantidade() - 1; i >= 0; --i) {
        if (c.melhorDaBateria(i)) {
            m_paineis.rotuloMelhorVolta = QStringLiteral("Melhor volta: ") + c.linha(i).piloto;
            m_paineis.melhorVolta = FormataTempo(qint32(c.linha(i).melhorTempo));
            break;
        }
    }
    Q_EMIT paineisMudaram();
}
