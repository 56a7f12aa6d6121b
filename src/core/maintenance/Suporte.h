#pragma once
// "Enviar banco de dados ao servidor": a consistent copy of the open
// database (trevolk.dat_ beside it), compressed into the support archive
// named after the company's CPF/CNPJ digits, appended on the vendor's FTP
// server under the same name.

#include "core/maintenance/Online.h"

#include <QString>

class Database;
class TDM;

namespace Online {

// The support archive's name: the CPF or CNPJ as edited, without its ".",
// "-" and "/", followed by ".bkp" (an empty cnpj gives ".bkp").
QString NomeArquivoSuporte(const QString& cnpj);

// Writes a consistent copy of the open database to `destino`, made by the
// engine while the database stays open and in use (other workstations
// included). The copy is written beside its target and renamed over it only
// when complete. False, with the reason in *erro, on failure.
bool CopiaBanco(Database& db, const QString& destino, QString* erro = nullptr);

// The command, from the question to the final message. True when the
// archive reached the server.
bool EnviarBanco(TDM& dm, const Enderecos& enderecos, const Progresso& progresso);

} // namespace Online
