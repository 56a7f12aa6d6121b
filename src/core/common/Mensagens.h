#pragma once
// The one way the program shows a message box: a kind, the buttons and the exact
// text. The windows install an implementation that shows a real box; the core
// and the tests talk to whatever is installed. Tests install MensagensRoteiro,
// which answers from a script and records every message.

#include <QList>
#include <QString>

namespace Mensagens {

enum class Tipo { Informacao, Aviso, Erro, Confirmacao };
enum class Botoes { Ok, SimNao, OkCancela };
enum class Resposta { Ok, Cancela, Sim, Nao };

class Servico {
public:
    virtual ~Servico() = default;
    virtual Resposta mostra(Tipo tipo, Botoes botoes, const QString& texto) = 0;
};

// Installs the service used by mostra(); returns the previous one. The caller
// keeps ownership. With none installed, messages are written to stderr and
// answered with the first button.
Servico* instala(Servico* servico);
Servico* atual();

Resposta mostra(Tipo tipo, Botoes botoes, const QString& texto);

// Shorthands for the common cases.
inline void informacao(const QString& texto) { mostra(Tipo::Informacao, Botoes::Ok, texto); }
inline void aviso(const QString& texto) { mostra(Tipo::Aviso, Botoes::Ok, texto); }
inline void erro(const QString& texto) { mostra(Tipo::Erro, Botoes::Ok, texto); }
// Confirmation with Yes/No; true on Yes.
inline bool confirma(const QString& texto)
{
    return mostra(Tipo::Confirmacao, Botoes::SimNao, texto) == Resposta::Sim;
}

struct Registro {
    Tipo tipo;
    Botoes botoes;
    QString texto;
};

// Scripted service for tests: answers the Yes/No and OK/Cancel boxes from a queue
// (padrao when the queue is empty; OK-only boxes take nothing from it)
// and records every message it was shown.
// Installs itself on construction and restores the previous service on destruction.
class MensagensRoteiro : public Servico {
public:
    MensagensRoteiro();
    ~MensagensRoteiro() override;
    MensagensRoteiro(const MensagensRoteiro&) = delete;
    MensagensRoteiro& operator=(const MensagensRoteiro&) = delete;

    Resposta mostra(Tipo tipo, Botoes botoes, const QString& texto) override;

    void responde(Resposta r) { m_respostas.append(r); }
    QList<Registro> registros;
    QStringList textos() const;
    Resposta padrao = Resposta::Sim;

private:
    QList<Resposta> m_respostas;
    Servico* m_anterior = nullptr;
};

} // namespace Mensagens
