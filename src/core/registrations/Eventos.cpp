#include "core/registrations/Eventos.h"

#include "core/common/Formatos.h"

std::optional<Falha> VerificaEvento(const QString& descricao, const QVariant& dataInicio)
{
    if (descricao.trimmed().isEmpty())
        return Falha{QStringLiteral("Informe a descrição do evento!"), QStringLiteral("descricao")};
    const QString texto = (dataInicio.isNull() || !dataInicio.isValid())
                              ? QString()
                              : FormataDataHora(QStringLiteral("dd/mm/yyyy"), dataInicio.toDouble());
    if (!EhDataHora(texto))
        return Falha{QStringLiteral("Informe a data de início do evento!"), QStringLiteral("datainicio")};
    return std::nullopt;
}
