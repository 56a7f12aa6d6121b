#pragma once
// The events list (TEventos), newest start date first until a title is
// clicked; searched with "Localizar [F4]" or by typing.

#include "ui/common/JanelaLista.h"

class TFrmEventos : public JanelaLista {
    Q_OBJECT
public:
    explicit TFrmEventos(QWidget* parent = nullptr);
};
