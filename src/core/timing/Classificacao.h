#pragma once
// The live standings of the heat being timed: one row per inscription with its
// laps, total time and best lap, ordered by laps (most first), total time and
// start position, and the texts of the computed columns (position, gap to the
// leader, positions gained, average speed). The timing window and the
// spectator display show this same object, so its current row (the selected
// car) is shared by both, and a reload keeps it on the same car.
//
// The rows are filled by DadosCorrida; this class holds them and derives the texts.

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

struct LinhaClassificacao {
    qint64 idPilotoBateria = 0;
    QString piloto;
    QString numero;
    QString categoria;
    qint64 posicaoLargada = 0;
    qint64 voltas = 0;      // highest lap number among the car's passings
    qint64 tempoTotal = 0;  // sum of the counted laps, ms
    qint64 melhorTempo = 0; // best counted lap, ms; 0 without laps
};

// The text rules of the standings, on plain values.
namespace RegrasClassificacao {
// Standings order: more laps, then smaller total, then smaller start position
// (then the inscription, so that equal rows keep a fixed order).
bool Antes(const LinhaClassificacao& a, const LinhaClassificacao& b);
// Gap of the row at `linha` (0 = leader) to the leader.
QString TextoDiferenca(int linha, qint64 voltas, qint64 tempoTotal, qint64 voltasLider, qint64 tempoLider);
// Positions gained by the car at `posicao` (1 = first): 0 without laps, the
// position itself without a start position, else start position - position.
qint64 PosicoesGanhas(int posicao, qint64 voltas, qint64 posicaoLargada);
QString TextoPosicoesGanhas(qint64 n); // "+3", "0", "-3"
// Average speed of the completed laps over the total time.
QString TextoMedia(qint64 voltas, double tamanhoPista, qint64 tempoTotal);
} // namespace RegrasClassificacao

class Classificacao : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        Posicao,
        Piloto,
        Numero,
        Categoria,
        Voltas,
        TempoTotal,
        MelhorTempo,
        Diferenca,
        PosicoesGanhasColuna,
        MediaHoraria,
        TotalColunas
    };
    // How a cell is written: the grid turns this into font and colour.
    enum Estilo { Normal, Negrito, NegritoAzul, NegritoVerde, NegritoVermelho };
    static constexpr int EstiloRole = Qt::UserRole + 1;

    struct DefinicaoColuna {
        QString campo;
        QString titulo;
        int largura;
        Qt::Alignment alinhamento;
    };
    static const QVector<DefinicaoColuna>& colunas();

    explicit Classificacao(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int quantidade() const { return int(m_linhas.size()); }
    bool vazia() const { return m_linhas.isEmpty(); }
    const LinhaClassificacao& linha(int i) const { return m_linhas.at(i); }
    const QVector<LinhaClassificacao>& linhas() const { return m_linhas; }

    // The leader is the first row, whether or not it is in view.
    qint64 voltasLider() const { return m_linhas.isEmpty() ? 0 : m_linhas.first().voltas; }
    qint64 idLider() const { return m_linhas.isEmpty() ? 0 : m_linhas.first().idPilotoBateria; }
    qint64 tempoLider() const { return m_linhas.isEmpty() ? 0 : m_linhas.first().tempoTotal; }
    // Best counted lap of the whole heat, 0 when nobody has one.
    qint64 melhorTempoBateria() const { return m_melhorTempoBateria; }
    double tamanhoPista() const { return m_tamanhoPista; }

    // Current row: -1 when empty.
    int linhaAtual() const { return m_atual; }
    void setLinhaAtual(int linha);
    const LinhaClassificacao* atual() const { return m_atual >= 0 ? &m_linhas.at(m_atual) : nullptr; }
    // Row of the race number (letter case ignored), -1 when none.
    int linhaDoNumero(const QString& numero) const;
    int linhaDaInscricao(qint64 idPilotoBateria) const;
    // Moves the current row to the car of this number; false (and no move) when none.
    bool localizaNumero(const QString& numero);

    // Texts and styles of the grid's cells.
    QString texto(int linha, int coluna) const;
    Estilo estilo(int linha, int coluna) const;
    // The car has a lap and its best lap is the heat's best lap.
    bool melhorDaBateria(int linha) const;

    // New contents (in any order). The current row stays on the same car
    // when `manterSelecao` and the car is still there, else goes to the first row.
    void substitui(QVector<LinhaClassificacao> linhas, double tamanhoPista, bool manterSelecao);
    // Re-sorts after the rows' values were changed in place through linhasParaAlterar().
    void reordena(double tamanhoPista);
    QVector<LinhaClassificacao>& linhasParaAlterar() { return m_linhas; }

Q_SIGNALS:
    void linhaAtualMudou(int linha);

private:
    void calcula(double tamanhoPista);
    void aplica(QVector<LinhaClassificacao> linhas, double tamanhoPista, qint64 selecionada);

    // The texts of a row's computed columns, made when the grid first asks
    // for them and kept while the values they are made of stay the same: a
    // passing changes the texts of one or a few rows, and the grid asks for
    // every cell at each repaint.
    struct TextosLinha {
        bool feitos = false;
        qint64 voltas = 0, tempoTotal = 0, melhorTempo = 0, posicaoLargada = 0;
        qint64 voltasLider = 0, tempoLider = 0;
        double tamanhoPista = 0;
        QString textos[TotalColunas];
    };
    const QString& textoGuardado(int linha, int coluna) const;

    QVector<LinhaClassificacao> m_linhas;
    mutable QVector<TextosLinha> m_textos;
    qint64 m_melhorTempoBateria = 0;
    double m_tamanhoPista = 0;
    int m_atual = -1;
};
