#pragma once
// Picks a heat of the event current in TEventos, from QBaterias, which it
// opens itself when shown (JanelaLocaliza).

#include "ui/registrations/JanelaLocaliza.h"

class TFrmLocBateria : public JanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmLocBateria(QWidget* parent = nullptr);

protected:
    void preparaDataset() override;
};
