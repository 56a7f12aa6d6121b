#include "core/shell/Usuarios.h"

#include "core/data/Dataset.h"
#include "core/shell/Senhas.h"
#include "core/shell/Sessao.h"

#include <QSqlQuery>

namespace Usuarios {

QString TextoNivelLista(const QVariant& nivel)
{
    switch (nivel.toInt()) {
    case Sessao::SomenteLeitura:
        return Sessao::TextoNivel(Sessao::SomenteLeitura);
    case Sessao::LeituraEGravacao:
        return Sessao::TextoNivel(Sessao::LeituraEGravacao);
    default:
        return Sessao::TextoNivel(Sessao::AcessoTotal);
    }
}

namespace {
// Rows of that name other than `idExcluido`, with their stored hashes. The
// password is checked here, one hash at a time, since a salted hash cannot
// be compared in SQL.
QList<std::pair<Acesso, QString>> homonimos(Database& db, const QString& nome, const QVariant& idExcluido)
{
    // Names compare ignoring letter case, as every other name of the program.
    const Dialeto& d = db.dialeto();
    const QString mesmoNome = d.dobraCaixa(QStringLiteral("nome")) + QStringLiteral("=") +
                              d.dobraCaixa(QStringLiteral("?"));
    QSqlQuery q = idExcluido.isNull() || !idExcluido.isValid()
                      ? db.executa(QStringLiteral("select id, senha, nivel from usuarios where ") + mesmoNome +
                                       QStringLiteral(" order by id"),
                                   {nome})
                      : db.executa(QStringLiteral("select id, senha, nivel from usuarios where id<>? and ") +
                                       mesmoNome + QStringLiteral(" order by id"),
                                   {idExcluido, nome});
    QList<std::pair<Acesso, QString>> linhas;
    while (q.next())
        linhas.append({Acesso{q.value(0).toLongLong(), q.value(2).toInt()}, q.value(1).toString()});
    return linhas;
}
} // namespace

std::optional<Acesso> Autentica(Database& db, const QString& nome, const QString& senha)
{
    for (const auto& [acesso, hash] : homonimos(db, nome, QVariant()))
        if (Senhas::Confere(senha, hash))
            return acesso;
    return std::nullopt;
}

bool ExisteDuplicado(Database& db, const QString& nome, const QString& senha, const QVariant& idEditado)
{
    for (const auto& linha : homonimos(db, nome, idEditado))
        if (Senhas::Confere(senha, linha.second))
            return true;
    return false;
}

Falha VerificaCadastro(Database& db, const QString& nome, const QString& senha, const QString& confirmacao,
                       const QVariant& idEditado)
{
    if (nome.trimmed().isEmpty())
        return Falha::NomeVazio;
    if (senha.trimmed().isEmpty())
        return Falha::SenhaVazia;
    if (senha.trimmed() != confirmacao.trimmed())
        return Falha::SenhasDiferentes;
    // Compared as they will be stored: trimmed.
    if (ExisteDuplicado(db, nome.trimmed(), senha.trimmed(), idEditado))
        return Falha::Duplicado;
    return Falha::Nenhuma;
}

QString Mensagem(Falha falha)
{
    switch (falha) {
    case Falha::Nenhuma:
        break;
    case Falha::NomeVazio:
        return QStringLiteral("Determine o nome!");
    case Falha::SenhaVazia:
        return QStringLiteral("Determine a senha!");
    case Falha::SenhasDiferentes:
        return QStringLiteral("A senha e sua confimação não são iguais!");
    case Falha::Duplicado:
        return QStringLiteral("Já existe um usuário cadastrado com o mesmo nome e a mesma senha!");
    }
    return {};
}

bool AplicaNaSessao(qint64 idGravado, const QString& nome, int nivel)
{
    if (!Sessao::Conectado() || idGravado < 0 || idGravado != Sessao::IdUsuario())
        return false;
    Sessao::AtualizaUsuario(nome, nivel);
    return true;
}

Login::Resultado Login::confirma(Database& db, const QString& nome, const QString& senha, Acesso* acesso)
{
    if (nome.trimmed().isEmpty())
        return Resultado::NomeVazio;
    if (senha.trimmed().isEmpty())
        return Resultado::SenhaVazia;
    if (const auto a = Autentica(db, nome, senha)) {
        if (acesso)
            *acesso = *a;
        return Resultado::Entrou;
    }
    ++m_falhas;
    return m_falhas < MaximoTentativas ? Resultado::SenhaInvalida : Resultado::Bloqueado;
}

QString Login::mensagem(Resultado r)
{
    switch (r) {
    case Resultado::NomeVazio:
        return QStringLiteral("Determine o nome do usuário!");
    case Resultado::SenhaVazia:
        return QStringLiteral("Determine a senha do usuário!");
    case Resultado::SenhaInvalida:
        return QStringLiteral("Senha inválida! Talvez o \"CAPS LOCK\" esteja ligado!");
    case Resultado::Bloqueado:
        return QStringLiteral("Você não tem acesso a este sistema!");
    case Resultado::Entrou:
        break;
    }
    return {};
}

void DefineLista(Dataset& usuarios) { usuarios.setSql(QStringLiteral("select * from usuarios")); }

void AbreLista(Dataset& usuarios) { usuarios.setSqlEAbre(QStringLiteral("select * from usuarios")); }

} // namespace Usuarios
