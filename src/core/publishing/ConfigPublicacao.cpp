#include "core/publishing/ConfigPublicacao.h"

#include "core/data/Configuracao.h"
#include "core/data/IniFile.h"

#include <QNetworkInterface>

namespace {
const QString kSecao = QStringLiteral("Config");
const QString kAtivo = QStringLiteral("ResultadosAoVivo");
const QString kPorta = QStringLiteral("PortaResultados");
} // namespace

ConfigPublicacao ConfigPublicacao::Ler(const QString& pastaPrograma)
{
    const IniFile ini(Configuracao::ArquivoIni(pastaPrograma));
    ConfigPublicacao c;
    c.ativo = ini.readBool(kSecao, kAtivo, false);
    const int porta = ini.readInteger(kSecao, kPorta, kPortaPadrao);
    c.porta = PortaValida(porta) ? porta : kPortaPadrao;
    return c;
}

bool ConfigPublicacao::Gravar(const QString& pastaPrograma, QString* erro) const
{
    IniFile ini(Configuracao::ArquivoIni(pastaPrograma));
    ini.writeBool(kSecao, kAtivo, ativo);
    ini.writeInteger(kSecao, kPorta, porta);
    return ini.save(erro);
}

QString EnderecoRedeLocal()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
            f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                return a.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

QString UrlResultados(const QString& endereco, int porta)
{
    return QStringLiteral("http://%1:%2/").arg(endereco).arg(porta);
}
