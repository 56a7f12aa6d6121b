#include "core/data/Plataforma.h"

#include <QDateTime>
#include <QSysInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <ctime>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace Plataforma {

void RegistraFirewall(const QString& programa)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("cmd"),
                            {QStringLiteral("/c"), QStringLiteral("netsh"), QStringLiteral("firewall"),
                             QStringLiteral("add"), QStringLiteral("allowedprogram"), programa,
                             QStringLiteral("Trevolk"), QStringLiteral("ENABLE")});
#else
    Q_UNUSED(programa)
#endif
}

bool EhCaminhoDeRede(const QString& caminho) { return caminho.startsWith(QLatin1String("\\\\")); }

QString ServidorDoCaminho(const QString& caminho)
{
    if (!EhCaminhoDeRede(caminho))
        return {};
    const QString resto = caminho.mid(2);
    const int barra = int(resto.indexOf(QLatin1Char('\\')));
    return barra < 0 ? QString() : resto.left(barra);
}

QString ComandoSincronizacao(const QString& servidor)
{
    return QStringLiteral("Net Time \\\\") + servidor + QStringLiteral(" /set /yes");
}

void SincronizaRelogio(const QString& servidor)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("cmd"), {QStringLiteral("/c"), ComandoSincronizacao(servidor)});
#else
    Q_UNUSED(servidor)
#endif
}

QString NomeTerminal() { return QSysInfo::machineHostName(); }

bool AjustaDataLocal(const QDate& data)
{
#ifdef Q_OS_UNIX
    // TREVOLK_SEM_RELOGIO keeps test runs (often as root) off the machine's clock.
    if (!data.isValid() || geteuid() != 0 || qEnvironmentVariableIsSet("TREVOLK_SEM_RELOGIO"))
        return false;
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime novo(data, agora.time());
    struct timeval tv;
    const qint64 ms = novo.toMSecsSinceEpoch();
    tv.tv_sec = time_t(ms / 1000);
    tv.tv_usec = suseconds_t((ms % 1000) * 1000);
    return settimeofday(&tv, nullptr) == 0;
#else
    Q_UNUSED(data)
    return false;
#endif
}

} // namespace Plataforma

