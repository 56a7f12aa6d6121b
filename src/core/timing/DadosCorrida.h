#pragma once
// The standings and the passing history of the heat being timed, shared by
// everything that shows that heat (one pair per ContextoCorrida).
//
// Carregar brings both up to date. The first load, and any load after the
// database changed in a way other than new rows, reads everything again (the
// standings from the stored query cdisplay, the history's order from tempos).
// When the only change since the last load is new passings, from this
// workstation or another one, only those rows are read (by id, newer than the
// last one seen) and folded into the standings and the history, so recording
// a passing costs the same at the first lap and at the thousandth. "Only new
// passings" is told by the database's change record (alteracoes: corrections,
// removals, edited inscriptions) and the number of the heat's inscriptions.
// On a server, a passing whose id was drawn but not yet committed when a
// later one was read is looked for again until it shows up (or for a minute,
// after which it was rolled back).

#include "core/timing/Bateria.h"
#include "core/timing/Classificacao.h"
#include "core/timing/Historico.h"
#include "core/timing/RelogioCorrida.h"
#include "core/timing/Voltas.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <optional>

class Database;
class QSqlQuery;

class DadosCorrida : public QObject {
    Q_OBJECT
public:
    explicit DadosCorrida(QObject* parent = nullptr);

    Classificacao& classificacao() { return m_classificacao; }
    Historico& historico() { return m_historico; }

    // Re-reads the standings and the history of the heat; the standings keep
    // their selected car. Throws DbError.
    void Carregar(Database& db, const Bateria& bateria);
    // Records a typed passing of the heat last loaded and reads what changed
    // since that load in the same step, where the engine does both in one
    // statement. The heat's row comes with it; the next Carregar with that
    // heat folds in what was read instead of asking again. Nothing (and
    // nothing written) where it cannot: another engine, nothing loaded yet, a
    // load of another heat. Throws DbError, "Nenhuma bateria selecionada."
    // when the heat is no longer there.
    struct Lancada {
        PassagemGravada passagem;
        Bateria bateria;
    };
    std::optional<Lancada> Lanca(Database& db, qint64 bateria, const QString& numero, DataHora instante);
    // The heat's row as it is now (nothing when it is gone), read in one
    // statement with what changed since the last load when that load was of
    // this heat: the next Carregar with it folds that in without asking again.
    // Throws DbError.
    std::optional<Bateria> LeBateriaENovidades(Database& db, qint64 bateria);
    // The inscription the standings show with this race number (letter case
    // ignored; the first inscribed when two share it), 0 when none.
    qint64 inscricaoDoNumero(const QString& numero) const;
    // True when the database holds something the last Carregar did not read
    // (new passings, corrections, inscriptions; from any workstation). One
    // small query; cheap enough for every tick of a clock.
    bool desatualizado(Database& db, qint64 bateria);
    // The additional-laps counter for the standings as last loaded. The
    // leader's first lap after the end, once found, is kept until the leader,
    // the end or anything already read changes.
    EstadoVoltasAdicionais voltasAdicionais(Database& db, const Bateria& bateria, bool voltasAdicionaisAtivas);
    // On a server, listens for the other workstations' changes on `db`;
    // outraEstacao is emitted as soon as one commits.
    void escuta(Database& db);

    // Forgets what was read: the next Carregar reads everything and puts both
    // selections on the first row (as when the window is shown).
    void invalida() { m_valido = false; }
    // The heat the last load read, 0 before any.
    qint64 bateriaCarregada() const { return m_valido ? m_bateria : 0; }

    // How the loads went, for the tests and the measurements.
    int recargasCompletas() const { return m_completas; }
    int recargasParciais() const { return m_parciais; }

Q_SIGNALS:
    void outraEstacao();

private:
    struct Marca {
        bool valida = false;
        qint64 ultimoTempo = 0;
        qint64 ultimaAlteracao = 0;
        qint64 inscricoes = 0;
    };
    Marca leMarca(Database& db, qint64 bateria);
    // A first page of new passings already read (by Lanca or
    // LeBateriaENovidades), for the last id and the holes it was asked for.
    struct Pagina {
        qint64 desde = 0;
        QList<qint64> lacunas;
        Marca marca;
        QVector<PassagemHistorico> novas;
    };
    QList<qint64> lacunasOrdenadas() const;
    // The last id and the holes a page is now asked for.
    Pagina novaPagina() const;
    // The last load read this heat of this database and left a mark: what
    // changed since can be read by id.
    bool segueALeitura(const Database& db, qint64 bateria) const;
    // A row of a page: the mark at columns `marca` to `marca` + 2, then the
    // columns of ctempos (empty on the mark's row when nothing is new).
    static void leLinhaDaPagina(const QSqlQuery& q, int marca, Marca& m, QVector<PassagemHistorico>& novas);
    // The mark and the passings newer than the last one read (and the holes),
    // in one statement a page; the first page is `lida` when it was asked for
    // what is still the last id and holes.
    Marca leNovidades(Database& db, qint64 bateria, QVector<PassagemHistorico>& novas, std::optional<Pagina> lida);
    bool recarregaTudo(Database& db, const Bateria& bateria);
    bool acrescentaNovas(const QVector<PassagemHistorico>& novas, const Bateria& bateria);

    Classificacao m_classificacao;
    Historico m_historico;

    bool m_valido = false;
    Marca m_marca;
    QString m_caminho;
    qint64 m_bateria = 0;
    std::optional<DataHora> m_inicio;
    double m_tamanhoPista = 0;
    qint64 m_ultimoId = 0;
    // Ids skipped by a read, with when they were first missed (ms since epoch).
    QHash<qint64, qint64> m_lacunas;
    QString m_semRegistro;        // database without a change record: always read in full
    QPointer<QObject> m_escutado; // the driver whose notifications are connected
    int m_completas = 0;
    // The leader's first lap after the end, for (leader, end) as found.
    struct PrimeiraAposFim {
        qint64 inscricao = 0;
        DataHora fim = 0;
        QVariant volta;
    };
    std::optional<PrimeiraAposFim> m_primeiraAposFim;
    int m_parciais = 0;
    std::optional<Pagina> m_lida; // read by Lanca, for the next Carregar
};
