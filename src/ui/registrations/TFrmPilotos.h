#pragma once
// The drivers list (TPilotos). Its Novo also serves the inscription window's
// "Cadastrar" next to the driver field. Its "Relatórios" > "Lista de pilotos
// (e-mail e telefone)" entry is the place of that report; it stays disabled
// until the report is connected to listaPilotos().

#include "ui/common/JanelaLista.h"

class QAction;

class TFrmPilotos : public JanelaLista {
    Q_OBJECT
public:
    explicit TFrmPilotos(QWidget* parent = nullptr);

    QAction* listaPilotos() const { return m_listaPilotos; }

private:
    QAction* m_listaPilotos;
};
