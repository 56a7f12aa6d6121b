#pragma once
// The heat being timed: its row of baterias, read from the database by id
// (ContextoCorrida) or from the current row of a heat dataset.

#include "core/common/Formatos.h"

#include <QString>
#include <optional>

class Database;
class Dataset;

struct Bateria {
    qint64 id = 0;
    QString descricao;
    // Actual start; empty while the heat has not been given its start.
    std::optional<DataHora> inicio;
    double duracaoTempo = 0;  // minutes; an empty value counts as 0
    double duracaoVoltas = 0; // additional laps once the time is up
    double tamanhoPista = 0;  // metres
    qint32 tempoMinimo = 0;   // ms; 0 (or empty) means no minimum

    bool iniciada() const { return inicio.has_value(); }
    // Start + duration rounded to whole minutes. A heat by laps only (no
    // duration) ends at its start, so its time is up from the first second.
    DataHora fimProgramado() const { return FimProgramado(inicio.value_or(0), duracaoTempo); }
    qint64 voltasAdicionais() const { return ArredondaPar(duracaoVoltas); }
    // Display text of the start, "dd/mm/yyyy hh:nn:ss"; empty when not started.
    QString textoInicio() const;
};

// The heat at the current row of `baterias`, or nothing when the dataset is
// closed or empty.
std::optional<Bateria> LeBateria(const Dataset& baterias);
// The heat with this id as it is in the database now, or nothing when there
// is none. Throws DbError.
std::optional<Bateria> LeBateria(Database& db, qint64 id);
