#include "core/timing/RelogioCorrida.h"

#include "core/data/Database.h"

EstadoRelogio RelogioOperador(const Bateria& bateria, DataHora agora)
{
    const DataHora inicio = bateria.inicio.value_or(agora);
    const DataHora fim = bateria.fimProgramado();
    EstadoRelogio e;
    e.decorrido = TextoDecorrido(agora, inicio);
    e.tempoEsgotado = agora > fim;
    e.restante = e.tempoEsgotado ? QStringLiteral("0:00:00") : TextoRestante(agora, fim);
    return e;
}

EstadoRelogio RelogioEspectador(const Bateria& bateria, DataHora agora)
{
    const DataHora inicio = bateria.inicio.value_or(agora);
    const DataHora fim = bateria.fimProgramado();
    EstadoRelogio e;
    e.decorrido = TextoDecorridoEspectador(agora, inicio);
    e.tempoEsgotado = agora > fim;
    e.restante = e.tempoEsgotado ? QStringLiteral("00:00") : TextoRestanteEspectador(agora, fim);
    return e;
}

EstadoVoltasAdicionais VoltasAdicionaisDe(const Bateria& bateria, qint64 voltasLider, qint64 inscricaoLider,
                                          bool voltasAdicionaisAtivas,
                                          const std::function<QVariant()>& primeiraVoltaAposFim)
{
    if (!bateria.iniciada())
        return {QStringLiteral("00"), false};
    const EstadoVoltasAdicionais semContagem{TextoContador(bateria.voltasAdicionais()), false};
    // Before the leader's crossing after the time was up the first lap after
    // the end is not used, so it is not even looked for.
    if (!voltasAdicionaisAtivas || inscricaoLider <= 0)
        return semContagem;
    const QVariant v = primeiraVoltaAposFim();
    if (v.isNull())
        return semContagem;
    const qint64 ultimaVolta = v.toLongLong() + bateria.voltasAdicionais();
    if (voltasLider > ultimaVolta)
        return {QStringLiteral("00"), true};
    return {TextoContador(ultimaVolta - voltasLider), false};
}

QVariant PrimeiraVoltaAposFim(Database& db, const Bateria& bateria, qint64 inscricao)
{
    // The first lap the leader completed after the scheduled end; a lapped
    // car crossing the line first never brings the end forward.
    // Read through the (car, instant) index, which goes straight to the few
    // passings after the end; "volta + 0" keeps the engine from walking the
    // car's laps in lap order from the first instead, which grows with the race.
    return db.valor(QStringLiteral("select min(volta + 0) from tempos where idpilotobateria=? "
                                   "and data>=? and tipo=0 and volta + 0 > 0"),
                    {inscricao, bateria.fimProgramado()});
}

EstadoVoltasAdicionais VerVoltasAdicionais(Database& db, const Bateria& bateria, qint64 voltasLider,
                                           qint64 inscricaoLider, bool voltasAdicionaisAtivas)
{
    return VoltasAdicionaisDe(bateria, voltasLider, inscricaoLider, voltasAdicionaisAtivas,
                              [&] { return PrimeiraVoltaAposFim(db, bateria, inscricaoLider); });
}
