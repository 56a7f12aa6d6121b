#include "core/reports/Empresa.h"

#include "core/data/Database.h"

QString NomeEmpresa(Database& db) { return db.valor(QStringLiteral("select empresa from configuracoes")).toString(); }
