#include "core/common/Mensagens.h"

#include <cstdio>

namespace Mensagens {

namespace {
Servico* g_servico = nullptr;
}

Servico* instala(Servico* servico)
{
    Servico* anterior = g_servico;
    g_servico = servico;
    return anterior;
}

Servico* atual() { return g_servico; }

Resposta mostra(Tipo tipo, Botoes botoes, const QString& texto)
{
    if (g_servico)
        return g_servico->mostra(tipo, botoes, texto);
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    switch (botoes) {
    case Botoes::SimNao:
        return Resposta::Sim;
    case Botoes::Ok:
    case Botoes::OkCancela:
        break;
    }
    return Resposta::Ok;
}

MensagensRoteiro::MensagensRoteiro() { m_anterior = instala(this); }

MensagensRoteiro::~MensagensRoteiro() { instala(m_anterior); }

Resposta MensagensRoteiro::mostra(Tipo tipo, Botoes botoes, const QString& texto)
{
    registros.append({tipo, botoes, texto});
    // An OK-only box has nothing to answer and leaves the script alone.
    if (botoes == Botoes::Ok)
        return Resposta::Ok;
    Resposta r = m_respostas.isEmpty() ? padrao : m_respostas.takeFirst();
    if (botoes == Botoes::SimNao && (r == Resposta::Ok || r == Resposta::Cancela))
        return r == Resposta::Ok ? Resposta::Sim : Resposta::Nao;
    if (botoes == Botoes::OkCancela && (r == Resposta::Sim || r == Resposta::Nao))
        return r == Resposta::Sim ? Resposta::Ok : Resposta::Cancela;
    return r;
}

QStringList MensagensRoteiro::textos() const
{
    QStringList t;
    for (const auto& r : registros)
        t << r.texto;
    return t;
}

} // namespace Mensagens
