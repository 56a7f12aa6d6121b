#include "core/maintenance/Backup.h"

#include "core/common/Formatos.h"
#include "core/shell/Setup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <memory>

namespace Backup {

namespace {

constexpr qint64 kBloco = 64 * 1024;
// The size of the zip's end record, the last bytes of an archive.
constexpr int kCauda = 22;

// The errno libarchive gives for data that is not of a supported format.
#ifdef EFTYPE
constexpr int kErroFormato = EFTYPE;
#else
constexpr int kErroFormato = EILSEQ;
#endif

// The first 16 bytes of every SQLite 3 database file.
const QByteArray& cabecalhoSqlite()
{
    static const QByteArray c("SQLite format 3\0", 16);
    return c;
}

struct FechaLeitura {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct FechaEscrita {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The archive is written through this sink: each volume goes to a
// QSaveFile (temporary file, renamed on commit) and never grows past its
// limit; a full volume is committed and the next disk asked for.
struct Saida {
    // A committed volume, as it was written: a backup stopped later removes
    // it only while it is still that file (the medium may have been swapped).
    struct Gravado {
        QString nome;
        qint64 tamanho = 0;
        QDateTime alterado;
    };
    const ArquivoBackup* dono = nullptr;
    QString base;
    std::unique_ptr<QSaveFile> arquivo;
    int volume = 0;
    qint64 escritos = 0; // in the current volume
    qint64 limite = -1;  // of the current volume; -1 for none
    QList<Gravado> gravados;
    bool excedeu = false;
    bool falhou = false;
    bool cancelou = false;
    bool encerrado = false;

    bool commit(archive* a)
    {
        const QString nome = arquivo->fileName();
        if (!arquivo->commit()) {
            falhou = true;
            archive_set_error(a, EIO, "%s: %s", QFile::encodeName(nome).constData(),
                              arquivo->errorString().toUtf8().constData());
            return false;
        }
        arquivo.reset();
        const QFileInfo info(nome);
        gravados.append({nome, info.size(), info.lastModified()});
        return true;
    }

    // Takes back what a backup stopped part-way wrote.
    void desfaz()
    {
        encerrado = true; // the archive's own clean-up writes nothing more
        if (arquivo)
            arquivo->cancelWriting();
        arquivo.reset();
        for (const Gravado& g : std::as_const(gravados)) {
            const QFileInfo info(g.nome);
            if (info.isFile() && info.size() == g.tamanho && info.lastModified() == g.alterado)
                QFile::remove(g.nome);
        }
        gravados.clear();
    }
};

// The room of volume v: -1 for no limit, 0 for none at all.
qint64 limiteDe(const Saida& s, int v)
{
    if (s.dono->limiteVolume)
        return qMax<qint64>(s.dono->limiteVolume(v), -1);
    return s.dono->TamanhoMaximo > 0 ? s.dono->TamanhoMaximo : -1;
}

bool abreVolume(Saida& s, int v, qint64 limite, archive* a)
{
    auto f = std::make_unique<QSaveFile>(NomeVolume(s.base, v));
    if (!f->open(QIODevice::WriteOnly)) {
        s.falhou = true;
        archive_set_error(a, EIO, "%s: %s", QFile::encodeName(f->fileName()).constData(),
                          f->errorString().toUtf8().constData());
        return false;
    }
    s.arquivo = std::move(f);
    s.volume = v;
    s.escritos = 0;
    s.limite = limite;
    return true;
}

// Closes the full volume and asks for the next disk until one has room.
bool proximoVolume(Saida& s, archive* a)
{
    if (!s.dono->aoPedirDisco) {
        s.excedeu = true;
        archive_set_error(a, ENOSPC, "espaço insuficiente no destino");
        return false;
    }
    if (!s.commit(a))
        return false;
    const int v = s.volume + 1;
    for (;;) {
        if (!s.dono->aoPedirDisco(v)) {
            s.cancelou = true;
            archive_set_error(a, ECANCELED, "backup cancelado no disco %d", v);
            return false;
        }
        const qint64 limite = limiteDe(s, v);
        if (limite != 0)
            return abreVolume(s, v, limite, a);
    }
}

la_ssize_t escreveSaida(archive* a, void* dados, const void* buffer, size_t tamanho)
{
    auto* s = static_cast<Saida*>(dados);
    if (s->encerrado || !s->arquivo)
        return -1;
    const char* p = static_cast<const char*>(buffer);
    auto resto = static_cast<qint64>(tamanho);
    while (resto > 0) {
        const qint64 cabe = s->limite < 0 ? resto : s->limite - s->escritos;
        if (cabe <= 0) {
            if (!proximoVolume(*s, a))
                return -1;
            continue;
        }
        const qint64 n = qMin(cabe, resto);
        if (s->arquivo->write(p, n) != n) {
            s->falhou = true;
            archive_set_error(a, EIO, "%s", s->arquivo->errorString().toUtf8().constData());
            return -1;
        }
        s->escritos += n;
        p += n;
        resto -= n;
    }
    return static_cast<la_ssize_t>(tamanho);
}

// The archive is read through this source: at the end of a volume the next
// one is asked for and read on, for as long as the zip needs more. Only an
// archive that starts as a zip does (a file of anything else ends where it
// ends, with no disk asked for).
struct Entrada {
    const ArquivoBackup* dono = nullptr;
    QString base;
    int volume = 1;
    QFile arquivo;
    bool zip = false;
    qint64 lidos = 0;  // of the whole archive, every volume
    QByteArray cauda;  // its last 22 bytes so far
    char bloco[kBloco];

