#pragma once
// Writing and correcting passings (rows of tempos). These functions only touch
// the database; the timing window asks its questions first and reloads the
// standings afterwards.
//
// Kinds of passing (tempos.tipo): 0 a counted lap, 1 a passing without
// driver, 2 a passing sooner than the heat's minimum lap time (stored, not
// counted, carrying the lap number of the car's previous passing). The start
// rows (lap 0) have no kind.

#include "core/timing/Bateria.h"

class Database;
class Dataset;

enum TipoPassagem { VoltaContada = 0, SemPiloto = 1, AbaixoDoMinimo = 2 };

struct PassagemGravada {
    qint64 id = 0;
    qint64 inscricao = 0; // 0 for a passing without driver
    qint64 volta = 0;
    qint64 tempo = 0;
    int tipo = SemPiloto;
};

// A passing written by the engine in one step: id, inscription, lap, lap
// time and kind in the columns from `primeira` on.
class QSqlQuery;
PassagemGravada PassagemGravadaDaLinha(const QSqlQuery& q, int primeira);

// The inscription of the heat with this race number (compared as given), 0 when none.
qint64 InscricaoDoNumero(Database& db, qint64 bateria, const QString& numero);

// The laps of one inscription (lap number and time) in lap order, for the
// lap-times window. Throws DbError.
void AbreTemposDaInscricao(Dataset& tempos, qint64 inscricao);

// Writes one passing of `numero` (trimmed) at `instante` and returns it. A
// number that is empty or not inscribed in the heat gives a passing without
// driver. Otherwise the lap follows the car's highest lap and is timed from
// that lap's counted row (or from the start when the car has no row); a
// passing sooner than the minimum lap time keeps the previous lap number and
// is not counted. One insert: outside a transaction it is on disk when this
// returns. `dica` is the inscription the caller takes the number for (the
// standings it shows); it is used when it still carries that number in the
// heat, which costs less than looking the number up among all the heat's.
PassagemGravada GravaPassagem(Database& db, const Bateria& bateria, const QString& numero, DataHora instante,
                              qint64 dica = 0);

// GravaPassagem for an inscription already found (0: a passing without driver).
PassagemGravada GravaPassagemDaInscricao(Database& db, const Bateria& bateria, qint64 inscricao, DataHora instante);

// The inscription of the heat whose car carries this transponder, 0 when none.
qint64 InscricaoDoTransponder(Database& db, qint64 bateria, qint64 transponder);

// A passing a transponder decoder read at `instante`: GravaPassagem for the
// car carrying the transponder. An unknown transponder gives a passing without
// driver that keeps the transponder, so it can be given to a car later. A
// passing older than the car's newest one (resent after a lost connection)
// has the car's laps renumbered and re-timed. Runs in the caller's
// transaction when there is one.
PassagemGravada GravaPassagemDoTransponder(Database& db, const Bateria& bateria, qint64 transponder,
                                           DataHora instante);

// Renumbers and re-times the laps of one inscription after a correction: the
// start row takes the heat's start instant; then, in time order, each passing
// sooner than the minimum lap time after the last counted one (the start for
// the first) is a passing below the minimum (kind 2, the number of the last
// counted lap), any other is the next counted lap; both are timed from the
// last counted passing. Inscription 0
// (a passing without driver) changes nothing. Runs inside the caller's
// transaction when there is one.
void CorrigeVoltas(Database& db, const Bateria& bateria, qint64 inscricao);

// Removes every row of the inscription's highest lap number (a kind-2 row
// sharing it included; the start row when it has nothing else).
void RemoveUltimaVolta(Database& db, qint64 inscricao);

// Removes one passing and corrects the laps of its inscription (0 when it had
// none), in one transaction.
void RemovePassagem(Database& db, const Bateria& bateria, qint64 idPassagem, qint64 inscricao);

// Replaces a passing by a new one of `numero` at `instante` and corrects the
// laps of the new inscription and of the old one when it differs, in one
// transaction. Returns the new passing.
PassagemGravada SubstituiPassagem(Database& db, const Bateria& bateria, qint64 idPassagem,
                                  qint64 inscricaoAntiga, const QString& numero, DataHora instante);
