#include "core/data/Configuracao.h"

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
    return c;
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
    return ini.save(erro);
}
