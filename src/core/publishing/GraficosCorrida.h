#pragma once
// The data of the race charts of a heat (finished or running): the position
// of each car lap by lap (lap chart) and each car's lap times (lap-time chart),
// with the heat's minimum lap time and best lap as reference lines. The
// windows only draw what is computed here.
//
// Only counted laps are charted (passings below the minimum lap time and
// passings without driver are not laps). A car's position at lap N is its
// place among the cars that completed lap N, in the order they crossed the
// line: the first car to complete lap N is 1st at lap N.

#include "core/common/Formatos.h"

#include <QString>
#include <QVector>

class Database;

struct VoltaCarro {
    qint64 inscricao = 0;
    qint64 volta = 0;      // 1, 2, ...
    qint64 tempo = 0;      // lap time, ms
    DataHora data = 0;     // crossing
    qint64 id = 0;         // order of recording, for equal instants
};

struct SerieCarro {
    qint64 inscricao = 0;
    QString numero;
    QString piloto;
    QVector<qint64> posicoes; // [n] = position at the end of lap n + 1
    QVector<qint64> tempos;   // [n] = time of lap n + 1, ms
    bool operator==(const SerieCarro&) const = default;
};

struct GraficosCorrida {
    QString bateria;
    QVector<SerieCarro> carros; // in standings order
    qint64 voltas = 0;          // most laps of any car
    qint64 tempoMinimo = 0;     // the heat's minimum lap time, 0 when none
    qint64 melhorVolta = 0;     // best counted lap of the heat, 0 when none
    bool operator==(const GraficosCorrida&) const = default;
};

// Cars are given in standings order as (inscription, number, driver).
struct CarroGrafico {
    qint64 inscricao = 0;
    QString numero;
    QString piloto;
};
GraficosCorrida CalculaGraficos(const QVector<CarroGrafico>& carros, QVector<VoltaCarro> voltas, qint64 tempoMinimo);

// The lap chart as it is written on paper: for each lap (index 0 = lap 1)
// the numbers of the cars that completed it, in the order of their
// positions at that lap. A car with a lap missing from its records is not
// listed on that lap.
QVector<QStringList> OrdemPorVolta(const GraficosCorrida& graficos);

// Reads the heat's cars and counted laps. Throws DbError.
GraficosCorrida LeGraficos(Database& db, qint64 idBateria);
