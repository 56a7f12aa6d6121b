#include "core/timing/DadosCorrida.h"

#include "core/data/Database.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

bool voltaContada(const PassagemHistorico& p)
{
    return !p.tipo.isNull() && p.tipo.toLongLong() == 0 && p.volta.toLongLong() > 0;
}

// The change mark as one row (m_tempo, m_alteracao, m_inscricoes) named m;
// its one value is the heat.
QString sqlMarca()
{
    return QStringLiteral("(select (select coalesce(max(id), 0) from tempos) as m_tempo, "
                          "(select coalesce(max(id), 0) from alteracoes) as m_alteracao, "
                          "(select count(*) from pilotosbateria where idbateria=?) as m_inscricoes) m");
}

// The new rows come a page at a time: a statement whose rows are few by its
// own text gets one plan a server keeps, instead of planning every run again
// for "newer than the last id", which costs more than the read. The server's
// trevolk_lancamento reads a first page of the same size.
constexpr int kPagina = 20;

// A page of rows of ctempos newer than one id or among `lacunas` awaited ids
// (all at or below it). The two are two reads, each on the key: as one
// condition ("newer or awaited") a server walks the whole table.
QString sqlPagina(qsizetype lacunas)
{
    const QString novas = QStringLiteral("select c.* from ctempos c where c.id>? order by c.id limit %1").arg(kPagina);
    if (lacunas == 0)
        return novas;
    return QStringLiteral("select u.* from (select * from (") + novas +
           QStringLiteral(") n union all select c.* from ctempos c where c.id in (") +
           QStringList(lacunas, QStringLiteral("?")).join(',') +
           QStringLiteral(") and c.id<=?) u order by u.id limit %1").arg(kPagina);
}

void valoresPagina(QVariantList& valores, qint64 desde, const QList<qint64>& lacunas)
{
    valores << desde;
    if (lacunas.isEmpty())
        return;
    for (qint64 id : lacunas)
        valores << id;
    valores << desde;
}

// The heat's columns descricao, inicio, duracaotempo, duracaovoltas,
// tamanhopista, tempominimo from `primeira` on.
Bateria bateriaDaLinha(const QSqlQuery& q, int primeira, qint64 id)
{
    Bateria b;
    b.id = id;
    b.descricao = q.value(primeira).toString();
    if (!q.isNull(primeira + 1))
        b.inicio = q.value(primeira + 1).toDouble();
    b.duracaoTempo = q.value(primeira + 2).toDouble();
    b.duracaoVoltas = q.value(primeira + 3).toDouble();
    b.tamanhoPista = q.value(primeira + 4).toDouble();
    b.tempoMinimo = qint32(q.value(primeira + 5).toLongLong());
    return b;
}

} // namespace

DadosCorrida::DadosCorrida(QObject* parent)
    : QObject(parent)
{
}

DadosCorrida::Marca DadosCorrida::leMarca(Database& db, qint64 bateria)
{
    Marca m;
    if (m_semRegistro == db.caminho())
        return m;
    try {
        db.paraCada(QStringLiteral("select * from ") + sqlMarca(), {bateria}, [&](const QSqlQuery& q) {
                        m.ultimoTempo = q.value(0).toLongLong();
                        m.ultimaAlteracao = q.value(1).toLongLong();
                        m.inscricoes = q.value(2).toLongLong();
                        m.valida = true;
                    });
    } catch (const DbError&) {
        // A database from before the change record: every load reads everything.
        m_semRegistro = db.caminho();
    }
    return m;
}

QList<qint64> DadosCorrida::lacunasOrdenadas() const
{
    QList<qint64> l = m_lacunas.keys();
    std::sort(l.begin(), l.end());
    return l;
}

