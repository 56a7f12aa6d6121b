#pragma once
// The edit window of one row of a heat's points table (TPontuacaoBateria):
// the finishing position and the points it earns. The caller has put the
// dataset into insert state (with the heat and the proposed position) or
// edit state before showing it.

#include "ui/common/JanelaEdicao.h"

class QLineEdit;

class TFrmCadPontuacao : public JanelaEdicao {
    Q_OBJECT
public:
    explicit TFrmCadPontuacao(QWidget* parent = nullptr);

    QLineEdit* posicaoEdit() const { return m_posicaoEdit; }
    QLineEdit* pontosEdit() const { return m_pontosEdit; }

protected:
    // A position, the points, and no other row of the heat at that position.
    bool verifica() override;
    QWidget* primeiroCampo() const override;

private:
    QLineEdit* m_posicaoEdit;
    QLineEdit* m_pontosEdit;
};
