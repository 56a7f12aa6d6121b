#pragma once
// The standings and the passing history of the heat being timed, shared by
// everything that shows that heat (one pair per ContextoCorrida).
//
// Carregar brings both up to date. The first load, and any load after the
// database changed in a way other than new passings, reads everything again
// (the standings from the stored query cdisplay, the history's order from
// tempos). When the only change since the last load is passings added on
// this connection, only those rows are read (by id, newer than the last one
// seen) and folded into the standings and the history, so recording a passing
// costs the same at the first lap and at the thousandth. "Only new passings"
// is told by the engine's own change counters: the number of rows this
// connection changed and the version of the file that other connections'
// commits move on.

#include "core/timing/Bateria.h"
#include "core/timing/Classificacao.h"
#include "core/timing/Historico.h"

#include <QObject>

class Database;

class DadosCorrida : public QObject {
    Q_OBJECT
public:
    explicit DadosCorrida(QObject* parent = nullptr);

    Classificacao& classificacao() { return m_classificacao; }
    Historico& historico() { return m_historico; }

    // Re-reads the standings and the history of the heat; the standings keep
    // their selected car. Throws DbError.
    void Carregar(Database& db, const Bateria& bateria);
    // Forgets what was read: the next Carregar reads everything and puts both
    // selections on the first row (as when the window is shown).
    void invalida() { m_valido = false; }
    // The heat the last load read, 0 before any.
    qint64 bateriaCarregada() const { return m_valido ? m_bateria : 0; }

    // How the loads went, for the tests and the measurements.
    int recargasCompletas() const { return m_completas; }
    int recargasParciais() const { return m_parciais; }

private:
    struct Marca {
        bool valida = false;
        const void* conexao = nullptr;
        qint64 versao = 0;
        qint64 alteracoes = 0;
        bool operator==(const Marca&) const = default;
    };
    static Marca leMarca(Database& db);
    void recarregaTudo(Database& db, const Bateria& bateria);
    bool acrescentaNovas(Database& db, const Bateria& bateria, qint64 alteracoes);

    Classificacao m_classificacao;
    Historico m_historico;

    bool m_valido = false;
    Marca m_marca;
    QString m_caminho;
    qint64 m_bateria = 0;
    std::optional<DataHora> m_inicio;
    double m_tamanhoPista = 0;
    qint64 m_ultimoId = 0;
    int m_completas = 0;
    int m_parciais = 0;
};
