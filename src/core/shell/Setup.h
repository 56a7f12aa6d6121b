#pragma once
// The rules of the setup window that need no window: the checks of
// "Confirma" in their order, the backup paths built from a chosen folder and
// the monitor list.

#include <QString>
#include <QStringList>

namespace Setup {

// What "Confirma" checks, in this order; the first failure stops it.
enum class Falha {
    Nenhuma,
    Desconectado,
    EmpresaVazia,
    CidadeVazia,
    BancoInvalido,
    CpfCnpjInvalido,
    PastaBackupAutomaticoVazia
};

struct Dados {
    bool conectado = false;
    QString empresa;
    QString cidade;
    QString caminhoBanco;
    QString cpfCnpj;
};

Falha Verifica(const Dados& dados);
// The last check: the automatic backup on exit needs a folder to write to.
Falha VerificaBackupAutomatico(bool ligado, const QString& pasta);
QString Mensagem(Falha falha);

// The message of a company field typed into while no database is connected
// (the same text as the first check).
QString MensagemDesconectado();

// Name of the manual backup file; the setup always names it so.
QString NomeArquivoBackup(); // "trevolk.bkp"
// The default manual backup path, "a:\trevolk.bkp".
QString CaminhoBackupPadrao();

// A chosen folder with its separator at the end: the separator the folder
// already uses ("\" for "C:\Backup", "/" for "/srv/copias"), added only when missing.
QString PastaComSeparador(const QString& pasta);
// The manual backup path for a chosen folder: the folder, its separator and "trevolk.bkp".
QString CaminhoBackupNaPasta(const QString& pasta);
// Leaving the manual backup path: a path whose file name is not
// "trevolk.bkp" becomes the default path.
QString ConfereCaminhoBackup(const QString& caminho);

// "Monitor 1" ... "Monitor n".
QStringList ListaMonitores(int quantidade);
// The monitor of the spectator display: the chosen one when it exists; with
// the display on and no valid choice, the last monitor; -1 with the display off
// and no valid choice.
int MonitorDoDisplay(bool exibir, int escolhido, int quantidade);

} // namespace Setup
