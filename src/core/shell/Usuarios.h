#pragma once
// The users of the system and the sign-in: the checks of the user-edit
// window, the search for a user by name and password, the failed-attempt
// count of the sign-in window and what saving the signed-in user's own row
// changes in the session.

#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace Usuarios {

// Caption of a level in the users list: 0 "Somente leitura",
// 1 "Leitura e gravação", any other value "Acesso total".
QString TextoNivelLista(const QVariant& nivel);

struct Acesso {
    qint64 id = -1;
    int nivel = 0;
};

// The user of this name whose password is `senha` (the first such row), or
// nothing. Several users may share a name as long as their passwords differ.
std::optional<Acesso> Autentica(Database& db, const QString& nome, const QString& senha);

// True when a user other than the row `idEditado` (null for a new row) has
// this name and this password.
bool ExisteDuplicado(Database& db, const QString& nome, const QString& senha, const QVariant& idEditado);

// The checks of the user-edit window's "Confirma", in order; the first that
// fails is the answer.
enum class Falha { Nenhuma, NomeVazio, SenhaVazia, SenhasDiferentes, Duplicado };
Falha VerificaCadastro(Database& db, const QString& nome, const QString& senha, const QString& confirmacao,
                       const QVariant& idEditado);
QString Mensagem(Falha falha);

// Saving a user row: when it is the signed-in user's own row, his name and
// level change at once. True when it was his row.
bool AplicaNaSessao(qint64 idGravado, const QString& nome, int nivel);

// "Confirma" of the sign-in window. The count of failed attempts starts from
// zero each time the window is shown; the third failure locks the user out.
class Login {
public:
    enum class Resultado { NomeVazio, SenhaVazia, Entrou, SenhaInvalida, Bloqueado };
    static constexpr int MaximoTentativas = 3;

    void reinicia() { m_falhas = 0; }
    int falhas() const { return m_falhas; }
    // On Entrou, `acesso` receives the user's row and level. A database error
    // leaves the count as it was and comes out as DbError.
    Resultado confirma(Database& db, const QString& nome, const QString& senha, Acesso* acesso);
    static QString mensagem(Resultado r);

private:
    int m_falhas = 0;
};

// The users list (QUsuarios): every user. DefineLista only sets the query
// (the caller reads it again); AbreLista sets and opens it. Throws DbError.
void DefineLista(Dataset& usuarios);
void AbreLista(Dataset& usuarios);

} // namespace Usuarios