DadosCorrida::Marca DadosCorrida::leNovidades(Database& db, qint64 bateria, QVector<PassagemHistorico>& novas,
                                              std::optional<Pagina> lida)
{
    Marca m;
    qint64 desde = m_ultimoId;
    QList<qint64> lacunas = lacunasOrdenadas();
    if (lida && (lida->desde != desde || lida->lacunas != lacunas))
        lida.reset();
    for (;;) {
        QVector<PassagemHistorico> pagina;
        if (lida) {
            m = lida->marca;
            pagina = std::move(lida->novas);
            lida.reset();
        } else {
            QVariantList valores{bateria};
            valoresPagina(valores, desde, lacunas);
            // One statement, so the mark and the rows describe the same
            // moment. Only asked after a load that read the mark, so the
            // change record is there.
            db.paraCada(QStringLiteral("select m.m_tempo, m.m_alteracao, m.m_inscricoes, t.* from ") + sqlMarca() +
                            QStringLiteral(" left join (") + sqlPagina(lacunas.size()) +
                            QStringLiteral(") t on 1=1 order by t.id"),
                        valores, [&](const QSqlQuery& q) { leLinhaDaPagina(q, 0, m, pagina); });
            if (!m.valida)
                return m;
        }
        // The next page goes on after the newest row read, and asks again
        // only for the holes (all below the last id read before) not read
        // yet: no row is read twice.
        for (const PassagemHistorico& p : std::as_const(pagina)) {
            lacunas.removeOne(p.id);
            desde = qMax(desde, p.id);
        }
        const qsizetype lidas = pagina.size();
        novas += std::move(pagina);
        if (lidas < kPagina)
            return m;
    }
}

void DadosCorrida::leLinhaDaPagina(const QSqlQuery& q, int marca, Marca& m, QVector<PassagemHistorico>& novas)
{
    m.ultimoTempo = q.value(marca).toLongLong();
    m.ultimaAlteracao = q.value(marca + 1).toLongLong();
    m.inscricoes = q.value(marca + 2).toLongLong();
    m.valida = true;
    if (!q.isNull(marca + 3))
        novas.append(LePassagemHistorico(q, marca + 3));
}

bool DadosCorrida::segueALeitura(const Database& db, qint64 bateria) const
{
    return m_valido && m_marca.valida && m_caminho == db.caminho() && m_bateria == bateria;
}

DadosCorrida::Pagina DadosCorrida::novaPagina() const
{
    Pagina p;
    p.desde = m_ultimoId;
    p.lacunas = lacunasOrdenadas();
    return p;
}

qint64 DadosCorrida::inscricaoDoNumero(const QString& numero) const
{
    qint64 id = 0;
    for (const LinhaClassificacao& l : m_classificacao.linhas())
        if (QString::compare(l.numero, numero, Qt::CaseInsensitive) == 0 && (id == 0 || l.idPilotoBateria < id))
            id = l.idPilotoBateria;
    return id;
}

std::optional<DadosCorrida::Lancada> DadosCorrida::Lanca(Database& db, qint64 bateria, const QString& numero,
                                                         DataHora instante)
{
    const QString sql = db.dialeto().lancamentoSql();
    if (sql.isEmpty() || numero.isEmpty() || !segueALeitura(db, bateria))
        return std::nullopt;
    m_lida.reset();
    // The engine checks that the car still has the number.
    const qint64 dica = inscricaoDoNumero(numero);
    Pagina pagina = novaPagina();
    QStringList lacunas;
    for (qint64 id : std::as_const(pagina.lacunas))
        lacunas << QString::number(id);
    std::optional<Lancada> lancada;
    // Columns: the passing written (0-4), the heat (5-10), the mark and a
    // row of ctempos (11 on).
    db.paraCada(sql, {bateria, dica, numero, instante, pagina.desde, lacunas.join(QLatin1Char(','))},
                [&](const QSqlQuery& q) {
                    if (!lancada)
                        lancada = Lancada{PassagemGravadaDaLinha(q, 0), bateriaDaLinha(q, 5, bateria)};
                    leLinhaDaPagina(q, 11, pagina.marca, pagina.novas);
                });
    if (!lancada)
        throw DbError(QStringLiteral("Nenhuma bateria selecionada."));
    m_lida = std::move(pagina);
    return lancada;
}

