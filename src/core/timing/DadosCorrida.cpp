#include "core/timing/DadosCorrida.h"

#include "core/data/Database.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace {

bool voltaContada(const PassagemHistorico& p)
{
    return !p.tipo.isNull() && p.tipo.toLongLong() == 0 && p.volta.toLongLong() > 0;
}

} // namespace

DadosCorrida::DadosCorrida(QObject* parent)
    : QObject(parent)
{
}

DadosCorrida::Marca DadosCorrida::leMarca(Database& db)
{
    Marca m;
    // The change counters are SQLite's; any other engine reads everything each time.
    if (db.dialeto().nome() != QLatin1String("SQLite"))
        return m;
    const QSqlDatabase conexao = db.conexao();
    const QVariant h = conexao.driver() ? conexao.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return m;
    m.conexao = *static_cast<void* const*>(h.constData());
    // total_changes: rows changed by this connection since it opened;
    // data_version: moves on whenever another connection commits.
    QSqlQuery q = db.executa(QStringLiteral("select total_changes(), data_version from pragma_data_version"));
    if (q.next()) {
        m.alteracoes = q.value(0).toLongLong();
        m.versao = q.value(1).toLongLong();
        m.valida = m.conexao != nullptr;
    }
    return m;
}

void DadosCorrida::Carregar(Database& db, const Bateria& bateria)
{
    m_historico.setDatabase(&db);
    const Marca marca = leMarca(db);
    const bool mesmaBateria = m_valido && m_caminho == db.caminho() && m_bateria == bateria.id &&
                              m_inicio == bateria.inicio && m_tamanhoPista == bateria.tamanhoPista;
    if (mesmaBateria && marca.valida && m_marca.valida && marca.conexao == m_marca.conexao &&
        marca.versao == m_marca.versao) {
        if (marca.alteracoes == m_marca.alteracoes) {
            ++m_parciais; // nothing changed at all
            return;
        }
        if (acrescentaNovas(db, bateria, marca.alteracoes - m_marca.alteracoes)) {
            m_marca = marca;
            ++m_parciais;
            return;
        }
    }
    recarregaTudo(db, bateria);
    m_marca = marca;
}

void DadosCorrida::recarregaTudo(Database& db, const Bateria& bateria)
{
    const bool manterSelecao = m_valido;
    m_valido = false;

    // Passings up to this id are in what is read below; later ones are new
    // at the next load.
    const qint64 ultimo = db.valor(QStringLiteral("select coalesce(max(id), 0) from tempos")).toLongLong();

    QVector<LinhaClassificacao> linhas;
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
    QVector<Historico::Chave> chaves;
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

    m_classificacao.substitui(std::move(linhas), bateria.tamanhoPista, manterSelecao);
    m_historico.substitui(std::move(chaves), !manterSelecao);

    m_ultimoId = ultimo;
    m_caminho = db.caminho();
    m_bateria = bateria.id;
    m_inicio = bateria.inicio;
    m_tamanhoPista = bateria.tamanhoPista;
    m_valido = true;
    ++m_completas;
}

bool DadosCorrida::acrescentaNovas(Database& db, const Bateria& bateria, qint64 alteracoes)
{
    QVector<PassagemHistorico> novas;
    {
        QSqlQuery q = db.executa(QStringLiteral("select * from ctempos where id>? order by id"), {m_ultimoId});
        while (q.next())
            novas.append(LePassagemHistorico(q));
    }
    // Every change of this connection must be one of these new passings;
    // anything else (a correction, a removal, an edited inscription) is
    // read again in full.
    if (novas.size() != alteracoes)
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

    QVector<PassagemHistorico> doHistorico;
    bool mudou = false;
    auto& linhas = m_classificacao.linhasParaAlterar();
    for (const PassagemHistorico& p : std::as_const(novas)) {
        m_ultimoId = qMax(m_ultimoId, p.id);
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
