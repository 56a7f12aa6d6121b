#pragma once
// The championships list (TCampeonatos), newest description first until a
// title is clicked. Its "Relatórios" > "Pontuação no campeonato" entry is the
// place of the championship standings report; it stays disabled until that
// report is connected to pontuacaoCampeonato().

#include "ui/common/JanelaLista.h"

class QAction;

class TFrmCampeonatos : public JanelaLista {
    Q_OBJECT
public:
    explicit TFrmCampeonatos(QWidget* parent = nullptr);

    QAction* pontuacaoCampeonato() const { return m_pontuacaoCampeonato; }

private:
    QAction* m_pontuacaoCampeonato;
};