std::optional<Bateria> DadosCorrida::LeBateriaENovidades(Database& db, qint64 bateria)
{
    m_lida.reset();
    if (!segueALeitura(db, bateria))
        return LeBateria(db, bateria);
    Pagina pagina = novaPagina();
    QVariantList valores{bateria, bateria};
    valoresPagina(valores, pagina.desde, pagina.lacunas);
    std::optional<Bateria> lida;
    // Columns: the heat (0-5), the mark and a row of ctempos (6 on).
    db.paraCada(QStringLiteral("select b.descricao, b.inicio, b.duracaotempo, b.duracaovoltas, b.tamanhopista, "
                               "b.tempominimo, m.m_tempo, m.m_alteracao, m.m_inscricoes, t.* from "
                               "(select * from baterias where id=?) b cross join ") +
                    sqlMarca() + QStringLiteral(" left join (") + sqlPagina(pagina.lacunas.size()) +
                    QStringLiteral(") t on 1=1 order by t.id"),
                valores, [&](const QSqlQuery& q) {
                    if (!lida)
                        lida = bateriaDaLinha(q, 0, bateria);
                    leLinhaDaPagina(q, 6, pagina.marca, pagina.novas);
                });
    if (lida)
        m_lida = std::move(pagina);
    return lida;
}

bool DadosCorrida::desatualizado(Database& db, qint64 bateria)
{
    if (!m_valido || m_caminho != db.caminho() || m_bateria != bateria)
        return true;
    const Marca marca = leMarca(db, bateria);
    return !marca.valida || !m_marca.valida || marca.ultimoTempo != m_marca.ultimoTempo ||
           marca.ultimaAlteracao != m_marca.ultimaAlteracao || marca.inscricoes != m_marca.inscricoes ||
           !m_lacunas.isEmpty();
}

void DadosCorrida::escuta(Database& db)
{
    QSqlDriver* driver = db.conexao().driver();
    if (!db.dialeto().servidor() || !driver || !driver->hasFeature(QSqlDriver::EventNotifications))
        return;
    if (driver->subscribedToNotifications().contains(QStringLiteral("trevolk")))
        return;
    if (!driver->subscribeToNotification(QStringLiteral("trevolk")))
        return;
    if (m_escutado == driver)
        return;
    m_escutado = driver;
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& nome, QSqlDriver::NotificationSource origem, const QVariant&) {
                if (nome == QLatin1String("trevolk") && origem != QSqlDriver::SelfSource)
                    Q_EMIT outraEstacao();
            });
}

void DadosCorrida::Carregar(Database& db, const Bateria& bateria)
{
    escuta(db);
    m_historico.setDatabase(&db);
    const bool mesmaBateria = m_valido && m_caminho == db.caminho() && m_bateria == bateria.id &&
                              m_inicio == bateria.inicio && m_tamanhoPista == bateria.tamanhoPista;
    std::optional<Pagina> lida = std::exchange(m_lida, std::nullopt);
    QVector<PassagemHistorico> novas;
    const Marca marca = mesmaBateria && m_marca.valida ? leNovidades(db, bateria.id, novas, std::move(lida))
                                                       : leMarca(db, bateria.id);
    if (mesmaBateria && marca.valida && m_marca.valida && marca.ultimaAlteracao == m_marca.ultimaAlteracao &&
        marca.inscricoes == m_marca.inscricoes) {
        if (novas.isEmpty() && marca.ultimoTempo == m_marca.ultimoTempo && m_lacunas.isEmpty()) {
            ++m_parciais; // nothing changed at all
            return;
        }
        if (acrescentaNovas(novas, bateria)) {
            m_marca = marca;
            ++m_parciais;
            return;
        }
    }
    // Reads that could not be made to agree leave no mark: the next load
    // reads everything again instead of adding to them.
    m_marca = recarregaTudo(db, bateria) ? marca : Marca{};
}

namespace {

// Ids among the last few below `ultimo` without a visible row: on a server,
// rows of transactions that had drawn their id but not committed yet (or rows
// since removed).
QSet<qint64> idsAusentes(Database& db, qint64 ultimo)
{
    constexpr qint64 kJanela = 50;
    QSet<qint64> ausentes;
    if (!db.dialeto().servidor())
        return ausentes;
    const qint64 desde = qMax<qint64>(0, ultimo - kJanela);
    for (qint64 id = desde + 1; id <= ultimo; ++id)
        ausentes.insert(id);
    QSqlQuery q = db.executa(QStringLiteral("select id from tempos where id>? and id<=?"), {desde, ultimo});
    while (q.next())
        ausentes.remove(q.value(0).toLongLong());
    return ausentes;
}

} // namespace

