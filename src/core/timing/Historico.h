#pragma once
// The passing history of the heat being timed, newest first: every passing of
// the heat's inscriptions and the passings without driver made since the
// heat's start, as the stored query ctempos describes them.
//
// A long heat holds tens of thousands of passings, so the model keeps only the
// order of the passings (instant and id) and reads the rows themselves from
// the database a page at a time, when the grid asks for them. New passings
// are put in place one by one (see DadosCorrida), so a reload after a passing
// costs the same whatever the length of the heat.

#include "core/common/Formatos.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <optional>

class Database;

struct PassagemHistorico {
    qint64 id = 0;
    DataHora data = 0;
    qint64 idPilotoBateria = 0; // 0 for a passing without driver
    qint64 idBateria = 0;       // heat of the inscription, 0 without driver
    QVariant volta;
    QVariant tempo;
    QVariant tipo; // empty on the start rows
    QString numero;
    QString piloto;
    QString descricaoTipo;
    // Display text of `data`, made the first time the grid shows the row.
    mutable QString textoData;

    // Everything but a counted lap is written in red: passings without
    // driver, passings below the minimum lap time and the start rows.
    bool vermelha() const { return tipo.isNull() || tipo.toLongLong() != 0; }
};

class Historico : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Ordem, Data, Numero, Piloto, Descricao, TotalColunas };
    // True on the cell of column Data when the passing is written in red.
    static constexpr int VermelhoRole = Qt::UserRole + 2;

    struct DefinicaoColuna {
        QString campo;
        QString titulo;
        int largura;
        Qt::Alignment alinhamento;
    };
    static const QVector<DefinicaoColuna>& colunas();

    // Where a passing stands in the history.
    struct Chave {
        DataHora data = 0;
        qint64 id = 0;
    };
    static bool Antes(const Chave& a, const Chave& b); // newer first

    explicit Historico(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int quantidade() const { return int(m_chaves.size()); }
    bool vazio() const { return m_chaves.isEmpty(); }
    const Chave& chave(int linha) const { return m_chaves.at(indice(linha)); }
    // The passing at a row, read from the database with its page when it is
    // not held yet. Throws DbError when the read fails.
    PassagemHistorico passagem(int linha) const;
    // Display text of a passing's instant: "dd/mm/yyyy hh:nn:ss".
    static QString TextoData(DataHora data);

    // Current row, -1 when empty. It stays on the newest passing while the
    // operator leaves it there, and otherwise on the passing they chose.
    int linhaAtual() const { return m_atual; }
    void setLinhaAtual(int linha);
    std::optional<PassagemHistorico> atual() const;

    // Rows read from the database so far (pages), for the measurements.
    int leituras() const { return m_leituras; }

    // --- filled by DadosCorrida -------------------------------------------
    void setDatabase(Database* db) { m_db = db; }
    // A new list of passings; `primeira` puts the current row on the newest one.
    void substitui(QVector<Chave> chaves, bool primeira);
    // Puts newly recorded passings in their places, keeping their contents.
    void acrescenta(const QVector<PassagemHistorico>& novas);
    void limpa();

Q_SIGNALS:
    void linhaAtualMudou(int linha);

private:
    void lePagina(int linha) const;
    // The held passing at a row, read with its page when it is not held yet;
    // an empty row (with its key) when it was removed meanwhile.
    const PassagemHistorico& guardada(int linha) const;
    // Rows are newest first; the keys are kept oldest first, so that a new
    // passing (almost always the newest) is appended instead of moving all
    // the others.
    int indice(int linha) const { return int(m_chaves.size()) - 1 - linha; }

    Database* m_db = nullptr;
    QVector<Chave> m_chaves;
    mutable QHash<qint64, PassagemHistorico> m_cache;
    mutable PassagemHistorico m_removida;
    mutable int m_leituras = 0;
    int m_atual = -1;
};

// A row of ctempos, its columns in the view's order from `primeira` on.
class QSqlQuery;
PassagemHistorico LePassagemHistorico(const QSqlQuery& q, int primeira = 0);
