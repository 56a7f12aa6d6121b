#pragma once
// Vehicles: the record the edit window works on and the deletion from the list.

#include <QVariant>

class Database;
class Dataset;

namespace Veiculos {

// Opens `veiculo` (the vehicle table's dataset) with no row, ready for a new
// vehicle to be appended. Throws DbError.
void AbreVazio(Dataset& veiculo);
// Opens `veiculo` on the vehicle `id`. Throws DbError.
void Abre(Dataset& veiculo, const QVariant& id);
// Deletes the vehicle `id`; its inscriptions in heats go with it. Throws DbError.
void Exclui(Database& db, const QVariant& id);

} // namespace Veiculos
