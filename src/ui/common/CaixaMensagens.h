#pragma once
// The message service of the running program: modal message boxes with
// Portuguese buttons.

#include "core/common/Mensagens.h"

class CaixaMensagens : public Mensagens::Servico {
public:
    Mensagens::Resposta mostra(Mensagens::Tipo tipo, Mensagens::Botoes botoes, const QString& texto) override;
};
