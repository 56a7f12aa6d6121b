#include "core/timing/Voltas.h"

#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QSqlQuery>
#include <limits>
#include <optional>

PassagemGravada PassagemGravadaDaLinha(const QSqlQuery& q, int primeira)
{
    PassagemGravada p;
    p.id = q.value(primeira).toLongLong();
    p.inscricao = q.value(primeira + 1).toLongLong();
    p.volta = q.value(primeira + 2).toLongLong();
    p.tempo = q.value(primeira + 3).toLongLong();
    p.tipo = q.value(primeira + 4).toInt();
    return p;
}

qint64 InscricaoDoNumero(Database& db, qint64 bateria, const QString& numero)
{
    // "12a" is the car inscribed as "12A", as the inscription window sees it.
    const Dialeto& d = db.dialeto();
    return db.valor(QStringLiteral("select id from pilotosbateria where ") + d.dobraCaixa(QStringLiteral("numero")) +
                        QStringLiteral("=") + d.dobraCaixa(QStringLiteral("?")) +
                        QStringLiteral(" and idbateria=? order by id"),
                    {numero, bateria})
        .toLongLong();
}

namespace {

// The passing recorded by the engine in one statement (a server: one trip,
// committed with the insert), when it has one.
std::optional<PassagemGravada> gravaNoMotor(Database& db, const Bateria& bateria, qint64 inscricao,
                                            const QString& numero, DataHora instante)
{
    const QString sql = db.dialeto().gravaPassagemSql();
    if (sql.isEmpty())
        return std::nullopt;
    const QVariant inicio = bateria.inicio ? QVariant(*bateria.inicio) : QVariant(QMetaType::fromType<double>());
    std::optional<PassagemGravada> gravada;
    db.paraCada(sql, {bateria.id, inscricao, numero, instante, inicio, qint64(bateria.tempoMinimo)},
                [&](const QSqlQuery& q) { gravada = PassagemGravadaDaLinha(q, 0); });
    if (!gravada)
        throw DbError(QStringLiteral("A passagem não foi gravada."));
    return gravada;
}

} // namespace

PassagemGravada GravaPassagem(Database& db, const Bateria& bateria, const QString& numero, DataHora instante,
                              qint64 dica)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return GravaPassagemDaInscricao(db, bateria, 0, instante);
    if (const auto p = gravaNoMotor(db, bateria, 0, n, instante))
        return *p;
    const Dialeto& d = db.dialeto();
    const bool daDica =
        dica > 0 && db.existe(QStringLiteral("select id from pilotosbateria where id=? and idbateria=? and ") +
                                  d.dobraCaixa(QStringLiteral("numero")) + QStringLiteral("=") +
                                  d.dobraCaixa(QStringLiteral("?")),
                              {dica, bateria.id, n});
    return GravaPassagemDaInscricao(db, bateria, daDica ? dica : InscricaoDoNumero(db, bateria.id, n), instante);
}

qint64 InscricaoDoTransponder(Database& db, qint64 bateria, qint64 transponder)
{
    return db.valor(QStringLiteral("select id from pilotosbateria where transponder=? and idbateria=? order by id"),
                    {transponder, bateria})
        .toLongLong();
}

PassagemGravada GravaPassagemDoTransponder(Database& db, const Bateria& bateria, qint64 transponder,
                                           DataHora instante)
{
    const qint64 inscricao = InscricaoDoTransponder(db, bateria.id, transponder);
    if (inscricao == 0) {
        PassagemGravada p;
        p.tipo = SemPiloto;
        p.id = db.insere(QStringLiteral("insert into tempos (data, tipo, transponder) values (?, ?, ?)"),
                         {instante, int(SemPiloto), transponder});
        return p;
    }
    // A passing older than the car's newest one (resent after the link was
    // lost) is put in its place: it is measured from the counted passing
    // before it, and the car's laps are numbered and timed again.
    const bool foraDeOrdem =
        db.existe(QStringLiteral("select id from tempos where idpilotobateria=? and volta>0 and data>?"),
                  {inscricao, instante});
    if (!foraDeOrdem)
        return GravaPassagemDaInscricao(db, bateria, inscricao, instante);
    PassagemGravada p;
    p.inscricao = inscricao;
    const QVariant antes = db.valor(QStringLiteral("select max(data) from tempos where idpilotobateria=? "
                                                   "and data<=? and (tipo=0 or volta=0)"),
                                    {inscricao, instante});
    const DataHora desde = antes.isNull() ? bateria.inicio.value_or(instante) : antes.toDouble();
    const qint64 tempo = qMin<qint64>(MilissegundosEntre(desde, instante), std::numeric_limits<qint32>::max());
    p.tipo = tempo < bateria.tempoMinimo ? AbaixoDoMinimo : VoltaContada;
    // Lap 1 stands in until the laps are numbered again just below.
    p.id = db.insere(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                    "values (?, ?, 1, ?, ?)"),
                     {instante, inscricao, tempo, p.tipo});
    CorrigeVoltas(db, bateria, inscricao);
    QSqlQuery q = db.executa(QStringLiteral("select volta, tempo from tempos where id=?"), {p.id});
    if (q.next()) {
        p.volta = q.value(0).toLongLong();
        p.tempo = q.value(1).toLongLong();
    }
    return p;
}

