#pragma once
// Edit window of one heat (TBaterias in insert or edit state): championship,
// description, scheduled start, durations, track length and minimum lap.
// The start and the minimum lap are masked fields the window fills and reads
// itself; the other fields are bound to the heat.

#include "ui/common/JanelaEdicao.h"

class CampoMascara;
class ComboLookup;
class QLineEdit;

class TFrmCadBaterias : public JanelaEdicao {
    Q_OBJECT
public:
    explicit TFrmCadBaterias(QWidget* parent = nullptr);

public Q_SLOTS:
    // "Cadastrar" next to the championship box: a new championship, chosen on return.
    void CadastrarCampeonato();

protected:
    void aoExibir() override;
    bool verifica() override;
    QWidget* primeiroCampo() const override;

private:
    void campeonatoEscolhido(const QVariant& id);

    ComboLookup* m_campeonatoCombo = nullptr;
    QLineEdit* m_descricaoEdit = nullptr;
    CampoMascara* m_inicioEdit = nullptr;
    QLineEdit* m_duracaoTempoEdit = nullptr;
    QLineEdit* m_duracaoVoltasEdit = nullptr;
    QLineEdit* m_tamanhoPistaEdit = nullptr;
    CampoMascara* m_voltaMinimaEdit = nullptr;
};
