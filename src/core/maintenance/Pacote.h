#pragma once
// The update package trevolk.pkg: an archive of our backup format (zip)
// holding the program files under their plain file names, and its detached
// Ed25519 signature trevolk.pkg.sig (base64 text) made with the vendor's
// secret key. The program replaces its files only from a package whose
// signature the vendor's public key accepts and whose entries are all plain
// files with plain names.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Pacote {

// One entry as stored. Only Arquivo entries with a plain name are accepted
// when a package is unpacked; the other kinds exist so that a package can be
// written as anyone could write it.
struct Entrada {
    enum Tipo { Arquivo, Pasta, Link };
    QString nome;
    QByteArray dados;
    bool executavel = false;
    Tipo tipo = Arquivo;
    QString alvo; // the target of a link
};

// Writes the entries, as given, into a new package file.
bool Grava(const QList<Entrada>& entradas, const QString& pacote, QString* erro = nullptr);
// Writes a package of files from disk, each under its own file name (the
// executable permission kept).
bool CriaPacote(const QStringList& arquivos, const QString& pacote, QString* erro = nullptr);

// A new key pair, base64: the public key (32 bytes) and the secret key (64).
bool GeraChaves(QString* publica, QString* secreta);
// Signs the package file; the signature goes to pacote + ".sig".
bool Assina(const QString& pacote, const QString& chaveSecreta, QString* erro = nullptr);
// True when `assinatura` (the .sig file) is a valid signature of `pacote` by
// the holder of `chavePublica`. A missing file or a malformed key is false.
bool AssinaturaValida(const QString& pacote, const QString& assinatura, const QString& chavePublica);

// A plain file name: not empty, not "." or "..", no separator of any system,
// no drive, no control character.
bool NomeSeguro(const QString& nome);

// The names of the package's entries after checking every one: regular files
// with a plain name, each name once. False, with the reason, otherwise.
bool Confere(const QString& pacote, QStringList* nomes, QString* erro = nullptr);

// Writes every file of the package into `pasta`, replacing what is there.
// All the entries are checked and written beside their targets first; the
// targets are replaced only once every file was written whole, so a package
// that is refused or fails part-way changes nothing.
bool Extrai(const QString& pacote, const QString& pasta, QStringList* nomes = nullptr, QString* erro = nullptr);

} // namespace Pacote
