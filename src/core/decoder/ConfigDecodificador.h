#pragma once
// The decoder settings of this workstation, in trevolk.ini, section
// "Decodificador": Ativo (on/off), Endereco (host name or IP address) and
// Porta (5403 unless told).

#include "core/decoder/Protocolo.h"

#include <QString>

namespace Decodificador {

struct Config {
    bool ativo = false;
    QString endereco;
    quint16 porta = PortaPadrao;

    // Absent or unreadable keys take their defaults.
    static Config Ler(const QString& pastaPrograma);
    // Writes the three keys; everything else in the file stays as it is.
    bool Gravar(const QString& pastaPrograma, QString* erro = nullptr) const;
    // On, with an address and a port.
    bool utilizavel() const { return ativo && !endereco.trimmed().isEmpty() && porta != 0; }
};

} // namespace Decodificador