    void guardaCauda(qint64 n)
    {
        if (n >= kCauda)
            cauda = QByteArray(bloco + n - kCauda, kCauda);
        else
            cauda = (cauda + QByteArray(bloco, n)).right(kCauda);
        lidos += n;
    }

    // True when what was read ends with the zip's end record (written with
    // no comment) and that record places the directory just before it: the
    // archive is whole, there is no further volume to ask for.
    bool fimDoZip() const
    {
        if (cauda.size() != kCauda || !cauda.startsWith("PK\x05\x06"))
            return false;
        auto le32 = [this](int i) {
            return qint64(quint8(cauda[i])) | qint64(quint8(cauda[i + 1])) << 8 |
                   qint64(quint8(cauda[i + 2])) << 16 | qint64(quint8(cauda[i + 3])) << 24;
        };
        const bool semComentario = cauda[20] == 0 && cauda[21] == 0;
        const qint64 tamanho = le32(12);
        const qint64 inicio = le32(16);
        // Past 4 GiB the places are in the zip64 records.
        if (inicio == 0xffffffff)
            return semComentario;
        return semComentario && inicio + tamanho == lidos - kCauda;
    }
};

la_ssize_t leEntrada(archive* a, void* dados, const void** buffer)
{
    auto* e = static_cast<Entrada*>(dados);
    for (;;) {
        const bool inicio = e->volume == 1 && e->arquivo.pos() == 0;
        const qint64 n = e->arquivo.read(e->bloco, kBloco);
        if (n > 0) {
            if (inicio)
                e->zip = n >= 4 && std::memcmp(e->bloco, "PK\x03\x04", 4) == 0;
            e->guardaCauda(n);
            *buffer = e->bloco;
            return static_cast<la_ssize_t>(n);
        }
        if (n < 0) {
            archive_set_error(a, EIO, "%s", e->arquivo.errorString().toUtf8().constData());
            return -1;
        }
        // The end of a volume while the archive goes on.
        if (!e->zip || !e->dono->aoPedirDisco || e->fimDoZip())
            return 0;
        e->arquivo.close();
        const int v = e->volume + 1;
        for (;;) {
            if (!e->dono->aoPedirDisco(v)) {
                archive_set_error(a, ECANCELED, "restauração cancelada no disco %d", v);
                return -1;
            }
            e->arquivo.setFileName(NomeVolume(e->base, v));
            if (e->arquivo.open(QIODevice::ReadOnly))
                break;
        }
        e->volume = v;
    }
}

QString textoArchive(archive* a)
{
    const char* t = archive_error_string(a);
    return t ? QString::fromUtf8(t) : QString();
}

int percentual(qint64 feito, qint64 total)
{
    if (total <= 0)
        return 100;
    return static_cast<int>(qBound(qint64(0), feito * 100 / total, qint64(100)));
}

} // namespace

QString TextoErro(int codigo)
{
    switch (codigo) {
    case LeituraArquivo:
        return QStringLiteral("Cannot read file");
    case SobrescritaArquivo:
        return QStringLiteral("Overwriting file failed");
    case LeituraArquivoBackup:
        return QStringLiteral("Cannot read archive");
    case GravacaoArquivoBackup:
        return QStringLiteral("Cannot write to archive");
    case TipoInvalido:
        return QStringLiteral("Invalid archive type");
    case Compressao:
        return QStringLiteral("Compression error");
    default:
        return QStringLiteral("Cannot create temporary file to save the file IDs");
    }
}

bool ArquivoBackup::falha(int codigo, const QString& detalhe)
{
    if (aoErro)
        aoErro(codigo, detalhe.isEmpty() ? TextoErro(codigo) : TextoErro(codigo) + QStringLiteral(": ") + detalhe);
    return false;
}

bool ArquivoBackup::Backup(const QStringList& arquivos, const QString& arquivoBackup)
{
    m_volumes = 0;
    Saida saida;
    saida.dono = this;
    saida.base = arquivoBackup;
    std::unique_ptr<archive, FechaEscrita> a(archive_write_new());
    // Whatever stops the backup part-way takes the volumes it wrote along.
    struct Desfaz {
        Saida& s;
        bool ativo = true;
        ~Desfaz()
        {
            if (ativo)
                s.desfaz();
        }
    } desfaz{saida};
    const qint64 primeiro = limiteDe(saida, 1);
    if (primeiro == 0)
        return falha(GravacaoArquivoBackup, arquivoBackup + QStringLiteral(": espaço insuficiente no destino"));
    if (!abreVolume(saida, 1, primeiro, a.get()))
        return falha(GravacaoArquivoBackup, textoArchive(a.get()));

    archive_write_set_format_zip(a.get());
    archive_write_set_format_option(a.get(), "zip", "compression", "deflate");
    archive_write_set_format_option(a.get(), "zip", "compression-level", "1");
    // No padding after the central directory: the archive ends where zip says.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (archive_write_open2(a.get(), &saida, nullptr, escreveSaida, nullptr, nullptr) != ARCHIVE_OK)
        return falha(GravacaoArquivoBackup, textoArchive(a.get()));

    // A failure of the archive while writing: the sink tells a full or
    // unwritable target (or a next disk refused) from a fault of the compressor.
    auto falhaEscrita = [&] {
        const QString detalhe = textoArchive(a.get());
        const int codigo = (saida.excedeu || saida.falhou || saida.cancelou) ? GravacaoArquivoBackup : Compressao;
        return falha(codigo, arquivoBackup + QStringLiteral(": ") + detalhe);
    };

    for (const QString& nome : arquivos) {
        const QFileInfo info(nome);
        const QString completo = info.absoluteFilePath();
        QFile origem(completo);
        if (!info.isFile() || !origem.open(QIODevice::ReadOnly))
            return falha(LeituraArquivo, completo + QStringLiteral(": ") +
                                             (info.exists() ? origem.errorString() : QStringLiteral("arquivo não encontrado")));
        const qint64 total = origem.size();

        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(e.get(), completo.toUtf8().constData());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), total);
        archive_entry_set_mtime(e.get(), info.lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK)
            return falhaEscrita();

