#pragma once
// Who is signed in: user name, access level and terminal name.
// Levels: 0 "Somente leitura", 1 "Leitura e gravação", 2 "Acesso total".

#include <QString>

namespace Sessao {

enum Nivel { SomenteLeitura = 0, LeituraEGravacao = 1, AcessoTotal = 2 };

QString Usuario();
int NivelUsuario(); // -1 while nobody is signed in
QString Terminal();
bool Conectado();
qint64 IdUsuario(); // -1 while nobody is signed in

// `id` is the user's row in usuarios, which tells a later edit of that row
// apart from the edit of another user of the same name.
void Entra(const QString& usuario, int nivel, const QString& terminal, qint64 id = -1);
void Sai();
// Renaming or re-levelling the signed-in user takes effect at once.
void AtualizaUsuario(const QString& usuario, int nivel);

// The level test of an action that needs at least `minimo`: true when the
// signed-in user has that level or a higher one; otherwise shows "Você não
// tem acesso a este nível!" and gives false.
bool Exige(Nivel minimo);

QString TextoNivel(int nivel);

} // namespace Sessao
