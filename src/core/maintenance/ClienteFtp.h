#pragma once
// The FTP client of the support upload and of the update download (libcurl).
// Passive mode, no proxy; the account and password go to the server only in
// the login and never into a URL, a log or an error text.

#include <QString>
#include <functional>
#include <memory>

namespace Online {

// Where the vendor's FTP server is and how to log in.
struct ContaFtp {
    QString servidor; // host name or address, optionally ":port" (21 by default)
    QString usuario;
    QString senha;
};

class ClienteFtp {
public:
    explicit ClienteFtp(ContaFtp conta);
    ~ClienteFtp();
    ClienteFtp(const ClienteFtp&) = delete;
    ClienteFtp& operator=(const ClienteFtp&) = delete;

    // Bytes moved so far in the transfer under way (both directions).
    std::function<void(qint64 feitos)> aoTransferir;

    // Connects and logs in; the connection is kept for the transfers that follow.
    bool Conecta();
    // Sends the local file under `nomeRemoto` in the account's folder, appended
    // to what is there (APPE) when `anexa`, replacing it otherwise.
    bool Envia(const QString& arquivoLocal, const QString& nomeRemoto, bool anexa);
    // Size of a file on the server, or -1 when it cannot be known.
    qint64 Tamanho(const QString& nomeRemoto);
    // Downloads `nomeRemoto` into `arquivoLocal`. The file is replaced only
    // when the whole of it arrived; a cut transfer leaves the old file (or
    // none) and no partial file behind.
    bool Baixa(const QString& nomeRemoto, const QString& arquivoLocal);
    void Desconecta();

    bool Conectado() const { return m_conectado; }
    // The last failure, for the log (no password in it).
    QString Erro() const { return m_erro; }
    // True when the last failure was the server refusing the account or password.
    bool LoginRecusado() const { return m_loginRecusado; }

    // True for a server text that names only a host (name, IPv4 or [IPv6])
    // and an optional port, so that a setting cannot change what the URL does.
    static bool ServidorValido(const QString& servidor);

private:
    struct Curl;
    bool executa(const QString& nomeRemoto);
    QString url(const QString& nomeRemoto) const;

    ContaFtp m_conta;
    std::unique_ptr<Curl> m_curl;
    bool m_conectado = false;
    bool m_loginRecusado = false;
    QString m_erro;
};

} // namespace Online