        if (aoProgresso)
            aoProgresso(completo, 0);
        qint64 lidos = 0;
        QByteArray bloco;
        while (!(bloco = origem.read(kBloco)).isEmpty()) {
            if (archive_write_data(a.get(), bloco.constData(), static_cast<size_t>(bloco.size())) < 0)
                return falhaEscrita();
            lidos += bloco.size();
            if (aoProgresso)
                aoProgresso(completo, percentual(lidos, total));
        }
        if (origem.error() != QFileDevice::NoError || lidos != total)
            return falha(LeituraArquivo, completo + QStringLiteral(": ") + origem.errorString());
        if (aoProgresso)
            aoProgresso(completo, 100);
    }

    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return falhaEscrita();
    if (!saida.commit(a.get()))
        return falha(GravacaoArquivoBackup, textoArchive(a.get()));
    desfaz.ativo = false;
    m_volumes = saida.volume;
    // Volumes of an earlier, larger archive of this name are no part of this one.
    for (int v = saida.volume + 1; QFileInfo::exists(NomeVolume(arquivoBackup, v)); ++v)
        QFile::remove(NomeVolume(arquivoBackup, v));
    return true;
}

namespace {

// The journal files the engine may keep beside a database file.
const char* const kSufixosDiario[] = {"-journal", "-wal", "-shm"};

bool renomeia(const QString& de, const QString& para, QString* erro)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(de).toStdString()),
                            std::filesystem::path(QFile::encodeName(para).toStdString()), ec);
    if (ec && erro)
        *erro = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

