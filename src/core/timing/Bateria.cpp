#include "core/timing/Bateria.h"

#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QSqlQuery>

QString Bateria::textoInicio() const
{
    return inicio ? FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), *inicio) : QString();
}

std::optional<Bateria> LeBateria(const Dataset& baterias)
{
    if (!baterias.isOpen() || baterias.linhaAtual() < 0)
        return std::nullopt;
    Bateria b;
    b.id = baterias.asInt(QStringLiteral("id"));
    b.descricao = baterias.asString(QStringLiteral("descricao"));
    if (!baterias.isNull(QStringLiteral("inicio")))
        b.inicio = baterias.asDouble(QStringLiteral("inicio"));
    b.duracaoTempo = baterias.asDouble(QStringLiteral("duracaotempo"));
    b.duracaoVoltas = baterias.asDouble(QStringLiteral("duracaovoltas"));
    b.tamanhoPista = baterias.asDouble(QStringLiteral("tamanhopista"));
    b.tempoMinimo = qint32(baterias.asInt(QStringLiteral("tempominimo")));
    return b;
}

std::optional<Bateria> LeBateria(Database& db, qint64 id)
{
    if (id <= 0)
        return std::nullopt;
    std::optional<Bateria> lida;
    db.paraCada(QStringLiteral("select id, descricao, inicio, duracaotempo, duracaovoltas, tamanhopista, "
                               "tempominimo from baterias where id=?"),
                {id}, [&](const QSqlQuery& q) {
                    Bateria b;
                    b.id = q.value(0).toLongLong();
                    b.descricao = q.value(1).toString();
                    if (!q.value(2).isNull())
                        b.inicio = q.value(2).toDouble();
                    b.duracaoTempo = q.value(3).toDouble();
                    b.duracaoVoltas = q.value(4).toDouble();
                    b.tamanhoPista = q.value(5).toDouble();
                    b.tempoMinimo = qint32(q.value(6).toLongLong());
                    lida = b;
                });
    return lida;
}
