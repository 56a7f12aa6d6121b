#include "core/decoder/ConfigDecodificador.h"

#include "core/data/Configuracao.h"
#include "core/data/IniFile.h"

namespace Decodificador {

namespace {
const QString kSecao = QStringLiteral("Decodificador");
}

Config Config::Ler(const QString& pastaPrograma)
{
    const IniFile ini(Configuracao::ArquivoIni(pastaPrograma));
    Config c;
    c.ativo = ini.readBool(kSecao, QStringLiteral("Ativo"), false);
    c.endereco = ini.readString(kSecao, QStringLiteral("Endereco"), QString()).trimmed();
    const int porta = ini.readInteger(kSecao, QStringLiteral("Porta"), PortaPadrao);
    c.porta = porta > 0 && porta <= 65535 ? quint16(porta) : PortaPadrao;
    return c;
}

bool Config::Gravar(const QString& pastaPrograma, QString* erro) const
{
    IniFile ini(Configuracao::ArquivoIni(pastaPrograma));
    ini.writeBool(kSecao, QStringLiteral("Ativo"), ativo);
    ini.writeString(kSecao, QStringLiteral("Endereco"), endereco.trimmed());
    ini.writeInteger(kSecao, QStringLiteral("Porta"), porta);
    return ini.save(erro);
}

} // namespace Decodificador
