#include "core/maintenance/Pacote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <filesystem>
#include <memory>

namespace Pacote {

namespace {

constexpr size_t kBloco = 64 * 1024;

bool falha(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
    return false;
}

struct FechaLeitura {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct FechaEscrita {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Leitura = std::unique_ptr<archive, FechaLeitura>;

QString textoArchive(archive* a)
{
    const char* t = archive_error_string(a);
    return t ? QString::fromUtf8(t) : QStringLiteral("erro desconhecido");
}

bool iniciaSodium() { return sodium_init() >= 0; }

QByteArray deBase64(const QString& texto)
{
    const auto r = QByteArray::fromBase64Encoding(texto.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? *r : QByteArray();
}

Leitura abreLeitura(const QString& pacote, QString* erro)
{
    Leitura a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(pacote).constData(), kBloco) != ARCHIVE_OK) {
        falha(erro, pacote + QStringLiteral(": ") + textoArchive(a.get()));
        return nullptr;
    }
    return a;
}

QString nomeEntrada(archive_entry* e)
{
    const char* n = archive_entry_pathname_utf8(e);
    return n ? QString::fromUtf8(n) : QString::fromLocal8Bit(archive_entry_pathname(e));
}

} // namespace

bool Grava(const QList<Entrada>& entradas, const QString& pacote, QString* erro)
{
    QSaveFile saida(pacote);
    if (!saida.open(QIODevice::WriteOnly))
        return falha(erro, pacote + QStringLiteral(": ") + saida.errorString());
    std::unique_ptr<archive, FechaEscrita> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    archive_write_set_format_option(a.get(), "zip", "compression", "deflate");
    archive_write_set_bytes_in_last_block(a.get(), 1);
    auto escreve = [](archive*, void* dados, const void* buffer, size_t tamanho) -> la_ssize_t {
        auto* f = static_cast<QSaveFile*>(dados);
        return f->write(static_cast<const char*>(buffer), qint64(tamanho)) == qint64(tamanho) ? la_ssize_t(tamanho)
                                                                                            : -1;
    };
    if (archive_write_open2(a.get(), &saida, nullptr, escreve, nullptr, nullptr) != ARCHIVE_OK)
        return falha(erro, textoArchive(a.get()));
    for (const Entrada& en : entradas) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(e.get(), en.nome.toUtf8().constData());
        switch (en.tipo) {
        case Entrada::Pasta:
            archive_entry_set_filetype(e.get(), AE_IFDIR);
            archive_entry_set_perm(e.get(), 0755);
            break;
        case Entrada::Link:
            archive_entry_set_filetype(e.get(), AE_IFLNK);
            archive_entry_set_perm(e.get(), 0777);
            archive_entry_set_symlink_utf8(e.get(), en.alvo.toUtf8().constData());
            break;
        case Entrada::Arquivo:
            archive_entry_set_filetype(e.get(), AE_IFREG);
            archive_entry_set_perm(e.get(), en.executavel ? 0755 : 0644);
            archive_entry_set_size(e.get(), en.dados.size());
            break;
        }
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK)
            return falha(erro, textoArchive(a.get()));
        if (en.tipo == Entrada::Arquivo && !en.dados.isEmpty() &&
            archive_write_data(a.get(), en.dados.constData(), size_t(en.dados.size())) < 0)
            return falha(erro, textoArchive(a.get()));
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return falha(erro, textoArchive(a.get()));
    if (!saida.commit())
        return falha(erro, pacote + QStringLiteral(": ") + saida.errorString());
    return true;
}

bool CriaPacote(const QStringList& arquivos, const QString& pacote, QString* erro)
{
    QList<Entrada> entradas;
    for (const QString& caminho : arquivos) {
        QFile f(caminho);
        if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
            return falha(erro, caminho + QStringLiteral(": não é um arquivo legível"));
        Entrada e;
        e.nome = QFileInfo(caminho).fileName();
        e.dados = f.readAll();
        e.executavel = QFileInfo(caminho).isExecutable();
        entradas << e;
    }
    return Grava(entradas, pacote, erro);
}

bool GeraChaves(QString* publica, QString* secreta)
{
    if (!iniciaSodium())
        return false;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    *publica = QString::fromLatin1(QByteArray(reinterpret_cast<char*>(pk), sizeof pk).toBase64());
    *secreta = QString::fromLatin1(QByteArray(reinterpret_cast<char*>(sk), sizeof sk).toBase64());
    sodium_memzero(sk, sizeof sk);
    return true;
}

bool Assina(const QString& pacote, const QString& chaveSecreta, QString* erro)
{
    if (!iniciaSodium())
        return falha(erro, QStringLiteral("libsodium indisponível"));
    QByteArray sk = deBase64(chaveSecreta);
    if (sk.size() != int(crypto_sign_SECRETKEYBYTES))
        return falha(erro, QStringLiteral("chave secreta inválida"));
    QFile f(pacote);
    if (!f.open(QIODevice::ReadOnly))
        return falha(erro, pacote + QStringLiteral(": ") + f.errorString());
    const QByteArray dados = f.readAll();
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(dados.constData()),
                         static_cast<unsigned long long>(dados.size()),
                         reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    QSaveFile s(pacote + QStringLiteral(".sig"));
    if (!s.open(QIODevice::WriteOnly))
        return falha(erro, s.fileName() + QStringLiteral(": ") + s.errorString());
    s.write(QByteArray(reinterpret_cast<char*>(sig), sizeof sig).toBase64() + '\n');
    if (!s.commit())
        return falha(erro, s.fileName() + QStringLiteral(": ") + s.errorString());
    return true;
}

bool AssinaturaValida(const QString& pacote, const QString& assinatura, const QString& chavePublica)
{
    if (!iniciaSodium())
        return false;
    const QByteArray pk = deBase64(chavePublica);
    if (pk.size() != int(crypto_sign_PUBLICKEYBYTES))
        return false;
    QFile fs(assinatura);
    if (!fs.open(QIODevice::ReadOnly) || fs.size() > 1024)
        return false;
    const QByteArray sig = deBase64(QString::fromLatin1(fs.readAll()));
    if (sig.size() != int(crypto_sign_BYTES))
        return false;
    QFile f(pacote);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dados = f.readAll();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       reinterpret_cast<const unsigned char*>(dados.constData()),
                                       static_cast<unsigned long long>(dados.size()),
                                       reinterpret_cast<const unsigned char*>(pk.constData())) == 0;
}

