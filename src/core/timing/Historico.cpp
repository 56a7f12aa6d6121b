#include "core/timing/Historico.h"

#include "core/data/Database.h"

#include <QSqlQuery>
#include <algorithm>

namespace {
// Rows read around the one asked for: a grid page and some margin either side.
constexpr int kAntes = 20;
constexpr int kDepois = 80;
// Past this many held rows (an operator who scrolled through a long heat)
// the held rows are dropped and read again as needed.
constexpr int kMaximoGuardado = 20000;
} // namespace

PassagemHistorico LePassagemHistorico(const QSqlQuery& q, int primeira)
{
    // id, data, idpilotobateria, volta, tempo, tipo, transponder, idbateria,
    // numero, piloto, descricaotipo
    PassagemHistorico p;
    p.id = q.value(primeira).toLongLong();
    p.data = q.value(primeira + 1).toDouble();
    p.idPilotoBateria = q.value(primeira + 2).toLongLong();
    p.volta = q.value(primeira + 3);
    p.tempo = q.value(primeira + 4);
    p.tipo = q.value(primeira + 5);
    p.idBateria = q.value(primeira + 7).toLongLong();
    p.numero = q.value(primeira + 8).toString();
    p.piloto = q.value(primeira + 9).toString();
    p.descricaoTipo = q.value(primeira + 10).toString();
    return p;
}

const QVector<Historico::DefinicaoColuna>& Historico::colunas()
{
    static const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    static const QVector<DefinicaoColuna> c = {
        {QStringLiteral("id"), QStringLiteral("Ordem"), 41, esquerda},
        {QStringLiteral("data"), QStringLiteral("Data / Hora"), 119, esquerda},
        {QStringLiteral("numero"), QStringLiteral("Número"), 47, Qt::AlignHCenter | Qt::AlignVCenter},
        {QStringLiteral("piloto"), QStringLiteral("Piloto"), 251, esquerda},
        {QStringLiteral("descricaotipo"), QStringLiteral("Descrição"), 285, esquerda},
    };
    return c;
}

bool Historico::Antes(const Chave& a, const Chave& b)
{
    if (a.data != b.data)
        return a.data > b.data;
    return a.id > b.id;
}

Historico::Historico(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int Historico::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_chaves.size());
}

int Historico::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TotalColunas;
}

QString Historico::TextoData(DataHora data)
{
    return FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), data);
}

QVariant Historico::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_chaves.size() || index.column() >= TotalColunas)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(colunas().at(index.column()).alinhamento);
    if (role != Qt::DisplayRole && role != VermelhoRole)
        return {};
    const PassagemHistorico* p = nullptr;
    try {
        p = &guardada(index.row());
    } catch (const DbError&) {
        // A grid paints on its own; a failed read shows an empty row and is
        // tried again at the next paint.
        return {};
    }
    if (role == VermelhoRole)
        return index.column() == Data && p->vermelha();
    switch (index.column()) {
    case Ordem:
        return QString::number(p->id);
    case Data:
        if (p->textoData.isEmpty())
            p->textoData = TextoData(p->data);
        return p->textoData;
    case Numero:
        return p->numero;
    case Piloto:
        return p->piloto;
    case Descricao:
        return p->descricaoTipo;
    default:
        return {};
    }
}

QVariant Historico::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= TotalColunas)
        return {};
    if (role == Qt::DisplayRole)
        return colunas().at(section).titulo;
    return {};
}

PassagemHistorico Historico::passagem(int linha) const
{
    return guardada(linha);
}

const PassagemHistorico& Historico::guardada(int linha) const
{
    const qint64 id = chave(linha).id;
    auto it = m_cache.constFind(id);
    if (it == m_cache.constEnd()) {
        lePagina(linha);
        it = m_cache.constFind(id);
        if (it == m_cache.constEnd()) {
            // Removed meanwhile by another workstation: shown empty until the
            // next reload drops it.
            m_removida = PassagemHistorico();
            m_removida.id = id;
            m_removida.data = chave(linha).data;
            return m_removida;
        }
    }
    return *it;
}

void Historico::lePagina(int linha) const
{
    if (!m_db)
        throw DbError(QStringLiteral("O histórico não está ligado ao banco de dados."));
    if (m_cache.size() > kMaximoGuardado)
        m_cache.clear();
    const int de = qMax(0, linha - kAntes);
    const int ate = qMin(int(m_chaves.size()), linha + kDepois);
    QVariantList ids;
    QStringList marcas;
    for (int i = de; i < ate; ++i) {
        const qint64 id = chave(i).id;
        if (!m_cache.contains(id)) {
            ids << id;
            marcas << QStringLiteral("?");
        }
    }
    if (ids.isEmpty())
        return;
    QSqlQuery q = m_db->executa(
        QStringLiteral("select * from ctempos where id in (%1)").arg(marcas.join(QLatin1Char(','))), ids);
    while (q.next()) {
        const PassagemHistorico p = LePassagemHistorico(q);
        m_cache.insert(p.id, p);
    }
    ++m_leituras;
}

void Historico::setLinhaAtual(int linha)
{
    linha = m_chaves.isEmpty() ? -1 : qBound(0, linha, int(m_chaves.size()) - 1);
    if (linha == m_atual)
        return;
    m_atual = linha;
    Q_EMIT linhaAtualMudou(m_atual);
}

std::optional<PassagemHistorico> Historico::atual() const
{
    if (m_atual < 0)
        return std::nullopt;
    return passagem(m_atual);
}

void Historico::substitui(QVector<Chave> chaves, bool primeira)
{
    const qint64 idAtual = !primeira && m_atual > 0 ? chave(m_atual).id : 0;
    // Oldest first (see indice()).
    std::sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) { return Antes(b, a); });
    beginResetModel();
    m_chaves = std::move(chaves);
    m_cache.clear();
    int atual = m_chaves.isEmpty() ? -1 : 0;
    if (idAtual > 0) {
        for (int i = 0; i < m_chaves.size(); ++i) {
            if (chave(i).id == idAtual) {
                atual = i;
                break;
            }
        }
    }
    m_atual = atual;
    endResetModel();
    Q_EMIT linhaAtualMudou(m_atual);
}

void Historico::acrescenta(const QVector<PassagemHistorico>& novas)
{
    if (novas.isEmpty())
        return;
    // On the newest row the selection follows the new passings; elsewhere it
    // stays on the passing the operator chose.
    const bool naPrimeira = m_atual <= 0;
    for (const PassagemHistorico& p : novas) {
        const Chave c{p.data, p.id};
        // Place among the keys kept oldest first, and the row it makes.
        const auto onde = std::lower_bound(m_chaves.begin(), m_chaves.end(), c,
                                           [](const Chave& a, const Chave& b) { return Antes(b, a); });
        const int i = int(onde - m_chaves.begin());
        const int pos = int(m_chaves.size()) - i;
        beginInsertRows({}, pos, pos);
        m_chaves.insert(i, c);
        m_cache.insert(p.id, p);
        if (m_atual >= pos)
            ++m_atual;
        endInsertRows();
    }
    const int atual = naPrimeira ? 0 : m_atual;
    m_atual = -2; // always signal: the row under the selection moved
    setLinhaAtual(atual);
}

void Historico::limpa()
{
    substitui({}, true);
}
