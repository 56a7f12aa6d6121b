#pragma once
// The live results settings of this workstation, kept in trevolk.ini beside
// the others (section "Config"): whether the server runs and on which port.
// Off unless switched on in setup.

#include <QString>

struct ConfigPublicacao {
    static constexpr int kPortaPadrao = 8080;
    bool ativo = false;
    int porta = kPortaPadrao;

    static ConfigPublicacao Ler(const QString& pastaPrograma);
    bool Gravar(const QString& pastaPrograma, QString* erro = nullptr) const;
    // A TCP port a server may listen on: 1 to 65535.
    static bool PortaValida(int porta) { return porta >= 1 && porta <= 65535; }
};

// The address to give people: the first IPv4 address of a running, non-loopback
// network interface, or 127.0.0.1 when the machine has none.
QString EnderecoRedeLocal();
// "http://ADDRESS:PORT/"
QString UrlResultados(const QString& endereco, int porta);
