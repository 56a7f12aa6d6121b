#include "core/shell/Sessao.h"

#include "core/common/Mensagens.h"

namespace Sessao {

namespace {
QString g_usuario;
QString g_terminal;
int g_nivel = -1;
qint64 g_id = -1;
} // namespace

QString Usuario() { return g_usuario; }
int NivelUsuario() { return g_nivel; }
QString Terminal() { return g_terminal; }
bool Conectado() { return g_nivel >= 0; }
qint64 IdUsuario() { return g_id; }

void Entra(const QString& usuario, int nivel, const QString& terminal, qint64 id)
{
    g_id = id;
    g_usuario = usuario;
    g_nivel = nivel;
    g_terminal = terminal;
}

void Sai()
{
    g_usuario.clear();
    g_nivel = -1;
    g_id = -1;
}

void AtualizaUsuario(const QString& usuario, int nivel)
{
    g_usuario = usuario;
    g_nivel = nivel;
}

bool Exige(Nivel minimo)
{
    if (g_nivel >= int(minimo))
        return true;
    Mensagens::informacao(QStringLiteral("Você não tem acesso a este nível!"));
    return false;
}

QString TextoNivel(int nivel)
{
    switch (nivel) {
    case SomenteLeitura:
        return QStringLiteral("Somente leitura");
    case LeituraEGravacao:
        return QStringLiteral("Leitura e gravação");
    case AcessoTotal:
        return QStringLiteral("Acesso total");
    default:
        return {};
    }
}

} // namespace Sessao
