#pragma once
// The vehicle edit window (TVeiculos): the brand box fed by TMarcas with its
// "Cadastrar" button (also F1 in the box), the description, unique within
// the brand, and the vehicle's own free-text category. After a save, QVeiculos
// is read again and stands on the saved vehicle, for whatever shows it (the
// vehicles list, the inscription window's vehicle box).

#include "ui/common/JanelaEdicao.h"

class ComboLookup;
class QLineEdit;
class QToolButton;

class TFrmCadVeiculos : public JanelaEdicao {
    Q_OBJECT
public:
    explicit TFrmCadVeiculos(QWidget* parent = nullptr);

    ComboLookup* marcaCombo() const { return m_marcaCombo; }
    QToolButton* cadastrarMarcaButton() const { return m_cadastrarMarcaButton; }
    QLineEdit* descricaoEdit() const { return m_descricaoEdit; }
    QLineEdit* categoriaEdit() const { return m_categoriaEdit; }

public Q_SLOTS:
    // "Cadastrar" next to the brand box: a new brand through the brands
    // list's Novo, taken over on return.
    void CadastrarMarca();

protected:
    void aoExibir() override;
    bool verifica() override;
    void aposGravar() override;
    QWidget* primeiroCampo() const override;

private:
    ComboLookup* m_marcaCombo;
    QToolButton* m_cadastrarMarcaButton;
    QLineEdit* m_descricaoEdit;
    QLineEdit* m_categoriaEdit;
};
