#pragma once
#include <QString>
// trevolk --copy-database FROM TO: the whole database into a new one.
int ComandoCopiaBanco(const QString& origem, const QString& destino);
