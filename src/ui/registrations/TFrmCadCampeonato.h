#pragma once
// The championship edit window (TCampeonatos); also opened by the heat editor's "Cadastrar".

#include "ui/registrations/CadastroDescricao.h"

class TFrmCadCampeonato : public JanelaCadastroDescricao {
    Q_OBJECT
public:
    explicit TFrmCadCampeonato(QWidget* parent = nullptr);
};
