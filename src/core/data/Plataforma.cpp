#include "core/data/Plataforma.h"

#include <QDateTime>
#include <QSysInfo>
#include <QProcess>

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
    const AjusteData& a = ajusteData();
    return data.isValid() && a && a(data);
}

void InstalaAjusteData(AjusteData ajuste) { ajusteData() = std::move(ajuste); }

} // namespace Plataforma

