#pragma once
// The brands list (TMarcas). Its Novo also serves the vehicle editor's
// "Cadastrar" next to the brand box.

#include "ui/common/JanelaLista.h"

class TFrmMarcas : public JanelaLista {
    Q_OBJECT
public:
    explicit TFrmMarcas(QWidget* parent = nullptr);
};
