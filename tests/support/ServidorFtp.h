#pragma once
// A real FTP server for the tests (tests/support/servidor_ftp.py, Debian's
// python3-pyftpdlib), listening on 127.0.0.1 on a free port and serving a
// temporary folder with one account.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ServidorFtp {
public:
    ServidorFtp();
    ~ServidorFtp();
    ServidorFtp(const ServidorFtp&) = delete;
    ServidorFtp& operator=(const ServidorFtp&) = delete;

    // Starts the server (stopping a running one). With cortaApos > 0 the
    // server dies once that many bytes went through a data connection.
    bool inicia(qint64 cortaApos = 0);
    void para();
    // Waits for a server started with cortaApos to have died.
    bool esperaFim();

    QString pasta() const { return m_pasta.path() + QLatin1Char('/'); }
    QString endereco() const { return QStringLiteral("127.0.0.1:") + QString::number(m_porta); }
    int porta() const { return m_porta; }
    static QString usuario() { return QStringLiteral("suporte"); }
    static QString senha() { return QStringLiteral("s3nh@-de-teste"); }

    // A port on 127.0.0.1 where nothing listens.
    static int portaLivre();

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
};
