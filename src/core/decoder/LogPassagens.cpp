#include "core/decoder/LogPassagens.h"

#include "core/data/Database.h"

#include <QSqlQuery>

namespace Decodificador {

qint64 GravaNoLog(Database& db, const PassagemDecodificador& p, DataHora recebidaEm)
{
    // The decoder time is kept bit for bit in the signed 64-bit column.
    QSqlQuery q = db.executa(
        QStringLiteral("insert into passagensdecodificador "
                       "(iddecodificador, numero, transponder, tempodecodificador, recebidaem) "
                       "values (?, ?, ?, ?, ?) on conflict do nothing"),
        {qint64(p.decodificador), qint64(p.numero), qint64(p.transponder), qint64(p.rtc), recebidaEm});
    if (q.numRowsAffected() <= 0)
        return 0;
    return q.lastInsertId().toLongLong();
}

void LigaAoTempo(Database& db, qint64 idLog, qint64 idTempo)
{
    db.executa(QStringLiteral("update passagensdecodificador set idtempo=? where id=?"), {idTempo, idLog});
}

} // namespace Decodificador
