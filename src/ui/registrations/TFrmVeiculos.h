#pragma once
// The vehicles list: shows QVeiculos (the stored query cveiculos, with the
// brand's description) and edits in TVeiculos, opened on the one vehicle.
// Its Novo also serves the inscription window's "Cadastrar" next to the
// vehicle box.

#include "ui/common/JanelaLista.h"

class TFrmVeiculos : public JanelaLista {
    Q_OBJECT
public:
    explicit TFrmVeiculos(QWidget* parent = nullptr);

protected:
    void preparaNovo() override;
    bool preparaAlterar() override;
    void excluiAtual() override;
};
