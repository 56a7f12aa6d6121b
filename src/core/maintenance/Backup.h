#pragma once
// The backup archive: a compressed copy of the database file, written on
// demand, when the program is closed (dated archives in a folder) and read
// back by the restore.
//
// Format: a zip archive (libarchive) holding one entry, deflate level 1.
// Zip was chosen because any archive tool can open it to inspect or rescue
// the database by hand, it carries the stored size and a CRC of the entry
// (so a damaged archive is detected when it is read), and deflate level 1
// is the fastest setting that still compresses a database well.
//
// An archive larger than the room of its destination is split into volumes:
// the first keeps the archive's name, the next ones add ".002", ".003"...
// (NomeVolume); joined in order they are the zip. Each full volume is closed
// and the next disk asked for (aoPedirDisco) before the next is written. A
// backup that stops part-way removes the volumes it wrote (those still on
// the medium in the drive); a restore reads the volumes in order, asking for
// each, and a missing or stale volume fails the zip's checks (sizes, CRC),
// so an incomplete set never restores.
//
// Each volume and a restored database are written to a temporary file next
// to their target and renamed over it only when complete, so a failure never
// leaves half a file behind. A restored database is checked (aoVerificar)
// before it takes the old one's place, and the old one can be kept beside it
// (CopiaAnterior).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace Backup {

// Failure codes of the archive, each with its fixed text (TextoErro).
enum Erro {
    LeituraArquivo = 1,      // "Cannot read file"
    SobrescritaArquivo = 2,  // "Overwriting file failed"
    LeituraArquivoBackup = 3, // "Cannot read archive"
    GravacaoArquivoBackup = 4, // "Cannot write to archive"
    TipoInvalido = 5,        // "Invalid archive type"
    Compressao = 6,          // "Compression error"
};
QString TextoErro(int codigo);

// The archive component. Set the events, then call Backup or Restore; both
// return false after reporting the failure through aoErro.
class ArquivoBackup {
public:
    // Progress of the file being stored or restored (0 to 100).
    std::function<void(const QString& arquivo, int percentual)> aoProgresso;
    // The file about to be restored, under the name it is written to.
    std::function<void(const QString& arquivo)> aoRestaurar;
    // A failure: its code and a text made of the code's text and the detail
    // ("Cannot write to archive: /x/y.bkp: No space left on device").
    std::function<void(int codigo, const QString& texto)> aoErro;

    // Largest size, in bytes, of one volume (the free space of its drive); 0
    // for no limit. Without aoPedirDisco an archive that would be larger
    // fails with GravacaoArquivoBackup instead of filling the disk.
    qint64 TamanhoMaximo = 0;

    // Restore: checks the restored file, complete and closed, before it takes
    // the target's place; false refuses it (the callback tells the user why)
    // and the target is left as it was.
    std::function<bool(const QString& arquivo)> aoVerificar;
    // Restore: when set, the file the restore replaces is kept under this
    // name, with its journal files, replacing an older one there.
    QString CopiaAnterior;
    // Free bytes of the folder of a file; EspacoLivre when empty.
    std::function<qint64(const QString& arquivo)> espacoLivre;

    // Volume `volume` (2, 3, ...) is needed: true once the user put it in
    // the drive (swapped the medium), false stops the backup or the restore.
    // Left empty, an archive that does not fit fails instead of spanning
    // volumes, and a restore reads the one file only.
    std::function<bool(int volume)> aoPedirDisco;
    // Backup: the room for volume 1, 2, ..., asked when the volume starts
    // (after the disk was swapped); -1 for no limit, 0 for no room (the
    // disk is asked for again; for the first volume the backup fails).
    // TamanhoMaximo for every volume when empty.
    std::function<qint64(int volume)> limiteVolume;
    // Backup: the number of volumes written by the last successful Backup.
    int Volumes() const { return m_volumes; }

    // Compresses the files (each stored under its full path) into a new
    // archive that replaces `arquivoBackup` (and the volumes of an earlier
    // archive of that name past the ones written).
    bool Backup(const QStringList& arquivos, const QString& arquivoBackup);

    // Restores the database held by `arquivoBackup` into `destino`,
    // replacing it. The volumes are read in order to the archive's end, each
    // asked for; an archive that does not end with the zip's end record is
    // incomplete. The archive must hold exactly one regular file and that
    // file must be a database ("SQLite format 3" header); otherwise nothing
    // is written. The full path stored in the archive is only reported: the
    // file always goes to `destino`, so an archive made elsewhere cannot
    // choose where it writes. The bytes actually written are counted: the
    // restore stops at the size the archive declares, at the free space of
    // the target's drive (a relative target is resolved first) and at
    // TamanhoMaximo when set, whichever comes first.
    bool Restore(const QString& arquivoBackup, const QString& destino);

    // True when the last successful Restore kept the replaced file at CopiaAnterior.
    bool GuardouAnterior() const { return m_guardouAnterior; }

    // The name stored in the archive of the last successful Restore.
    QString NomeArmazenado() const { return m_nomeArmazenado; }

private:
    bool falha(int codigo, const QString& detalhe);
    int m_volumes = 0;
    QString m_nomeArmazenado;
    bool m_guardouAnterior = false;
};

// The file of volume `volume` of an archive: the archive itself for the
// first, the archive + ".002", ".003"... for the next ones.
QString NomeVolume(const QString& arquivoBackup, int volume);

// Free bytes of the drive holding `caminho` (a file or folder, which need not
// exist yet: its nearest existing folder is asked); -1 when it cannot be known.
qint64 EspacoLivre(const QString& caminho);

// The automatic backup archive of the day: the folder (a separator is added
// when missing) + "dd_mm_yyyy" + ".bkp".
QString NomeBackupAutomatico(const QString& pasta, const QDate& dia);

// True for a name whose first ten characters, with "_" read as "/", are a
// date (dd/mm/yyyy) more than 14 whole days away from `hoje`.
bool BackupVencido(const QString& nomeArquivo, const QDate& hoje);

// Deletes the files (not folders) of `pasta` for which BackupVencido holds,
// whatever their extension. Returns the names deleted.
QStringList RemoveBackupsVencidos(const QString& pasta, const QDate& hoje);

// The label text for a file being copied: "Copiando " + the name, or
// "Copiando ..." + its last 50 characters when the name is longer than 51.
QString TextoCopiando(const QString& arquivo);

// The drive named when a disk is asked for: the folder of the archive (the
// medium where it is written or read), up to and with its last separator.
QString DriveDoArquivo(const QString& arquivo);
// "Insira o disco " + disco + " no drive '" + drive + "' e pressione ENTER".
QString TextoPedeDisco(int disco, const QString& drive);

} // namespace Backup
