#include "core/decoder/Servico.h"

#include "core/data/Database.h"
#include "core/decoder/LogPassagens.h"

namespace Decodificador {

namespace {
Servico* g_ativo = nullptr;
}

Servico::Servico(Database& db, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_conexao(new Conexao(this))
{
    g_ativo = this;
    connect(m_conexao, &Conexao::passagem, this, &Servico::recebe);
}

Servico::~Servico()
{
    if (g_ativo == this)
        g_ativo = nullptr;
}

Servico* Servico::Ativo()
{
    return g_ativo;
}

void Servico::aplica(const Config& config)
{
    if (!config.utilizavel()) {
        m_conexao->desliga();
        return;
    }
    if (m_conexao->estado() != Conexao::Estado::Desligada &&
        m_conexao->endereco() == QStringLiteral("%1:%2").arg(config.endereco.trimmed()).arg(config.porta))
        return;
    m_conexao->liga(config.endereco.trimmed(), config.porta);
}

void Servico::recebe(const PassagemDecodificador& p, DataHora instante, DataHora recebidaEm)
{
    qint64 idTempo = 0;
    try {
        Transacao t(m_db);
        const qint64 idLog = GravaNoLog(m_db, p, recebidaEm);
        if (idLog == 0) {
            t.confirma();
            ++m_repetidas;
            return;
        }
        if (temReceptor()) {
            idTempo = m_receptor(p, instante);
            if (idTempo > 0)
                LigaAoTempo(m_db, idLog, idTempo);
        }
        t.confirma();
    } catch (const DbError& e) {
        m_ultimaFalha = e.mensagem();
        Q_EMIT falhou(m_ultimaFalha);
        return;
    }
    if (m_medindo)
        m_duracoes.append(m_conexao->nsDesdeChegada());
    ++m_gravadas;
    m_ultima = instante;
    m_ultimaFalha.clear();
    Q_EMIT passagemGravada(p, instante, idTempo);
}

} // namespace Decodificador
