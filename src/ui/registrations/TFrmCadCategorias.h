#pragma once
// The category edit window (TCategorias).

#include "ui/registrations/CadastroDescricao.h"

class TFrmCadCategorias : public JanelaCadastroDescricao {
    Q_OBJECT
public:
    explicit TFrmCadCategorias(QWidget* parent = nullptr);
};
