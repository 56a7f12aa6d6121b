#pragma once
// The workstation settings kept in trevolk.ini (section "Config") in the
// program folder. They are read once at start and held in memory; only the
// setup window changes them and writes them back.

#include <QString>

struct Configuracao
{
    QString CaminhoBanco;            // full path of the database file
    QString CaminhoBackup;           // file written by the manual backup (always named trevolk.bkp)
    bool BackupAutomatico = false;   // back up when the program is closed
    QString CaminhoBackupAutomatico; // folder that receives the automatic backups
    bool DisplaySecundario = false;  // show the spectator display when a heat is run
    int MonitorSecundario = 1;       // zero-based monitor of the spectator display
    bool CorGrade = true;            // alternate white and silver report rows (edited by hand only)

    // The engine: "SQLite" (the file CaminhoBanco) or "PostgreSQL" (a server
    // shared by the workstations). The password is SenhaBanco, read apart.
    QString Banco = QStringLiteral("SQLite");
    QString ServidorBanco;           // host name or address of the server
    int PortaBanco = 5432;
    QString NomeBanco;               // database on the server
    QString UsuarioBanco;

    bool BancoServidor() const;
    // What the connection opens: CaminhoBanco, or the server's
    // postgresql://user@host:port/database address (never with a password).
    QString Conexao() const;

    // Reads pastaPrograma + "trevolk.ini"; pastaPrograma ends with its
    // separator. Absent or unreadable keys take their defaults.
    static Configuracao Ler(const QString& pastaPrograma);

    // Writes the six keys the setup window owns, in this order: CaminhoBanco,
    // CaminhoBackup, BackupAutomatico, CaminhoBackupAutomatico,
    // DisplaySecundario, MonitorSecundario; then the engine keys (Banco,
    // ServidorBanco, PortaBanco, NomeBanco, UsuarioBanco) when the engine is a
    // server or the file already names one. CorGrade, SenhaBanco and anything
    // else in the file are left as they are.
    bool Gravar(const QString& pastaPrograma, QString* erro = nullptr) const;

    static QString ArquivoIni(const QString& pastaPrograma);
};
