#pragma once
// The company name the reports print in their header.

#include <QString>

class Database;

// The company of the settings row; empty without one. Throws DbError.
QString NomeEmpresa(Database& db);
