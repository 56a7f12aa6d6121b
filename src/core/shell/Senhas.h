#pragma once
// Passwords of the users. Only a salted, slow hash of each password is kept
// (Argon2id through libsodium, interactive limits): the stored text cannot be
// turned back into the password, and a sign-in verifies the typed password
// against the stored hash.

#include <QChar>
#include <QString>

namespace Senhas {

// Most characters a new password may have.
constexpr int TamanhoMaximo = 10;

// The hash of `senha` in libsodium's self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"); a new salt every call.
// Throws std::runtime_error when the hash cannot be made (out of memory).
QString Gera(const QString& senha);

// True when `senha` is the password `hash` was made from. A text that is
// not such a hash (empty, damaged) never matches.
bool Confere(const QString& senha, const QString& hash);

// The apostrophe is never part of a password: the password fields swallow it.
bool CaractereAceito(QChar c);

} // namespace Senhas
