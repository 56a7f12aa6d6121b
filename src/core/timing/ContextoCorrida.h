#pragma once
// One heat being timed on one database: what the timing logic works on. The
// timing window, the spectator display, a decoder feeding passings and a
// process without windows all go through one of these; several may be open
// at once, one per heat. It holds the standings and the history of the heat
// (DadosCorrida, shared by everything that shows this heat), the state of the
// additional laps, and the level check of the actions that need one.
//
// Recording a passing: RegistraPassagem is the one path for anything that
// feeds passings into the heat (the "Lançar" of the timing window, a
// decoder, a headless process). It refuses a car that has already finished
// the race, writes the passing, reloads the standings and opens the count of
// the additional laps when the leader crosses the line after the time is up.
// Grava writes a passing without those rules (the corrections of the timing
// window). Both throw DbError.

#include "core/shell/Sessao.h"
#include "core/timing/Bateria.h"
#include "core/timing/DadosCorrida.h"
#include "core/timing/RelogioCorrida.h"
#include "core/timing/Voltas.h"

#include <QObject>
#include <functional>
#include <optional>

class Database;

class ContextoCorrida : public QObject {
    Q_OBJECT
public:
    // `bateria` is the heat's id; 0 for none yet (see setBateria).
    explicit ContextoCorrida(Database& db, qint64 bateria = 0, QObject* parent = nullptr);

    Database& db() const { return *m_db; }
    qint64 idBateria() const { return m_bateria; }
    // Another heat (the windows follow the heat the user selected). The
    // standings are read again in full at the next load.
    void setBateria(qint64 id);
    // The heat's row as it is in the database now; nothing when there is no
    // heat or its row is gone. Throws DbError.
    std::optional<Bateria> bateria() const;
    // As bateria(), throwing DbError("Nenhuma bateria selecionada.") when none.
    Bateria bateriaOuErro() const;
    // As bateria(), for a load that follows at once: what changed since the
    // last load comes with the heat's row (see DadosCorrida::LeBateriaENovidades).
    std::optional<Bateria> bateriaParaCarregar();
    Bateria bateriaParaCarregarOuErro();

    DadosCorrida& dados() { return m_dados; }
    Classificacao& classificacao() { return m_dados.classificacao(); }
    Historico& historico() { return m_dados.historico(); }

    // Set when the leader crosses the line after the race time is up, so the
    // additional laps are being counted; cleared by the start of the heat.
    bool voltasAdicionaisAtivas() const { return m_voltasAdicionais; }
    void setVoltasAdicionaisAtivas(bool ativas) { m_voltasAdicionais = ativas; }

    // The level check of the actions that need one: true when the one acting
    // has at least `minimo` (the check may tell the user why not). Without a
    // check installed every action is allowed (a process without users).
    using Autorizacao = std::function<bool(Sessao::Nivel minimo)>;
    void setAutorizacao(Autorizacao a) { m_autorizacao = std::move(a); }
    bool exige(Sessao::Nivel minimo) const { return !m_autorizacao || m_autorizacao(minimo); }

    // Standings and history brought up to date. Throws DbError.
    void Carregar();
    // The additional-laps counter for the standings as last loaded.
    EstadoVoltasAdicionais voltasAdicionais();

    // What the rules of a passing depend on: whether the race is over (the
    // leader has passed the last additional lap) and whether the time is up.
    struct Situacao {
        bool provaConcluida = false;
        bool tempoEsgotado = false;
    };
    // Both read now: the standings reloaded, the time judged at `instante`.
    Situacao SituacaoEm(DataHora instante);

    enum class Registro { Recusado, Gravado };
    // The recording path (see above) for the race number `numero` (trimmed;
    // empty gives a passing without driver) at `instante`. `situacao` is the
    // state the caller shows to its operator; without it the state is read
    // now. `recarrega` reloads after the write (the caller's own reload,
    // which also brings its panels up to date), given the heat as read for
    // the write; without it Carregar.
    Registro RegistraPassagem(const QString& numero, DataHora instante,
                              std::optional<Situacao> situacao = std::nullopt,
                              const std::function<void(const Bateria&)>& recarrega = {});
    // Writes one passing, nothing else (no reload). Throws DbError.
    PassagemGravada Grava(const QString& numero, DataHora instante);

    // The refusal rule of RegistraPassagem: the race is over and this car's
    // laps already reach the leader's.
    bool concluiuAProva(const QString& numero, bool provaConcluida);
    // The rule after a recorded passing: the leader crossing the line after
    // the time was up opens the count of the additional laps.
    void aposPassagem(const QString& numero, bool tempoEsgotado);

Q_SIGNALS:
    // A passing was written (before the reload).
    void passagemGravada(const PassagemGravada& passagem);

private:
    Database* m_db;
    qint64 m_bateria = 0;
    bool m_voltasAdicionais = false;
    Autorizacao m_autorizacao;
    DadosCorrida m_dados;
};
