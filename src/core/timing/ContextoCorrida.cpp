/*
 * Implements the heat context by keeping the heat's id and passing every read and load to
 * DadosCorrida with the shared database, so that a missing heat becomes a DbError. A passing is
 * recorded in this order: judge the situation, refuse a finished car, write through
 * DadosCorrida::Lanca or GravaPassagem, emit passagemGravada, reload, then apply the after-passing
 * rule.
 */
#include "core/timing/ContextoCorrida.h"

#include "core/data/Database.h"
#include "core/timing/RelogioCorrida.h"

ContextoCorrida::ContextoCorrida(Database& db, qint64 bateria, QObject* parent)
    : QObject(parent)
    , m_db(&db)
    , m_bateria(bateria)
{
}

void ContextoCorrida::setBateria(qint64 id)
{
    // Only a real change of heat counts: setting the same id keeps the loaded data and its
    // incremental reads.
    if (id == m_bateria)
        return;
    m_bateria = id;
    m_dados.invalida();
}

std::optional<Bateria> ContextoCorrida::bateria() const
{
    return LeBateria(*m_db, m_bateria);
}

Bateria ContextoCorrida::bateriaOuErro() const
{
    const auto b = bateria();
    if (!b)
        throw DbError(QStringLiteral("Nenhuma bateria selecionada."));
    return *b;
}

std::optional<Bateria> ContextoCorrida::bateriaParaCarregar()
{
    // An id of 0 or below means no heat, so nothing is read and bateriaParaCarregarOuErro throws.
    if (m_bateria <= 0)
        return std::nullopt;
    return m_dados.LeBateriaENovidades(*m_db, m_bateria);
}

Bateria ContextoCorrida::bateriaParaCarregarOuErro()
{
    const auto b = bateriaParaCarregar();
    if (!b)
        throw DbError(QStringLiteral("Nenhuma bateria selecionada."));
    return *b;
}

void ContextoCorrida::Carregar()
{
    m_dados.Carregar(*m_db, bateriaParaCarregarOuErro());
}

EstadoVoltasAdicionais ContextoCorrida::voltasAdicionais()
{
    return m_dados.voltasAdicionais(*m_db, bateriaOuErro(), m_voltasAdicionais);
}

ContextoCorrida::Situacao ContextoCorrida::SituacaoEm(DataHora instante)
{
    // The reload comes first so that provaConcluida is judged on the current standings. The clock
    // is consulted only once the heat has started, so a heat without a start is never out of time.
    Carregar();
    const Bateria b = bateriaOuErro();
    Situacao s;
    s.provaConcluida = voltasAdicionais().provaConcluida;
    s.tempoEsgotado = b.iniciada() && RelogioOperador(b, instante).tempoEsgotado;
    return s;
}

bool ContextoCorrida::concluiuAProva(const QString& numero, bool provaConcluida)
{
    if (!provaConcluida)
        return false;
    const Classificacao& c = m_dados.classificacao();
    const int i = c.linhaDoNumero(numero);
    // Example: after the race is over the leader has 12 laps, so a car on 12 is refused and a car
    // on 11 may still record. An unknown number (i = -1) is never refused.
    return i >= 0 && c.linha(i).voltas >= c.voltasLider();
}

void ContextoCorrida::aposPassagem(const QString& numero, bool tempoEsgotado)
{
    // Row 0 is the leader, so only the leader's passing after the time is up sets the flag;
    // nothing here clears it.
    if (tempoEsgotado && !numero.isEmpty() && classificacao().linhaDoNumero(numero) == 0)
        m_voltasAdicionais = true;
}

PassagemGravada ContextoCorrida::Grava(const QString& numero, DataHora instante)
{
    const PassagemGravada p = GravaPassagem(*m_db, bateriaOuErro(), numero, instante);
    Q_EMIT passagemGravada(p);
    return p;
}

ContextoCorrida::Registro ContextoCorrida::RegistraPassagem(const QString& numero, DataHora instante,
                                                            std::optional<Situacao> situacao,
                                                            const std::function<void(const Bateria&)>& recarrega)
{
    const QString n = numero.trimmed();
    const Situacao s = situacao ? *situacao : SituacaoEm(instante);
    // An empty number skips the refusal, so a passing without driver is always written.
    if (!n.isEmpty() && concluiuAProva(n, s.provaConcluida))
        return Registro::Recusado;
    // On a server the heat's row, the write and the read of what changed
    // come in one step; elsewhere the heat is read once for the write and
    // the reload after it.
    Bateria b;
    // When the number is empty or Lanca returns nothing, the heat is read here and GravaPassagem
    // writes the passing instead.
    if (auto lancada = n.isEmpty() ? std::nullopt : m_dados.Lanca(*m_db, m_bateria, n, instante)) {
        b = lancada->bateria;
        Q_EMIT passagemGravada(lancada->passagem);
    } else {
        b = bateriaOuErro();
        // The inscription hint is taken only from data loaded for this same heat; otherwise 0 is
        // passed.
        const qint64 dica = m_dados.bateriaCarregada() == b.id ? m_dados.inscricaoDoNumero(n) : 0;
        Q_EMIT passagemGravada(GravaPassagem(*m_db, b, n, instante, dica));
    }
    if (recarrega)
        recarrega(b);
    else
        m_dados.Carregar(*m_db, b);
    // This runs after the reload, so a car that took the lead with this very passing is already
    // row 0.
    aposPassagem(n, s.tempoEsgotado);
    return Registro::Gravado;
}
