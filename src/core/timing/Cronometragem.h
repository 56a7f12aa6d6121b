#pragma once
// The logic of the timing window: start, resume and finish of the heat of its
// ContextoCorrida, the race clock, recording passings and correcting them.
// The window owns one of these, binds its panels, grids and buttons to it and
// calls these methods from its handlers; questions and messages go through
// Mensagens. Methods that read or write the database throw DbError; the
// window shows it and goes on.

#include "core/timing/Bateria.h"
#include "core/timing/ContextoCorrida.h"
#include "core/timing/DadosCorrida.h"
#include "core/timing/Voltas.h"

#include <QList>
#include <QObject>
#include <optional>

class Database;
class Dataset;

class Cronometragem : public QObject {
    Q_OBJECT
public:
    // Texts of the four LCD panels and their red states.
    struct Paineis {
        QString decorrido = QStringLiteral("0:00:00");
        QString restante = QStringLiteral("0:00:00");
        QString voltas = QStringLiteral("00");
        QString adicionais = QStringLiteral("00");
        bool tempoEsgotado = false;  // remaining-time panel in red
        bool provaConcluida = false; // additional-laps panel in red
    };

    // The timing options of the settings row.
    struct Opcoes {
        bool permiteInsert = false;        // Insert records a passing without driver
        bool lancaPorDuploClique = true;   // a double click on the standings records a passing
        bool menusManipulacao = true;      // add/remove/change laps from the menus
        bool alteraPorDuploClique = false; // a double click on the history edits the passing
    };
    static Opcoes LeOpcoes(Database& db);

    enum class Lancamento { Vazio, Recusado, Lancado };
    // Field to focus after a refused edit of a passing.
    enum class Campo { Nenhum, Data, Numero };

    explicit Cronometragem(ContextoCorrida& contexto, QObject* parent = nullptr);

    ContextoCorrida& contexto() const { return *m_contexto; }
    DadosCorrida& dados() const { return m_contexto->dados(); }
    Classificacao& classificacao() const { return dados().classificacao(); }
    Historico& historico() const { return dados().historico(); }
    // The heat of the context, as it is in the database now.
    std::optional<Bateria> bateria() const { return m_contexto->bateria(); }

    const Paineis& paineis() const { return m_paineis; }
    const Opcoes& opcoes() const { return m_opcoes; }
    // Timing active: passings may be entered ("Lançar" enabled) and the clock runs.
    bool ativa() const { return m_ativa; }

    // --- heat control ---------------------------------------------------------
    // The window is being shown: initial panel texts, timing inactive, the
    // options read again, standings and history read in full.
    void Exibe();
    // Gives the heat its start (or a new start, after one or two questions).
    bool Largada();
    // Resumes timing of a started heat.
    bool Reiniciar();
    // Writes the final positions from the standings as last loaded.
    bool Encerrar();

    // Standings, history, laps panel and additional-laps panel.
    void Carregar();
    // The same for `bateria`, the heat as just read.
    void Carregar(const Bateria& bateria);
    // Race clock tick; does nothing while timing is inactive.
    void TickRelogio(DataHora agora);
    // Reloads at once when another workstation changed the heat since the
    // last load (one small query when nothing changed); for the clock's tick
    // and the server's notifications. Does nothing while timing is inactive.
    void AcompanhaOutrasEstacoes();

    // --- passings -------------------------------------------------------------
    // The "Lançar" steps for the number typed by the operator at `agora`.
    Lancamento Lancar(const QString& numero, DataHora agora);
    // Writes one passing and reloads (no refusal, no additional laps opened).
    PassagemGravada LancarVolta(const QString& numero, DataHora instante);
    // Passings written by LancarVolta so far (also when the reload after one failed).
    qint64 passagensGravadas() const { return m_gravadas; }
    // Insert in the number field: a passing without driver, without asking,
    // when the settings allow it and timing is active.
    bool InsereSemPiloto(DataHora agora);
    // "Adicionar volta (sem piloto)" of the standings menu (standings not
    // empty) or of the history menu (timing active), after the question.
    bool AdicionaVoltaSemPiloto(bool doHistorico, DataHora agora);
    // "Adicionar volta do piloto": the question for the selected car; its
    // number when the operator said yes (the window then runs Lançar with it).
    std::optional<QString> ConfirmaVoltaDoPiloto();
    // "Remover volta do piloto": the selected car's last lap, after the question.
    bool RemoveVoltaDoPiloto();
    // "Remover volta": the selected passing, after the question.
    bool RemoveVolta();
    // A passing the transponder decoder read at `instante`, run inside the
    // caller's transaction while timing is active: the rules of "Lançar" for
    // the car carrying the transponder, without messages and without the
    // reload. A car that has finished is not recorded; an unknown transponder
    // gives a passing without driver that keeps the transponder; a passing
    // from before the heat's start is not the heat's. Returns the id of the
    // passing written, 0 when none.
    qint64 GravaDoDecodificador(qint64 transponder, DataHora instante);
    // Once that passing is committed: the reload, the additional laps and the
    // laps panel, as after a typed number.
    void AposDecodificador();
    // Renumbers and re-times the laps of one inscription (in a transaction).
    void CorrigeVoltas(qint64 inscricao);

    // "Alterar volta": full access and a passing to change.
    bool PodeAlterarVolta();
    // "Confirma" of the edit of a passing: checks the typed instant and number
    // and, when they pass, writes the passing again for that number at that
    // instant and reloads. Returns the field to focus after a refusal.
    Campo AlteraPassagem(qint64 idPassagem, qint64 inscricaoAntiga, const QString& textoData,
                         const QString& numero, DataHora agora);

Q_SIGNALS:
    void paineisMudaram();
    void ativaMudou(bool ativa);
    // The heat's row changed (its start was given): lists showing it read it again.
    void bateriaMudou(qint64 id);
    // After every reload (the window gives the number field the focus).
    void carregado();

private:
    void notificado();
    Bateria bateriaOuErro() const;
    void setAtiva(bool ativa);
    void zeraPaineis();

    ContextoCorrida* m_contexto;
    Paineis m_paineis;
    Opcoes m_opcoes;
    bool m_ativa = false;
    qint64 m_gravadas = 0;
    struct PendenteDecodificador {
        PassagemGravada passagem;
        QString numero;
        bool tempoEsgotado = false;
    };
    // Decoder passings written, waiting for their commit.
    QList<PendenteDecodificador> m_pendentes;
};

// Opening the timing window from the heats list: which way it goes.
enum class AberturaCronometragem { Abre, SemPilotos, SemBaterias };
AberturaCronometragem VerificaAbertura(const Dataset& baterias, const Dataset& inscricoes);
// The message of a refused opening ("Não existem ...").
QString MensagemAbertura(AberturaCronometragem a);
// The spectator display opens with the timing window when the settings ask
// for it and there is a second monitor.
bool AbreDisplaySecundario(bool displaySecundario, int monitores);
