#pragma once
// The driver edit window (TPilotos), in three tabs: the driver's data, the
// parents and another guardian, and the sponsors. The birth date is checked
// strictly: a text that is not a date is refused when the field is left.
// "Confirma" refuses a second driver of the same name and birth date, and a
// driver under 18 without a parent's name or another guardian's name, RG
// and CPF.

#include "ui/common/JanelaEdicao.h"

class CampoMascara;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class TFrmCadPilotos : public JanelaEdicao {
    Q_OBJECT
public:
    explicit TFrmCadPilotos(QWidget* parent = nullptr);

    QTabWidget* abas() const { return m_abas; }
    QLineEdit* nomeEdit() const { return m_nomeEdit; }
    QLineEdit* apelidoEdit() const { return m_apelidoEdit; }
    CampoMascara* nascimentoEdit() const { return m_nascimentoEdit; }
    QLineEdit* rgEdit() const { return m_rgEdit; }
    CampoMascara* cpfEdit() const { return m_cpfEdit; }
    QLineEdit* cidadeEdit() const { return m_cidadeEdit; }
    QLineEdit* ufEdit() const { return m_ufEdit; }
    QLineEdit* enderecoEdit() const { return m_enderecoEdit; }
    QLineEdit* numeroEdit() const { return m_numeroEdit; }
    QLineEdit* bairroEdit() const { return m_bairroEdit; }
    QLineEdit* complementoEdit() const { return m_complementoEdit; }
    QComboBox* estadoCivilCombo() const { return m_estadoCivilCombo; }
    CampoMascara* cepEdit() const { return m_cepEdit; }
    CampoMascara* telefoneEdit() const { return m_telefoneEdit; }
    CampoMascara* telefoneContatoEdit() const { return m_telefoneContatoEdit; }
    CampoMascara* celularEdit() const { return m_celularEdit; }
    QLineEdit* tipoSangueEdit() const { return m_tipoSangueEdit; }
    QLineEdit* emailEdit() const { return m_emailEdit; }
    QLineEdit* paiEdit() const { return m_paiEdit; }
    QLineEdit* maeEdit() const { return m_maeEdit; }
    QLineEdit* nomeResponsavelEdit() const { return m_nomeResponsavelEdit; }
    QLineEdit* rgResponsavelEdit() const { return m_rgResponsavelEdit; }
    CampoMascara* cpfResponsavelEdit() const { return m_cpfResponsavelEdit; }
    QPlainTextEdit* patrocinioEdit() const { return m_patrocinioEdit; }

protected:
    void aoExibir() override;
    bool verifica() override;
    QWidget* primeiroCampo() const override;

private:
    QTabWidget* m_abas;
    QLineEdit* m_nomeEdit;
    QLineEdit* m_apelidoEdit;
    CampoMascara* m_nascimentoEdit;
    QLineEdit* m_rgEdit;
    CampoMascara* m_cpfEdit;
    QLineEdit* m_cidadeEdit;
    QLineEdit* m_ufEdit;
    QLineEdit* m_enderecoEdit;
    QLineEdit* m_numeroEdit;
    QLineEdit* m_bairroEdit;
    QLineEdit* m_complementoEdit;
    QComboBox* m_estadoCivilCombo;
    CampoMascara* m_cepEdit;
    CampoMascara* m_telefoneEdit;
    CampoMascara* m_telefoneContatoEdit;
    CampoMascara* m_celularEdit;
    QLineEdit* m_tipoSangueEdit;
    QLineEdit* m_emailEdit;
    QLineEdit* m_paiEdit;
    QLineEdit* m_maeEdit;
    QLineEdit* m_nomeResponsavelEdit;
    QLineEdit* m_rgResponsavelEdit;
    CampoMascara* m_cpfResponsavelEdit;
    QPlainTextEdit* m_patrocinioEdit;
};