// Removes the file on destruction unless released: a restore that fails at
// any step leaves nothing behind.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(const QString& destino)
    {
        QTemporaryFile t(destino + QStringLiteral(".XXXXXX"));
        t.setAutoRemove(false);
        if (t.open())
            m_nome = t.fileName();
    }
    ~ArquivoTemporario()
    {
        if (!m_nome.isEmpty())
            QFile::remove(m_nome);
    }
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
    QString nome() const { return m_nome; }
    void solta() { m_nome.clear(); }

private:
    QString m_nome;
};

} // namespace

bool ArquivoBackup::Restore(const QString& arquivoBackup, const QString& destinoDado)
{
    m_nomeArmazenado.clear();
    m_guardouAnterior = false;
    if (!QFileInfo(arquivoBackup).isFile())
        return falha(LeituraArquivoBackup, arquivoBackup + QStringLiteral(": arquivo não encontrado"));
    // Messages name the path as configured; the work is done on the absolute
    // one, so the free space of a relative target is known as well.
    const QString& destino = destinoDado;
    const QString absoluto = QFileInfo(destinoDado).absoluteFilePath();

    // The volumes, read in order (declared first: the reader goes before them).
    auto fonte = std::make_unique<Entrada>();
    fonte->dono = this;
    fonte->base = arquivoBackup;
    fonte->arquivo.setFileName(arquivoBackup);
    if (!fonte->arquivo.open(QIODevice::ReadOnly))
        return falha(LeituraArquivoBackup, arquivoBackup + QStringLiteral(": ") + fonte->arquivo.errorString());

    std::unique_ptr<archive, FechaLeitura> a(archive_read_new());
    archive_read_support_format_zip(a.get());
    // Not a zip at all, or a damaged one, tell apart by the library's errno.
    auto falhaLeitura = [&] {
        const int codigo = archive_errno(a.get()) == kErroFormato ? TipoInvalido : LeituraArquivoBackup;
        return falha(codigo, arquivoBackup + QStringLiteral(": ") + textoArchive(a.get()));
    };
    if (archive_read_open(a.get(), fonte.get(), nullptr, leEntrada, nullptr) != ARCHIVE_OK)
        return falhaLeitura();

    archive_entry* e = nullptr;
    const int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF)
        return falha(TipoInvalido, arquivoBackup + QStringLiteral(": o backup não contém nenhum arquivo"));
    if (r < ARCHIVE_WARN)
        return falhaLeitura();
    if (archive_entry_filetype(e) != AE_IFREG)
        return falha(TipoInvalido, arquivoBackup + QStringLiteral(": o conteúdo do backup não é um arquivo"));
    const char* nome = archive_entry_pathname_utf8(e);
    const QString armazenado = nome ? QString::fromUtf8(nome) : QString::fromLocal8Bit(archive_entry_pathname(e));

    // What may be written: the declared size, the free space of the target's
    // drive (the new file is written beside the old one, which goes only at
    // the rename) and the caller's limit. The size an archive declares is
    // only a claim: the bytes actually written are counted against all three.
    const qint64 declarado = archive_entry_size_is_set(e) ? archive_entry_size(e) : -1;
    const qint64 livre = espacoLivre ? espacoLivre(absoluto) : EspacoLivre(absoluto);
    qint64 espaco = livre;
    if (TamanhoMaximo > 0)
        espaco = espaco < 0 ? TamanhoMaximo : qMin(espaco, TamanhoMaximo);
    const QString semEspaco = destino + QStringLiteral(": espaço insuficiente no disco");
    if (declarado >= 0 && espaco >= 0 && declarado > espaco)
        return falha(SobrescritaArquivo, semEspaco);

    if (aoRestaurar)
        aoRestaurar(destino);

    ArquivoTemporario temporario(absoluto);
    QFile saida(temporario.nome());
    if (temporario.nome().isEmpty() || !saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return falha(SobrescritaArquivo, destino + QStringLiteral(": ") +
                                             (temporario.nome().isEmpty()
                                                  ? QStringLiteral("não foi possível criar um arquivo na pasta")
                                                  : saida.errorString()));

    const qint64 total = qMax<qint64>(declarado, 0);
    if (aoProgresso)
        aoProgresso(destino, 0);
    QByteArray inicio; // the first bytes, to recognise a database
    qint64 gravados = 0;
    char bloco[kBloco];
    for (;;) {
        const la_ssize_t n = archive_read_data(a.get(), bloco, sizeof bloco);
        if (n == 0)
            break;
        if (n < 0)
            return falha(LeituraArquivoBackup, arquivoBackup + QStringLiteral(": ") + textoArchive(a.get()));
        if (declarado >= 0 && gravados + n > declarado)
            return falha(LeituraArquivoBackup,
                         arquivoBackup + QStringLiteral(": o conteúdo é maior que o tamanho declarado no backup"));
        if (espaco >= 0 && gravados + n > espaco)
            return falha(SobrescritaArquivo, semEspaco);
        if (inicio.size() < cabecalhoSqlite().size()) {
            inicio.append(bloco, qMin<qsizetype>(n, cabecalhoSqlite().size() - inicio.size()));
            // Nothing more is written once the start shows it is no database.
            if (inicio.size() == cabecalhoSqlite().size() && inicio != cabecalhoSqlite())
                break;
        }
        if (saida.write(bloco, n) != n)
            return falha(SobrescritaArquivo, destino + QStringLiteral(": ") + saida.errorString());
        gravados += n;
        if (aoProgresso)
            aoProgresso(destino, percentual(gravados, total));
    }

    if (inicio != cabecalhoSqlite())
        return falha(TipoInvalido, arquivoBackup + QStringLiteral(": o arquivo do backup não é um banco de dados"));
    // Exactly one file: a second entry means this is not one of our backups.
    const int proximo = archive_read_next_header(a.get(), &e);
    if (proximo != ARCHIVE_EOF) {
        if (proximo < ARCHIVE_WARN)
            return falhaLeitura();
        return falha(TipoInvalido, arquivoBackup + QStringLiteral(": o backup contém mais de um arquivo"));
    }
    // The rest (the directory, maybe on the last disk) is read to the end:
    // every volume is asked for, and a set that does not end with the zip's
    // end record is incomplete.
    {
        const void* resto = nullptr;
        la_ssize_t n = 0;
        while ((n = leEntrada(a.get(), fonte.get(), &resto)) > 0) {
        }
        if (n < 0)
            return falha(LeituraArquivoBackup, arquivoBackup + QStringLiteral(": ") + textoArchive(a.get()));
        if (!fonte->fimDoZip())
            return falha(LeituraArquivoBackup, arquivoBackup + QStringLiteral(": o backup está incompleto"));
    }
    if (!saida.flush() || !saida.handle() || ::fsync(saida.handle()) != 0) {
        const QString erro = saida.errorString();
        return falha(SobrescritaArquivo, destino + QStringLiteral(": ") + erro);
    }
    // The same permissions as the database it replaces.
    if (QFileInfo::exists(absoluto))
        saida.setPermissions(QFileInfo(absoluto).permissions());
    else
        saida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
    saida.close();

    if (aoVerificar && !aoVerificar(temporario.nome()))
        return false;

    // The old database, with any journal it left, steps aside (or goes),
    // then the new one takes its name.
    QString erro;
    const bool guarda = !CopiaAnterior.isEmpty() && QFileInfo::exists(absoluto);
    const QString anterior = CopiaAnterior.isEmpty() ? QString() : QFileInfo(CopiaAnterior).absoluteFilePath();
    if (guarda) {
        for (const char* sufixo : kSufixosDiario) {
            const QString s = QString::fromLatin1(sufixo);
            QFile::remove(anterior + s);
            if (QFileInfo::exists(absoluto + s) && !renomeia(absoluto + s, anterior + s, &erro))
                return falha(SobrescritaArquivo, destino + s + QStringLiteral(": ") + erro);
        }
        if (!renomeia(absoluto, anterior, &erro))
            return falha(SobrescritaArquivo, destino + QStringLiteral(": ") + erro);
    } else {
        // A journal left by the replaced file would be played into the new one.
        for (const char* sufixo : kSufixosDiario)
            QFile::remove(absoluto + QString::fromLatin1(sufixo));
    }
    if (!renomeia(temporario.nome(), absoluto, &erro)) {
        if (guarda)
            renomeia(anterior, absoluto, nullptr);
        return falha(SobrescritaArquivo, destino + QStringLiteral(": ") + erro);
    }
    temporario.solta();
    m_guardouAnterior = guarda;
    if (aoProgresso)
        aoProgresso(destino, 100);
    m_nomeArmazenado = armazenado;
    return true;
}

