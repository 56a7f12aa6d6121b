#pragma once
// The raw log of the decoder's passings (table passagensdecodificador): every
// passing a decoder sent, written before anything else is done with it, so
// nothing the decoder saw is lost even when no heat is being timed.

#include "core/common/Formatos.h"
#include "core/decoder/Protocolo.h"

class Database;

namespace Decodificador {

// Writes the passing to the log. Returns the new row's id, or 0 when the log
// already holds it (the same decoder, number and decoder time: a resend).
qint64 GravaNoLog(Database& db, const PassagemDecodificador& p, DataHora recebidaEm);

// Notes the passing of the timing (tempos.id) a logged passing became.
void LigaAoTempo(Database& db, qint64 idLog, qint64 idTempo);

} // namespace Decodificador
