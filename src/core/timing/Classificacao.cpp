#include "core/timing/Classificacao.h"

#include "core/common/Formatos.h"

#include <algorithm>
#include <limits>

namespace {

qint32 emMilissegundos(qint64 v)
{
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), v, qint64(std::numeric_limits<qint32>::max())));
}

} // namespace

namespace RegrasClassificacao {

bool Antes(const LinhaClassificacao& a, const LinhaClassificacao& b)
{
    if (a.voltas != b.voltas)
        return a.voltas > b.voltas;
    if (a.tempoTotal != b.tempoTotal)
        return a.tempoTotal < b.tempoTotal;
    if (a.posicaoLargada != b.posicaoLargada)
        return a.posicaoLargada < b.posicaoLargada;
    return a.idPilotoBateria < b.idPilotoBateria;
}

QString TextoDiferenca(int linha, qint64 voltas, qint64 tempoTotal, qint64 voltasLider, qint64 tempoLider)
{
    if (linha == 0)
        return QStringLiteral("00:00:00.000");
    if (voltas >= voltasLider)
        return FormataTempo(emMilissegundos(tempoTotal - tempoLider));
    const qint64 d = voltasLider - voltas;
    if (d > 1)
        return QString::number(d) + QStringLiteral(" VOLTAS");
    return QStringLiteral("1 VOLTA");
}

qint64 PosicoesGanhas(int posicao, qint64 voltas, qint64 posicaoLargada)
{
    if (voltas <= 0)
        return 0;
    if (posicaoLargada == 0)
        return posicao;
    return posicaoLargada - posicao;
}

QString TextoPosicoesGanhas(qint64 n)
{
    return n > 0 ? QStringLiteral("+") + QString::number(n) : QString::number(n);
}

QString TextoMedia(qint64 voltas, double tamanhoPista, qint64 tempoTotal)
{
    return FormataMedia(emMilissegundos(ArredondaPar(double(voltas) * tamanhoPista)), emMilissegundos(tempoTotal));
}

} // namespace RegrasClassificacao

const QVector<Classificacao::DefinicaoColuna>& Classificacao::colunas()
{
    static const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
    static const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    static const QVector<DefinicaoColuna> c = {
        {QStringLiteral("posicao"), QStringLiteral("Pos."), 32, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("piloto"), QStringLiteral("Piloto"), 240, esquerda},
        {QStringLiteral("numero"), QStringLiteral("Número"), 49, centro},
        {QStringLiteral("categoria"), QStringLiteral("Categoria"), 102, esquerda},
        {QStringLiteral("voltas"), QStringLiteral("Voltas"), 43, centro},
        {QStringLiteral("tempototal"), QStringLiteral("Tempo Total"), 85, centro},
        {QStringLiteral("melhortempo"), QStringLiteral("Melhor Tempo"), 85, centro},
        {QStringLiteral("diferenca"), QStringLiteral("Diferença"), 74, centro},
        {QStringLiteral("posicoesganhas"), QStringLiteral("Pos. ganhas"), 78, centro},
        {QStringLiteral("mediahoraria"), QStringLiteral("Média Horária"), 85, centro},
    };
    return c;
}

Classificacao::Classificacao(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int Classificacao::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int Classificacao::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TotalColunas;
}

QVariant Classificacao::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= TotalColunas)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Piloto:
            return m_linhas.at(index.row()).piloto;
        case Numero:
            return m_linhas.at(index.row()).numero;
        case Categoria:
            return m_linhas.at(index.row()).categoria;
        default:
            return textoGuardado(index.row(), index.column());
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(colunas().at(index.column()).alinhamento);
    case EstiloRole:
        return int(estilo(index.row(), index.column()));
    default:
        return {};
    }
}

QVariant Classificacao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= TotalColunas)
        return {};
    if (role == Qt::DisplayRole)
        return colunas().at(section).titulo;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(colunas().at(section).alinhamento);
    return {};
}

void Classificacao::setLinhaAtual(int linha)
{
    linha = m_linhas.isEmpty() ? -1 : qBound(0, linha, int(m_linhas.size()) - 1);
    if (linha == m_atual)
        return;
    m_atual = linha;
    Q_EMIT linhaAtualMudou(m_atual);
}

