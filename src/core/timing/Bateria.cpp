#include "core/timing/Bateria.h"

#include "core/data/Dataset.h"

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
