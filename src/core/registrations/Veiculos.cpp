#include "core/registrations/Veiculos.h"

#include "core/data/Database.h"
#include "core/data/Dataset.h"

namespace Veiculos {

void AbreVazio(Dataset& veiculo) { veiculo.setSqlEAbre(QStringLiteral("select * from veiculos where id=-1")); }

void Abre(Dataset& veiculo, const QVariant& id)
{
    veiculo.setSqlEAbre(QStringLiteral("select * from veiculos where id=?"), {id});
}

void Exclui(Database& db, const QVariant& id) { db.executa(QStringLiteral("delete from veiculos where id=?"), {id}); }

} // namespace Veiculos
