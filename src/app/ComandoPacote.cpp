#include "app/ComandoPacote.h"

#include "core/maintenance/Pacote.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

void erro(const QString& texto) { std::fprintf(stderr, "trevolk: %s\n", texto.toLocal8Bit().constData()); }

// trevolk --gera-chaves CHAVE_SECRETA: a new key pair; the secret key goes to
// the file (readable by its owner only), the public key to the output.
int geraChaves(const QString& arquivo)
{
    if (QFile::exists(arquivo)) {
        erro(arquivo + QStringLiteral(": já existe; não será substituído"));
        return 1;
    }
    QString publica, secreta;
    if (!Pacote::GeraChaves(&publica, &secreta)) {
        erro(QStringLiteral("não foi possível gerar as chaves"));
        return 1;
    }
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(secreta.toLatin1() + '\n') < 0 || !f.commit()) {
        erro(arquivo + QStringLiteral(": ") + f.errorString());
        return 1;
    }
    std::printf("%s\n", publica.toLatin1().constData());
    return 0;
}

// trevolk --gera-pacote PACOTE CHAVE_SECRETA ARQUIVO...: the package of the
// files, each under its own name, and its signature PACOTE.sig.
int geraPacote(const QStringList& args)
{
    const QString pacote = args.at(0);
    QFile chave(args.at(1));
    if (!chave.open(QIODevice::ReadOnly)) {
        erro(args.at(1) + QStringLiteral(": ") + chave.errorString());
        return 1;
    }
    const QString secreta = QString::fromLatin1(chave.readAll()).trimmed();
    QString falha;
    if (!Pacote::CriaPacote(args.mid(2), pacote, &falha) || !Pacote::Assina(pacote, secreta, &falha)) {
        QFile::remove(pacote);
        erro(falha);
        return 1;
    }
    std::printf("Pacote criado: %s\nAssinatura: %s.sig\n", pacote.toLocal8Bit().constData(),
                pacote.toLocal8Bit().constData());
    return 0;
}

} // namespace

int ComandoPacote(const QStringList& argumentos)
{
    if (argumentos.value(0) == QLatin1String("--gera-chaves")) {
        if (argumentos.size() != 2) {
            std::fprintf(stderr, "uso: trevolk --gera-chaves CHAVE_SECRETA\n");
            return 2;
        }
        return geraChaves(argumentos.at(1));
    }
    if (argumentos.value(0) == QLatin1String("--gera-pacote")) {
        if (argumentos.size() < 4) {
            std::fprintf(stderr, "uso: trevolk --gera-pacote PACOTE CHAVE_SECRETA ARQUIVO...\n");
            return 2;
        }
        return geraPacote(argumentos.mid(1));
    }
    return -1;
}