QString NomeVolume(const QString& arquivoBackup, int volume)
{
    if (volume <= 1)
        return arquivoBackup;
    return arquivoBackup + QLatin1Char('.') + QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0'));
}

qint64 EspacoLivre(const QString& caminho)
{
    // A relative name (e.g. "a:\trevolk.bkp" where drives do not exist)
    // names no drive to ask.
    if (caminho.isEmpty() || QDir::isRelativePath(caminho))
        return -1;
    QString pasta = QFileInfo(caminho).isDir() ? caminho : QFileInfo(caminho).absolutePath();
    while (!QFileInfo(pasta).isDir()) {
        const QString acima = QFileInfo(pasta).absolutePath();
        if (acima == pasta)
            return -1;
        pasta = acima;
    }
    const QStorageInfo disco(pasta);
    if (!disco.isValid() || !disco.isReady())
        return -1;
    return disco.bytesAvailable();
}

QString NomeBackupAutomatico(const QString& pasta, const QDate& dia)
{
    return Setup::PastaComSeparador(pasta) + dia.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".bkp");
}

bool BackupVencido(const QString& nomeArquivo, const QDate& hoje)
{
    const QString texto = Substitui(nomeArquivo.left(10), QStringLiteral("_"), QStringLiteral("/"));
    // A time of day alone ("10:30") is no date.
    DataHora valor = 0;
    if (!texto.contains(QLatin1Char('/')) || !EhDataHora(texto) || !LeDataHora(texto, &valor))
        return false;
    const QDate data = DeDataHora(valor).date();
    return data.isValid() && qAbs(data.daysTo(hoje)) > 14;
}

QStringList RemoveBackupsVencidos(const QString& pasta, const QDate& hoje)
{
    QStringList removidos;
    QDir dir(pasta);
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& nome : nomes)
        if (BackupVencido(nome, hoje) && dir.remove(nome))
            removidos << nome;
    return removidos;
}

QString TextoCopiando(const QString& arquivo)
{
    const QString nome = arquivo.size() > 51 ? QStringLiteral("...") + arquivo.right(50) : arquivo;
    return QStringLiteral("Copiando ") + nome;
}

QString DriveDoArquivo(const QString& arquivo)
{
    const qsizetype barra = qMax(arquivo.lastIndexOf(QLatin1Char('/')), arquivo.lastIndexOf(QLatin1Char('\\')));
    if (barra >= 0)
        return arquivo.left(barra + 1);
    return Setup::PastaComSeparador(QDir::currentPath());
}

QString TextoPedeDisco(int disco, const QString& drive)
{
    return QStringLiteral("Insira o disco ") + QString::number(disco) + QStringLiteral(" no drive '") + drive +
           QStringLiteral("' e pressione ENTER");
}

} // namespace Backup
