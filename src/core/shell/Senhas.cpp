#include "core/shell/Senhas.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace Senhas {

namespace {
// libsodium picks its fastest implementations once, before the first use.
void inicializa()
{
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}
} // namespace

QString Gera(const QString& senha)
{
    inicializa();
    const QByteArray texto = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Não foi possível gerar o código da senha");
    return QString::fromLatin1(hash);
}

bool Confere(const QString& senha, const QString& hash)
{
    inicializa();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray texto = senha.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), texto.constData(),
                                    static_cast<unsigned long long>(texto.size())) == 0;
}

bool CaractereAceito(QChar c) { return c != QLatin1Char('\''); }

} // namespace Senhas
