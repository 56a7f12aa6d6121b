#pragma once
// Picks a driver from TPilotos, which the caller has opened with every
// driver by name (AbrePilotosPorNome) (JanelaLocaliza).

#include "ui/registrations/JanelaLocaliza.h"

class TFrmLocPiloto : public JanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmLocPiloto(QWidget* parent = nullptr);
};