bool NomeSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome.size() > 255 || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    for (const QChar c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    return true;
}

bool Confere(const QString& pacote, QStringList* nomes, QString* erro)
{
    Leitura a = abreLeitura(pacote, erro);
    if (!a)
        return false;
    QSet<QString> vistos;
    QStringList lista;
    archive_entry* e = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            return falha(erro, pacote + QStringLiteral(": ") + textoArchive(a.get()));
        const QString nome = nomeEntrada(e);
        if (archive_entry_filetype(e) != AE_IFREG || archive_entry_hardlink(e) || archive_entry_symlink(e))
            return falha(erro, nome + QStringLiteral(": o pacote só pode conter arquivos"));
        if (!NomeSeguro(nome))
            return falha(erro, nome + QStringLiteral(": nome de arquivo não permitido no pacote"));
        if (vistos.contains(nome))
            return falha(erro, nome + QStringLiteral(": arquivo repetido no pacote"));
        vistos.insert(nome);
        lista << nome;
        // Reading the data checks its CRC: a damaged package is refused here.
        char bloco[kBloco];
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), bloco, sizeof bloco)) > 0) {
        }
        if (n < 0)
            return falha(erro, pacote + QStringLiteral(": ") + textoArchive(a.get()));
    }
    if (lista.isEmpty())
        return falha(erro, pacote + QStringLiteral(": o pacote está vazio"));
    if (nomes)
        *nomes = lista;
    return true;
}

bool Extrai(const QString& pacote, const QString& pasta, QStringList* nomes, QString* erro)
{
    QStringList lista;
    if (!Confere(pacote, &lista, erro))
        return false;
    Leitura a = abreLeitura(pacote, erro);
    if (!a)
        return false;

    // Every file written beside its target first.
    std::vector<std::unique_ptr<QTemporaryFile>> temporarios;
    const QDir dir(pasta);
    archive_entry* e = nullptr;
    while (archive_read_next_header(a.get(), &e) == ARCHIVE_OK) {
        auto t = std::make_unique<QTemporaryFile>(dir.filePath(QStringLiteral(".trevolk-pkg-XXXXXX")));
        if (!t->open())
            return falha(erro, pasta + QStringLiteral(": ") + t->errorString());
        char bloco[kBloco];
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), bloco, sizeof bloco)) > 0)
            if (t->write(bloco, n) != n)
                return falha(erro, t->fileName() + QStringLiteral(": ") + t->errorString());
        if (n < 0)
            return falha(erro, pacote + QStringLiteral(": ") + textoArchive(a.get()));
        if (!t->flush())
            return falha(erro, t->fileName() + QStringLiteral(": ") + t->errorString());
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther;
        if (archive_entry_perm(e) & 0100)
            p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        t->setPermissions(p);
        t->close();
        temporarios.push_back(std::move(t));
    }
    if (temporarios.size() != size_t(lista.size()))
        return falha(erro, pacote + QStringLiteral(": ") + textoArchive(a.get()));

    // Then each put in place (rename replaces the target in one step).
    for (size_t i = 0; i < temporarios.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(temporarios[i]->fileName()).toStdString(),
                                QFile::encodeName(dir.filePath(lista.at(int(i)))).toStdString(), ec);
        if (ec)
            return falha(erro, dir.filePath(lista.at(int(i))) + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(ec.message().c_str()));
        temporarios[i]->setAutoRemove(false);
    }
    if (nomes)
        *nomes = lista;
    return true;
}

} // namespace Pacote
