#include "core/shell/Finalizacao.h"

#include <QCoreApplication>

namespace Finalizacao {

namespace {
bool g_pedida = false;
int g_codigo = 0;
std::function<void(int)> g_acao;
} // namespace

void Finaliza(int codigo)
{
    g_pedida = true;
    g_codigo = codigo;
    if (g_acao)
        g_acao(codigo);
    else if (QCoreApplication::instance())
        QCoreApplication::exit(codigo); // also leaves the loop of an open modal window
}

bool Pedida() { return g_pedida; }

int Codigo() { return g_codigo; }

void Reinicia()
{
    g_pedida = false;
    g_codigo = 0;
}

void DefineAcao(std::function<void(int)> acao) { g_acao = std::move(acao); }

} // namespace Finalizacao