PassagemGravada GravaPassagemDaInscricao(Database& db, const Bateria& bateria, qint64 inscricao, DataHora instante)
{
    if (inscricao != 0)
        if (const auto gravada = gravaNoMotor(db, bateria, inscricao, QString(), instante))
            return *gravada;
    PassagemGravada p;
    p.inscricao = inscricao;
    // The car's last lap is read and the next one written as one step, so
    // that two workstations recording the same car never give two passings
    // the same lap.
    Transacao t(db, true);
    if (p.inscricao != 0) {
        const QString trava = db.dialeto().travaLinhaSql(QStringLiteral("pilotosbateria"));
        if (!trava.isEmpty())
            db.existe(trava, {p.inscricao});
    }

    if (p.inscricao == 0) {
        p.tipo = SemPiloto;
        p.id = db.insere(QStringLiteral("insert into tempos (data, tipo) values (?, ?)"), {instante, int(SemPiloto)});
        t.confirma();
        return p;
    }

    // The car's previous row is its highest lap. A passing below the minimum
    // shares that number with the counted row before it; the lap is timed
    // from the counted row, as CorrigeVoltas times it, so a correction never
    // changes the time of a lap that was recorded right.
    // An inscription added after the start has no row at all: its first
    // passing is its lap 0, timed from the start (0 for a heat that was never
    // started).
    qint64 voltaAnterior = 0;
    p.volta = 0;
    p.tempo = bateria.inicio ? MilissegundosEntre(*bateria.inicio, instante) : 0;
    db.paraCada(QStringLiteral("select volta, data from tempos where idpilotobateria=? "
                               "and volta=(select max(volta) from tempos where idpilotobateria=?) "
                               "order by case when tipo=2 then 1 else 0 end, data desc, id desc limit 1"),
                {p.inscricao, p.inscricao}, [&](const QSqlQuery& anterior) {
                    voltaAnterior = anterior.value(0).toLongLong();
                    p.volta = voltaAnterior + 1;
                    p.tempo = MilissegundosEntre(anterior.value(1).toDouble(), instante);
                });

    p.tipo = VoltaContada;
    if (p.tempo < bateria.tempoMinimo) {
        p.tipo = AbaixoDoMinimo;
        p.volta = voltaAnterior;
    }
    // The column holds 32 bits; no real lap comes near 24 days.
    p.tempo = qMin<qint64>(p.tempo, std::numeric_limits<qint32>::max());

    p.id = db.insere(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                    "values (?, ?, ?, ?, ?)"),
                     {instante, p.inscricao, p.volta, p.tempo, p.tipo});
    t.confirma();
    return p;
}

void CorrigeVoltas(Database& db, const Bateria& bateria, qint64 inscricao)
{
    // Without a start there is nothing to time the laps from.
    if (inscricao <= 0 || !bateria.inicio)
        return;
    const DataHora inicio = *bateria.inicio;
    db.executa(QStringLiteral("update tempos set data=? where volta=0 and coalesce(tipo, 0)<>2 and idpilotobateria=?"),
               {inicio, inscricao});

    struct Linha {
        qint64 id;
        DataHora data;
        qint64 volta;
        qint64 tempo;
        int tipo;
    };
    QVector<Linha> linhas;
    {
        QSqlQuery q = db.executa(QStringLiteral("select id, data, volta, tempo, tipo from tempos "
                                                "where idpilotobateria=? and ((tipo=0 and volta>0) or tipo=2) "
                                                "order by data, id"),
                                 {inscricao});
        while (q.next())
            linhas.append({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toLongLong(),
                           q.value(3).toLongLong(), q.value(4).toInt()});
    }

    // In time order every passing obeys the minimum lap time again: sooner
    // than the minimum after the car's last counted passing it is recorded
    // but not counted (kind 2, sharing that lap's number), otherwise it is
    // the next lap, timed from the last counted passing.
    qint64 voltas = 0;
    DataHora anterior = inicio;
    for (const Linha& l : linhas) {
        const qint64 tempo = qMin<qint64>(MilissegundosEntre(anterior, l.data), std::numeric_limits<qint32>::max());
        int tipo = VoltaContada;
        qint64 volta;
        if (tempo < bateria.tempoMinimo) {
            tipo = AbaixoDoMinimo;
            volta = voltas;
        } else {
            volta = ++voltas;
            anterior = l.data;
        }
        if (volta != l.volta || tempo != l.tempo || tipo != l.tipo)
            db.executa(QStringLiteral("update tempos set volta=?, tempo=?, tipo=? where id=?"),
                       {volta, tempo, tipo, l.id});
    }
}

void RemoveUltimaVolta(Database& db, qint64 inscricao)
{
    db.executa(QStringLiteral("delete from tempos where idpilotobateria=? "
                              "and volta=(select max(volta) from tempos where idpilotobateria=?)"),
               {inscricao, inscricao});
}

void RemovePassagem(Database& db, const Bateria& bateria, qint64 idPassagem, qint64 inscricao)
{
    Transacao t(db);
    db.executa(QStringLiteral("delete from tempos where id=?"), {idPassagem});
    CorrigeVoltas(db, bateria, inscricao);
    t.confirma();
}

PassagemGravada SubstituiPassagem(Database& db, const Bateria& bateria, qint64 idPassagem,
                                  qint64 inscricaoAntiga, const QString& numero, DataHora instante)
{
    Transacao t(db);
    db.executa(QStringLiteral("delete from tempos where id=?"), {idPassagem});
    const PassagemGravada p = GravaPassagem(db, bateria, numero, instante);
    CorrigeVoltas(db, bateria, p.inscricao);
    if (inscricaoAntiga > 0 && inscricaoAntiga != p.inscricao)
        CorrigeVoltas(db, bateria, inscricaoAntiga);
    t.confirma();
    return p;
}

void AbreTemposDaInscricao(Dataset& tempos, qint64 inscricao)
{
    tempos.setSqlEAbre(QStringLiteral("select volta, tempo from tempos where idpilotobateria=? order by volta, data"),
                       {inscricao});
}
