#pragma once
// The logic of the spectator display: the heat of its ContextoCorrida, read
// again on every tick, with its own race clock and additional-laps counter
// and the fastest lap of the heat with its driver. It shares the standings
// and the history with the timing window through the context, so its
// reloads keep the operator's grids up to date too.

#include "core/timing/Bateria.h"
#include "core/timing/ContextoCorrida.h"
#include "core/timing/DadosCorrida.h"

#include <QObject>

class Espectador : public QObject {
    Q_OBJECT
public:
    struct Paineis {
        QString titulo;
        QString decorrido = QStringLiteral("00:00");
        QString restante = QStringLiteral("00:00");
        QString voltas = QStringLiteral("00");
        QString adicionais = QStringLiteral("00");
        QString melhorVolta = QStringLiteral("00:00:00:000");
        QString rotuloMelhorVolta = QStringLiteral("Melhor volta: ");
        bool tempoEsgotado = false;
        bool provaConcluida = false;
    };

    explicit Espectador(ContextoCorrida& contexto, QObject* parent = nullptr);

    ContextoCorrida& contexto() const { return *m_contexto; }
    const Paineis& paineis() const { return m_paineis; }
    DadosCorrida& dados() const { return m_contexto->dados(); }
    Classificacao& classificacao() const { return dados().classificacao(); }

    // The display is being shown: initial texts, everything read again.
    // Throws DbError.
    void Exibe();
    // One tick: caption, reload, clock. Any error is swallowed and the panels
    // keep what they showed; the next tick tries again.
    void Tick(DataHora agora);
    // Standings, history, laps and additional-laps panels, best lap. Throws DbError.
    void Carregar(const Bateria& bateria);

Q_SIGNALS:
    void paineisMudaram();

private:
    ContextoCorrida* m_contexto;
    Paineis m_paineis;
};
