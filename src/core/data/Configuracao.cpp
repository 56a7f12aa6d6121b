#include "core/data/Configuracao.h"

#include "core/data/Dialeto.h"
#include "core/data/IniFile.h"

namespace {
const QString kSecao = QStringLiteral("Config");
}

QString Configuracao::ArquivoIni(const QString& pastaPrograma)
{
    return pastaPrograma + QStringLiteral("trevolk.ini");
}

Configuracao Configuracao::Ler(const QString& pastaPrograma)
{
    const IniFile ini(ArquivoIni(pastaPrograma));
    Configuracao c;
    c.CaminhoBanco = ini.readString(kSecao, QStringLiteral("CaminhoBanco"), pastaPrograma + QStringLiteral("trevolk.dat"));
    c.CaminhoBackup = ini.readString(kSecao, QStringLiteral("CaminhoBackup"), QStringLiteral("a:\\trevolk.bkp"));
    c.BackupAutomatico = ini.readBool(kSecao, QStringLiteral("BackupAutomatico"), false);
    c.CaminhoBackupAutomatico = ini.readString(kSecao, QStringLiteral("CaminhoBackupAutomatico"), QString());
    c.DisplaySecundario = ini.readBool(kSecao, QStringLiteral("DisplaySecundario"), false);
    c.MonitorSecundario = ini.readInteger(kSecao, QStringLiteral("MonitorSecundario"), 1);
    c.CorGrade = ini.readBool(kSecao, QStringLiteral("CorGrade"), true);
    c.Banco = ini.readString(kSecao, QStringLiteral("Banco"), QStringLiteral("SQLite"));
    c.ServidorBanco = ini.readString(kSecao, QStringLiteral("ServidorBanco"), QString());
    c.PortaBanco = ini.readInteger(kSecao, QStringLiteral("PortaBanco"), 5432);
    c.NomeBanco = ini.readString(kSecao, QStringLiteral("NomeBanco"), QString());
    c.UsuarioBanco = ini.readString(kSecao, QStringLiteral("UsuarioBanco"), QString());
    return c;
}

bool Configuracao::BancoServidor() const
{
    return Banco.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

QString Configuracao::Conexao() const
{
    if (!BancoServidor())
        return CaminhoBanco;
    ConexaoServidor c;
    c.servidor = ServidorBanco.trimmed();
    c.porta = PortaBanco;
    c.banco = NomeBanco.trimmed();
    c.usuario = UsuarioBanco.trimmed();
    return c.caminho();
}

bool Configuracao::Gravar(const QString& pastaPrograma, QString* erro) const
{
    IniFile ini(ArquivoIni(pastaPrograma));
    ini.writeString(kSecao, QStringLiteral("CaminhoBanco"), CaminhoBanco);
    ini.writeString(kSecao, QStringLiteral("CaminhoBackup"), CaminhoBackup);
    ini.writeBool(kSecao, QStringLiteral("BackupAutomatico"), BackupAutomatico);
    ini.writeString(kSecao, QStringLiteral("CaminhoBackupAutomatico"), CaminhoBackupAutomatico);
    ini.writeBool(kSecao, QStringLiteral("DisplaySecundario"), DisplaySecundario);
    ini.writeInteger(kSecao, QStringLiteral("MonitorSecundario"), MonitorSecundario);
    // A file that never named an engine stays as it was for the file database.
    if (BancoServidor() || !ini.readString(kSecao, QStringLiteral("Banco"), QString()).isEmpty()) {
        ini.writeString(kSecao, QStringLiteral("Banco"), BancoServidor() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        ini.writeString(kSecao, QStringLiteral("ServidorBanco"), ServidorBanco);
        ini.writeInteger(kSecao, QStringLiteral("PortaBanco"), PortaBanco);
        ini.writeString(kSecao, QStringLiteral("NomeBanco"), NomeBanco);
        ini.writeString(kSecao, QStringLiteral("UsuarioBanco"), UsuarioBanco);
    }
    return ini.save(erro);
}