bool DadosCorrida::recarregaTudo(Database& db, const Bateria& bateria)
{
    const bool manterSelecao = m_valido;
    m_valido = false;

    // The reads below are separate statements while other workstations go on
    // committing. On a server they run in one read transaction that sees a
    // single snapshot, so that the standings, the last id and the holes below
    // it all describe the same moment and the next load's "newer than the
    // last id" never counts a passing twice. A SQLite file is not held that
    // way: a reader holding the file would keep the other workstation from
    // committing its passings. There (and inside a caller's transaction, where
    // no snapshot can be asked for) the reads are repeated until they agree:
    // nothing committed meanwhile, no new last id nor a late row below it.
    std::optional<Transacao> leitura;
    if (const QString instantaneo = db.dialeto().instantaneoSql(); !instantaneo.isEmpty()) {
        leitura.emplace(db);
        if (!leitura->aninhada())
            db.executa(instantaneo);
    }
    qint64 ultimo = 0;
    QSet<qint64> ausentes;
    QVector<LinhaClassificacao> linhas;
    QVector<Historico::Chave> chaves;
    bool estavel = false;
    for (int tentativa = 0;; ++tentativa) {
        linhas.clear();
        chaves.clear();
        // Passings up to this id are in what is read below; later ones are
        // new at the next load.
        ultimo = db.valor(QStringLiteral("select coalesce(max(id), 0) from tempos")).toLongLong();
        ausentes = idsAusentes(db, ultimo);
        {
            QSqlQuery q = db.executa(QStringLiteral("select * from cdisplay where idbateria=?"), {bateria.id});
            while (q.next()) {
                LinhaClassificacao l;
                l.idPilotoBateria = q.value(QStringLiteral("idpilotobateria")).toLongLong();
                l.piloto = q.value(QStringLiteral("piloto")).toString();
                l.numero = q.value(QStringLiteral("numero")).toString();
                l.categoria = q.value(QStringLiteral("categoria")).toString();
                l.posicaoLargada = q.value(QStringLiteral("posicaolargada")).toLongLong();
                l.voltas = q.value(QStringLiteral("voltas")).toLongLong();
                l.tempoTotal = q.value(QStringLiteral("tempototal")).toLongLong();
                l.melhorTempo = q.value(QStringLiteral("melhortempo")).toLongLong();
                linhas.append(l);
            }
        }

        // The history: the heat's passings, and those without driver made since
        // its start. Read from tempos itself, where the indexes answer both parts.
        {
            QSqlQuery q = db.executa(QStringLiteral("select t.id, t.data from tempos t "
                                                    "join pilotosbateria pb on pb.id=t.idpilotobateria "
                                                    "where pb.idbateria=? and t.id<=?"),
                                     {bateria.id, ultimo});
            while (q.next())
                chaves.append({q.value(1).toDouble(), q.value(0).toLongLong()});
        }
        if (bateria.inicio && *bateria.inicio > 0) {
            QSqlQuery q = db.executa(QStringLiteral("select id, data from tempos "
                                                    "where idpilotobateria is null and data>=? and id<=?"),
                                     {*bateria.inicio, ultimo});
            while (q.next())
                chaves.append({q.value(1).toDouble(), q.value(0).toLongLong()});
        }
        estavel =
            db.valor(QStringLiteral("select coalesce(max(id), 0) from tempos")).toLongLong() == ultimo &&
            idsAusentes(db, ultimo) == ausentes;
        if (estavel || tentativa >= 4)
            break;
    }
    if (leitura)
        leitura->confirma();

    m_classificacao.substitui(std::move(linhas), bateria.tamanhoPista, manterSelecao);
    m_historico.substitui(std::move(chaves), !manterSelecao);

    m_ultimoId = ultimo;
    m_lacunas.clear();
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    for (qint64 id : std::as_const(ausentes))
        m_lacunas.insert(id, agora);
    m_caminho = db.caminho();
    m_primeiraAposFim.reset();
    m_bateria = bateria.id;
    m_inicio = bateria.inicio;
    m_tamanhoPista = bateria.tamanhoPista;
    m_valido = true;
    ++m_completas;
    return estavel;
}

