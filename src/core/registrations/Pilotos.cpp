#include "core/registrations/Pilotos.h"

#include <cmath>

int IdadeEmAnos(const QDate& nascimento, const QDate& hoje)
{
    int anos = hoje.year() - nascimento.year();
    if (hoje.month() < nascimento.month() || (hoje.month() == nascimento.month() && hoje.day() < nascimento.day()))
        --anos;
    return anos;
}

bool MenorDeIdade(const QDate& nascimento, const QDate& hoje) { return IdadeEmAnos(nascimento, hoje) < 18; }

Consulta ConsultaPilotoDuplicado(const Dialeto& dialeto, const QString& nome, DataHora nascimento,
                                 const QVariant& idProprio)
{
    // The whole birth day matches, whatever time of day a value carries.
    const double dia = std::floor(nascimento);
    Consulta c;
    QString sql = QStringLiteral("select * from pilotos where ");
    if (idProprio.isValid() && !idProprio.isNull()) {
        sql += QStringLiteral("id<>? and ");
        c.valores << idProprio;
    }
    sql += QStringLiteral("nascimento>=? and nascimento<? and ") + dialeto.dobraCaixa(QStringLiteral("nome")) +
           QStringLiteral("=") + dialeto.dobraCaixa(QStringLiteral("?"));
    c.valores << dia << dia + 1 << nome;
    c.sql = sql;
    return c;
}

std::optional<Falha> VerificaPiloto(const DadosPiloto& dados, const QDate& hoje,
                                    const std::function<bool()>& duplicado)
{
    if (dados.nome.trimmed().isEmpty())
        return Falha{QStringLiteral("Informe o nome do piloto!"), QStringLiteral("nome")};

    const bool temData = dados.nascimento.isValid() && !dados.nascimento.isNull();
    const QString textoData =
        temData ? FormataDataHora(QStringLiteral("dd/mm/yyyy"), dados.nascimento.toDouble()) : QString();
    if (!EhDataHora(textoData))
        return Falha{QStringLiteral("Informe a data de nascimento do piloto!"), QStringLiteral("nascimento")};

    if (duplicado && duplicado())
        return Falha{QStringLiteral("Já existe um piloto cadastrado anteriormente com este mesmo nome e data de "
                                    "nascimento!"),
                     QStringLiteral("nome")};

    const QDate nascimento = DeDataHora(dados.nascimento.toDouble()).date();
    if (MenorDeIdade(nascimento, hoje)) {
        const bool semPais = dados.pai.trimmed().isEmpty() && dados.mae.trimmed().isEmpty();
        if (semPais && dados.nomeResponsavel.trimmed().isEmpty())
            return Falha{QStringLiteral("O piloto tem menos de 18 anos, o nome de ao menos um responsável deve ser "
                                        "preenchido!!"),
                         QStringLiteral("pai")};
        if (semPais && dados.rgResponsavel.trimmed().isEmpty())
            return Falha{QStringLiteral("O RG do responsável deve ser preenchido!!"),
                         QStringLiteral("rgresponsavel")};
        if (semPais && dados.cpfResponsavel.trimmed().isEmpty())
            return Falha{QStringLiteral("O CPF do responsável deve ser preenchido!!"),
                         QStringLiteral("cpfresponsavel")};
    }
    return std::nullopt;
}

void AbrePilotos(Dataset& pilotos) { pilotos.setSqlEAbre(QStringLiteral("select * from pilotos")); }

void AbrePilotosPorNome(Dataset& pilotos) { pilotos.setSqlEAbre(QStringLiteral("select * from pilotos order by nome")); }
