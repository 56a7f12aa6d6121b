#pragma once
// Picks a driver from TPilotos, which the caller has set to
// "select * from pilotos order by nome" and opened (JanelaLocaliza).

#include "ui/registrations/JanelaLocaliza.h"

class TFrmLocPiloto : public JanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmLocPiloto(QWidget* parent = nullptr);
};
