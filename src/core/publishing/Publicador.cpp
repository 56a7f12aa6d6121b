#include "core/publishing/Publicador.h"

#include "core/data/Database.h"
#include "core/timing/ContextoCorrida.h"

#include <QSqlQuery>
#include <exception>

namespace {

constexpr int kAdiamentoMs = 50;      // a burst of passings makes one update
constexpr int kRelogioMs = 1000;
constexpr int kAcompanhaMs = 250;     // follow mode: well inside the 1 s a passing may take to show
constexpr int kTicksResumo = 5;       // the event summary is read every 5 s

bool voltaContada(const PassagemHistorico& p)
{
    return !p.tipo.isNull() && p.tipo.toLongLong() == 0 && p.volta.toLongLong() > 0;
}

} // namespace

Publicador::Publicador(ContextoCorrida& contexto, Modo modo, QObject* parent)
    : QObject(parent)
    , m_contexto(contexto)
    , m_db(contexto.db())
    , m_dados(contexto.dados())
    , m_modo(modo)
{
    m_adiado.setSingleShot(true);
    m_adiado.setInterval(kAdiamentoMs);
    connect(&m_adiado, &QTimer::timeout, this, &Publicador::atualiza);
    m_relogio.setInterval(kRelogioMs);
    connect(&m_relogio, &QTimer::timeout, this, [this] {
        // Final positions and points change without a passing: read again now and then.
        if (++m_ticks % kTicksResumo == 0)
            m_resumoLido = false;
        atualiza();
    });
    m_acompanha.setInterval(kAcompanhaMs);
    connect(&m_acompanha, &QTimer::timeout, this, &Publicador::acompanha);

    // Both models are reset by a full load and the history gets rows inserted
    // by a passing; these slots only take note, the work comes later.
    connect(&m_dados.classificacao(), &QAbstractItemModel::modelReset, this, &Publicador::agenda);
    connect(&m_dados.historico(), &QAbstractItemModel::modelReset, this, [this] {
        m_ultimasValidas = false;
        agenda();
    });
    connect(&m_dados.historico(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int primeira, int ultima) { passagensNovas(primeira, ultima); });
}

Publicador::~Publicador()
{
    para();
}

bool Publicador::inicia(ServidorAoVivo::Alcance alcance, quint16 porta, QString* erro)
{
    if (!m_servidor.inicia(alcance, porta, erro))
        return false;
    m_resumoLido = false;
    m_relogio.start();
    if (m_modo == Modo::Acompanha) {
        m_acompanha.start();
        acompanha();
    } else {
        atualiza();
    }
    return true;
}

void Publicador::para()
{
    m_relogio.stop();
    m_adiado.stop();
    m_acompanha.stop();
    m_servidor.para();
}

void Publicador::agenda()
{
    if (m_servidor.ativo() && !m_adiado.isActive())
        m_adiado.start();
}

void Publicador::passagensNovas(int primeira, int ultima)
{
    if (!m_ultimasValidas)
        return;
    const Historico& h = m_dados.historico();
    try {
        for (int r = primeira; r <= ultima; ++r) {
            const PassagemHistorico p = h.passagem(r); // just put in place: held, not read
            if (p.idBateria != m_bateria || !voltaContada(p))
                continue;
            if (p.id > m_idUltimas.value(p.idPilotoBateria, 0)) {
                m_idUltimas.insert(p.idPilotoBateria, p.id);
                m_ultimasVoltas.insert(p.idPilotoBateria, p.tempo.toLongLong());
            }
        }
    } catch (const std::exception&) {
        m_ultimasValidas = false;
    }
    agenda();
}

void Publicador::leUltimasVoltas(qint64 bateria)
{
    m_ultimasVoltas.clear();
    m_idUltimas.clear();
    QSqlQuery q = m_db.executa(QStringLiteral("select t.idpilotobateria, t.tempo, t.id from tempos t where t.id in "
                                              "(select max(u.id) from tempos u "
                                              "join pilotosbateria pb on pb.id=u.idpilotobateria "
                                              "where pb.idbateria=? and u.tipo=0 and u.volta>0 "
                                              "group by u.idpilotobateria)"),
                               {bateria});
    while (q.next()) {
        m_ultimasVoltas.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
        m_idUltimas.insert(q.value(0).toLongLong(), q.value(2).toLongLong());
    }
    m_ultimasValidas = true;
}

qint64 Publicador::BateriaEmAndamento(Database& db)
{
    return db.valor(QStringLiteral("select pb.idbateria from tempos t "
                                   "join pilotosbateria pb on pb.id=t.idpilotobateria "
                                   "order by t.id desc limit 1"))
        .toLongLong();
}

void Publicador::acompanha()
{
    try {
        const qint64 id = BateriaEmAndamento(m_db);
        if (id <= 0)
            return;
        m_contexto.setBateria(id);
        m_contexto.Carregar();
    } catch (const std::exception&) {
        // The next look tries again.
    }
}

void Publicador::atualiza()
{
    if (!m_servidor.ativo())
        return;
    m_adiado.stop();
    AoVivo novo;
    try {
        const qint64 id = m_dados.bateriaCarregada();
        if (id > 0) {
            const auto bateria = LeBateria(m_db, id);
            if (bateria) {
                if (id != m_bateria || !m_ultimasValidas) {
                    if (id != m_bateria) {
                        m_evento = m_db.valor(QStringLiteral("select idevento from baterias where id=?"), {id})
                                       .toLongLong();
                        m_descricaoEvento =
                            m_db.valor(QStringLiteral("select descricao from eventos where id=?"), {m_evento})
                                .toString();
                        m_resumoLido = false;
                    }
                    m_bateria = id;
                    leUltimasVoltas(id);
                }
                const Classificacao& c = m_dados.classificacao();
                const DataHora agora = Agora();
                // Following other workstations, nobody here sees the leader
                // cross the line: the counting starts once the time is up.
                if (m_modo == Modo::Acompanha)
                    m_contexto.setVoltasAdicionaisAtivas(bateria->iniciada() && agora > bateria->fimProgramado());
                const bool ativas = m_contexto.idBateria() == id && m_contexto.voltasAdicionaisAtivas();
                const EstadoVoltasAdicionais va = VerVoltasAdicionais(m_db, *bateria, c.voltasLider(), c.idLider(), ativas);
                novo = MontaAoVivo(c.linhas(), *bateria, m_descricaoEvento, agora, va, m_ultimasVoltas);
            }
        }
        if (!m_resumoLido) {
            const ResumoEvento r = LeResumoEvento(m_db, m_evento);
            if (!m_resumoLido || !(r == m_resumo)) {
                m_resumo = r;
                m_servidor.publicaEvento(JsonEvento(m_resumo));
            }
            m_resumoLido = true;
        }
    } catch (const std::exception&) {
        // A failed read leaves the pages as they were; the next change or tick tries again.
        return;
    }
    if (novo == m_aoVivo && m_publicacoes > 0)
        return;
    m_aoVivo = novo;
    m_servidor.publicaAoVivo(JsonAoVivo(m_aoVivo));
    ++m_publicacoes;
    Q_EMIT publicado();
}
