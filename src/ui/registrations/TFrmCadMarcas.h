#pragma once
// The brand edit window (TMarcas).

#include "ui/registrations/CadastroDescricao.h"

class TFrmCadMarcas : public JanelaCadastroDescricao {
    Q_OBJECT
public:
    explicit TFrmCadMarcas(QWidget* parent = nullptr);
};