bool DadosCorrida::acrescentaNovas(const QVector<PassagemHistorico>& novas, const Bateria& bateria)
{
    // Too many holes is no longer a few late commits: read everything.
    if (m_lacunas.size() > 100)
        return false;
    for (const PassagemHistorico& p : std::as_const(novas)) {
        if (p.idBateria != bateria.id)
            continue;
        if (m_classificacao.linhaDaInscricao(p.idPilotoBateria) < 0)
            return false;
        // A lap of 0 ms would be a best lap the standings cannot tell from "none".
        if (voltaContada(p) && p.tempo.toLongLong() <= 0)
            return false;
    }

    // Holes: ids drawn by another connection that had not committed yet.
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    qint64 esperado = m_ultimoId + 1;
    for (const PassagemHistorico& p : std::as_const(novas)) {
        m_lacunas.remove(p.id);
        for (; esperado < p.id; ++esperado)
            m_lacunas.insert(esperado, agora);
        esperado = qMax(esperado, p.id + 1);
    }
    for (auto it = m_lacunas.begin(); it != m_lacunas.end();)
        it = agora - it.value() > 60000 ? m_lacunas.erase(it) : std::next(it);

    QVector<PassagemHistorico> doHistorico;
    bool mudou = false;
    auto& linhas = m_classificacao.linhasParaAlterar();
    for (const PassagemHistorico& p : std::as_const(novas)) {
        m_ultimoId = qMax(m_ultimoId, p.id);
        // A passing placed before the leader's first lap after the end (a
        // late one from a decoder) may change that lap: it is looked for again.
        if (m_primeiraAposFim && p.idPilotoBateria == m_primeiraAposFim->inscricao &&
            p.volta.toLongLong() <= m_primeiraAposFim->volta.toLongLong())
            m_primeiraAposFim.reset();
        if (p.idBateria == bateria.id) {
            LinhaClassificacao& l = linhas[m_classificacao.linhaDaInscricao(p.idPilotoBateria)];
            l.voltas = qMax(l.voltas, p.volta.toLongLong());
            if (voltaContada(p)) {
                const qint64 tempo = p.tempo.toLongLong();
                l.tempoTotal += tempo;
                l.melhorTempo = l.melhorTempo == 0 ? tempo : qMin(l.melhorTempo, tempo);
            }
            mudou = true;
            doHistorico.append(p);
        } else if (p.idPilotoBateria == 0 && p.idBateria == 0 && bateria.inicio && *bateria.inicio > 0 &&
                   p.data >= *bateria.inicio) {
            doHistorico.append(p);
        }
    }
    if (mudou)
        m_classificacao.reordena(bateria.tamanhoPista);
    m_historico.acrescenta(doHistorico);
    return true;
}

EstadoVoltasAdicionais DadosCorrida::voltasAdicionais(Database& db, const Bateria& bateria, bool voltasAdicionaisAtivas)
{
    const qint64 lider = m_classificacao.idLider();
    return VoltasAdicionaisDe(bateria, m_classificacao.voltasLider(), lider, voltasAdicionaisAtivas, [&] {
        const DataHora fim = bateria.fimProgramado();
        if (m_primeiraAposFim && m_primeiraAposFim->inscricao == lider && m_primeiraAposFim->fim == fim)
            return m_primeiraAposFim->volta;
        const QVariant volta = PrimeiraVoltaAposFim(db, bateria, lider);
        // None yet is asked again next time; once found it stays, since a
        // later passing can only come after it (corrections and removals
        // make the next load read everything, which forgets it).
        if (!volta.isNull())
            m_primeiraAposFim = PrimeiraAposFim{lider, fim, volta};
        return volta;
    });
}
