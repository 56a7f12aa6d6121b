#pragma once
// The race clock and the additional-laps counter, as the timing window and
// the spectator display show them. Each window keeps its own copy of the
// results (and so of the time-up and race-over states, shown in red).

#include "core/timing/Bateria.h"

#include <QVariant>
#include <functional>

class Database;

struct EstadoRelogio {
    QString decorrido;
    QString restante;
    bool tempoEsgotado = false; // now is past the scheduled end
};

// "h:nn:ss" texts of the timing window; the heat must have started.
EstadoRelogio RelogioOperador(const Bateria& bateria, DataHora agora);
// "nn:ss" texts of the spectator display; the heat must have started.
EstadoRelogio RelogioEspectador(const Bateria& bateria, DataHora agora);

struct EstadoVoltasAdicionais {
    QString texto;
    bool provaConcluida = false; // the leader has passed the last additional lap
};

// The additional-laps counter. Once the leader has crossed the line after the
// time was up (`voltasAdicionaisAtivas`), the last lap is the first lap the
// leader (`inscricaoLider`) completed after the scheduled end plus the heat's
// additional laps, and the counter shows how many laps the leader still has
// to run; past the last lap the race is over. Otherwise it shows the heat's
// additional laps. `voltasLider` is the leader's lap count.
EstadoVoltasAdicionais VerVoltasAdicionais(Database& db, const Bateria& bateria, qint64 voltasLider,
                                           qint64 inscricaoLider, bool voltasAdicionaisAtivas);
// The same counter, with the leader's first lap after the end given by
// `primeiraVoltaAposFim` (asked only when the count is running; a null
// QVariant when there is none yet).
EstadoVoltasAdicionais VoltasAdicionaisDe(const Bateria& bateria, qint64 voltasLider, qint64 inscricaoLider,
                                          bool voltasAdicionaisAtivas,
                                          const std::function<QVariant()>& primeiraVoltaAposFim);
// The first counted lap the car `inscricao` completed at or after the
// scheduled end of the heat; a null QVariant when there is none.
QVariant PrimeiraVoltaAposFim(Database& db, const Bateria& bateria, qint64 inscricao);
