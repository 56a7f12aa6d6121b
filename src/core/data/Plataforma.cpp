#include "core/data/Plataforma.h"

#include <QDateTime>
#include <QSysInfo>
#include <QProcess>
#include <QRegularExpression>
#include <utility>

namespace Plataforma {

namespace {
AjusteData& ajusteData()
{
    static AjusteData a;
    return a;
}
} // namespace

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

namespace {
std::function<bool(const QString&)>& sincronizacao()
{
    static std::function<bool(const QString&)> f;
    return f;
}
} // namespace

void DefineSincronizacao(std::function<bool(const QString&)> sincroniza) { sincronizacao() = std::move(sincroniza); }

bool SincronizaRelogio(const QString& servidor)
{
    if (sincronizacao())
        return sincronizacao()(servidor);
#ifdef Q_OS_WIN
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]*$"));
    if (!nome.match(servidor).hasMatch())
        return false;
    QProcess net;
    net.start(QStringLiteral("net"), {QStringLiteral("time"), QStringLiteral("\\\\") + servidor,
                                      QStringLiteral("/set"), QStringLiteral("/yes")});
    return net.waitForFinished(30000) && net.exitStatus() == QProcess::NormalExit && net.exitCode() == 0;
#else
    Q_UNUSED(servidor)
    return false;
#endif
}

QString NomeTerminal() { return QSysInfo::machineHostName(); }

bool AjustaDataLocal(const QDate& data)
{
    const AjusteData& a = ajusteData();
    return data.isValid() && a && a(data);
}

void InstalaAjusteData(AjusteData ajuste) { ajusteData() = std::move(ajuste); }

} // namespace Plataforma

