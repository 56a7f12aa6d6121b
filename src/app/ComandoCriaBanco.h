#pragma once
#include <QString>
// trevolk --create-database PATH|postgresql://user@host:port/database
int ComandoCriaBanco(const QString& caminho);
