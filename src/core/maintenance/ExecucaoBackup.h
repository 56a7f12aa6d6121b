#pragma once
// The three backup commands of the main window: "Gerar backup", "Restaurar
// backup" and the automatic backup when the program is closed. They check
// the user's level, ask the questions, close the database connection while
// the file is copied or replaced and reopen it afterwards, whatever the
// outcome. What they need of the window comes through Tela.

#include <QDate>
#include <QString>
#include <functional>

class TDM;
struct Configuracao;
class QDateTime;

namespace Backup {

// What the commands ask of the main window. Each may be left empty.
struct Tela {
    // Places the pictures of the animation: the computer on the left for a
    // backup, on the right for a restore (the arrow points at the target).
    std::function<void(bool restauracao)> figuras;
    // Shows (true) the progress panel and starts its animation, or hides it.
    std::function<void(bool visivel)> painel;
    // false: every command disabled, the users button too; true: enabled again.
    std::function<void(bool habilitados)> comandos;
    // Hourglass (true) or normal (false) cursor.
    std::function<void(bool ocupado)> cursor;
    std::function<void(const QString& texto)> rotulo;
    std::function<void(int percentual)> barra;
    // Lets the user choose an archive to restore; empty when cancelled.
    std::function<QString()> escolheArquivo;
};

// "Gerar backup": the database into DM's CaminhoBackup. True on success.
bool GerarBackup(TDM& dm, const Tela& tela);

// "Restaurar backup": an archive chosen by the user replaces the database
// named by CaminhoBanco (never any other file). The chosen archive becomes
// CaminhoBackup until the program ends. The restored database must pass the
// engine's integrity check, be one of ours that this version opens, and open
// through the normal connection; otherwise it is refused and the working
// database stays. The replaced database is kept at CopiaAnterior (one
// generation) and the success message says where. True only when the
// restored database is open.
bool RestaurarBackup(TDM& dm, const Tela& tela);

// The archive written before an upgrade script runs: in the automatic backup
// folder when one is set and exists, otherwise beside the manual archive when
// its folder exists, otherwise in the program folder; named
// "trevolk_antes_do_script_" + yyyy-MM-dd_HH-mm-ss + ".bkp", a name the purge
// of dated archives leaves alone.
QString NomeBackupAntesDoScript(const Configuracao& config, const QString& pastaPrograma, const QDateTime& quando);
// Writes that archive of `banco`; false with the reason in `erro`.
bool BackupAntesDoScript(const QString& banco, const QString& arquivo, QString* erro);

// Where a restore keeps the database it replaced: the database's name + ".anterior".
QString CopiaAnterior(const QString& banco);

// On exit with BackupAutomatico set: the day's archive in
// CaminhoBackupAutomatico, then, once it is written, dated archives older
// than 14 days are deleted. No folder set, or an archive that cannot be
// written, is told to the user (MensagemSemPastaAutomatica,
// MensagemFalhaBackupAutomatico) and the program closes anyway. True when
// the day's archive was written.
bool BackupAoSair(TDM& dm, const Tela& tela, const QDate& hoje = QDate::currentDate());
QString MensagemSemPastaAutomatica();
QString MensagemFalhaBackupAutomatico(const QString& arquivo);

// The free space the commands see for an archive's path (-1 when unknown):
// EspacoLivre, unless another probe is set (tests: a small medium); an empty
// one puts EspacoLivre back. Each volume of an archive takes that space less
// 20 bytes, and a full one asks for the next disk:
// TextoPedeDisco(n, DriveDoArquivo(archive)), information, OK/Cancel.
using SondaEspaco = std::function<qint64(const QString& caminho)>;
void DefineSondaEspaco(SondaEspaco sonda);

} // namespace Backup
