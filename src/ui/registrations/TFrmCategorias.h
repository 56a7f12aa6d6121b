#pragma once
// The categories list (TCategorias). Its Novo also serves the inscription
// window's "Cadastrar" next to the category box.

#include "ui/common/JanelaLista.h"

class TFrmCategorias : public JanelaLista {
    Q_OBJECT
public:
    explicit TFrmCategorias(QWidget* parent = nullptr);
};
