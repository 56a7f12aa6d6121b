#include "support/ServidorFtp.h"

#include <QFileInfo>

ServidorFtp::ServidorFtp() = default;

ServidorFtp::~ServidorFtp() { para(); }

bool ServidorFtp::inicia(qint64 cortaApos)
{
    para();
    // Debian's interpreter, where python3-pyftpdlib is installed.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QStringList args{QStringLiteral(TREVOLK_TEST_SUPPORT "/servidor_ftp.py"),
                     QStringLiteral("--pasta"),
                     m_pasta.path(),
                     QStringLiteral("--usuario"),
                     usuario(),
                     QStringLiteral("--senha"),
                     senha()};
    if (cortaApos > 0)
        args << QStringLiteral("--corta") << QString::number(cortaApos);
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processo.start(python, args);
    if (!m_processo.waitForStarted())
        return false;
    // The first line is the port; it comes once the server listens.
    while (!m_processo.canReadLine()) {
        if (!m_processo.waitForReadyRead(30000))
            return false;
    }
    m_porta = m_processo.readLine().trimmed().toInt();
    return m_porta > 0;
}

void ServidorFtp::para()
{
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.kill();
        m_processo.waitForFinished();
    }
}

bool ServidorFtp::esperaFim()
{
    return m_processo.state() == QProcess::NotRunning || m_processo.waitForFinished(30000);
}

int ServidorFtp::portaLivre()
{
    // The port a server was given, once that server is gone.
    ServidorFtp s;
    if (!s.inicia())
        return 0;
    const int porta = s.porta();
    s.para();
    return porta;
}