int Classificacao::linhaDoNumero(const QString& numero) const
{
    for (int i = 0; i < m_linhas.size(); ++i)
        if (QString::compare(m_linhas.at(i).numero, numero, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Classificacao::linhaDaInscricao(qint64 idPilotoBateria) const
{
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).idPilotoBateria == idPilotoBateria)
            return i;
    return -1;
}

bool Classificacao::localizaNumero(const QString& numero)
{
    const int i = linhaDoNumero(numero);
    if (i < 0)
        return false;
    setLinhaAtual(i);
    return true;
}

bool Classificacao::melhorDaBateria(int linha) const
{
    const LinhaClassificacao& l = m_linhas.at(linha);
    return l.voltas > 0 && l.melhorTempo == m_melhorTempoBateria;
}

QString Classificacao::texto(int linha, int coluna) const
{
    using namespace RegrasClassificacao;
    const LinhaClassificacao& l = m_linhas.at(linha);
    switch (coluna) {
    case Posicao:
        return QString::number(linha + 1);
    case Piloto:
        return l.piloto;
    case Numero:
        return l.numero;
    case Categoria:
        return l.categoria;
    case Voltas:
        return QString::number(l.voltas);
    case TempoTotal:
        return FormataTempo(emMilissegundos(l.tempoTotal));
    case MelhorTempo:
        return FormataTempo(emMilissegundos(l.melhorTempo));
    case Diferenca:
        return TextoDiferenca(linha, l.voltas, l.tempoTotal, voltasLider(), tempoLider());
    case PosicoesGanhasColuna:
        return TextoPosicoesGanhas(PosicoesGanhas(linha + 1, l.voltas, l.posicaoLargada));
    case MediaHoraria:
        return TextoMedia(l.voltas, m_tamanhoPista, l.tempoTotal);
    default:
        return {};
    }
}

const QString& Classificacao::textoGuardado(int linha, int coluna) const
{
    if (m_textos.size() != m_linhas.size())
        m_textos.resize(m_linhas.size());
    TextosLinha& t = m_textos[linha];
    const LinhaClassificacao& l = m_linhas.at(linha);
    if (!t.feitos || t.voltas != l.voltas || t.tempoTotal != l.tempoTotal || t.melhorTempo != l.melhorTempo ||
        t.posicaoLargada != l.posicaoLargada || t.voltasLider != voltasLider() || t.tempoLider != tempoLider() ||
        t.tamanhoPista != m_tamanhoPista) {
        t.feitos = true;
        t.voltas = l.voltas;
        t.tempoTotal = l.tempoTotal;
        t.melhorTempo = l.melhorTempo;
        t.posicaoLargada = l.posicaoLargada;
        t.voltasLider = voltasLider();
        t.tempoLider = tempoLider();
        t.tamanhoPista = m_tamanhoPista;
        for (int c = 0; c < TotalColunas; ++c)
            if (c != Piloto && c != Numero && c != Categoria)
                t.textos[c] = texto(linha, c);
    }
    return t.textos[coluna];
}

Classificacao::Estilo Classificacao::estilo(int linha, int coluna) const
{
    switch (coluna) {
    case Numero:
        return Negrito;
    case MelhorTempo:
        return melhorDaBateria(linha) ? NegritoAzul : Normal;
    case PosicoesGanhasColuna: {
        const LinhaClassificacao& l = m_linhas.at(linha);
        const qint64 n = RegrasClassificacao::PosicoesGanhas(linha + 1, l.voltas, l.posicaoLargada);
        return n < 0 ? NegritoVermelho : n > 0 ? NegritoVerde : Negrito;
    }
    default:
        return Normal;
    }
}

void Classificacao::calcula(double tamanhoPista)
{
    std::stable_sort(m_linhas.begin(), m_linhas.end(), RegrasClassificacao::Antes);
    m_tamanhoPista = tamanhoPista;
    m_melhorTempoBateria = 0;
    for (const LinhaClassificacao& l : std::as_const(m_linhas))
        if (l.melhorTempo > 0 && (m_melhorTempoBateria == 0 || l.melhorTempo < m_melhorTempoBateria))
            m_melhorTempoBateria = l.melhorTempo;
}

void Classificacao::substitui(QVector<LinhaClassificacao> linhas, double tamanhoPista, bool manterSelecao)
{
    const qint64 selecionada = manterSelecao && m_atual >= 0 ? m_linhas.at(m_atual).idPilotoBateria : 0;
    aplica(std::move(linhas), tamanhoPista, selecionada);
}

void Classificacao::reordena(double tamanhoPista)
{
    // The rows were changed in place: the selection is found again by car.
    const qint64 selecionada = m_atual >= 0 ? m_linhas.at(m_atual).idPilotoBateria : 0;
    QVector<LinhaClassificacao> linhas = std::move(m_linhas);
    aplica(std::move(linhas), tamanhoPista, selecionada);
}

void Classificacao::aplica(QVector<LinhaClassificacao> linhas, double tamanhoPista, qint64 selecionada)
{
    beginResetModel();
    m_linhas = std::move(linhas);
    calcula(tamanhoPista);
    int atual = m_linhas.isEmpty() ? -1 : 0;
    if (selecionada > 0) {
        const int i = linhaDaInscricao(selecionada);
        if (i >= 0)
            atual = i;
    }
    m_atual = atual;
    endResetModel();
    Q_EMIT linhaAtualMudou(m_atual);
}
