#pragma once
// The event edit window (TEventos): description, town and state (upper
// case), promoter, first and last day (lenient date entry: a text that is
// not a date empties the field), telephones through their masks.

#include "ui/common/JanelaEdicao.h"

class CampoMascara;
class QLineEdit;

class TFrmCadEventos : public JanelaEdicao {
    Q_OBJECT
public:
    explicit TFrmCadEventos(QWidget* parent = nullptr);

    QLineEdit* descricaoEdit() const { return m_descricaoEdit; }
    QLineEdit* cidadeEdit() const { return m_cidadeEdit; }
    QLineEdit* ufEdit() const { return m_ufEdit; }
    QLineEdit* promocaoEdit() const { return m_promocaoEdit; }
    CampoMascara* dataInicioEdit() const { return m_dataInicioEdit; }
    CampoMascara* dataFinalEdit() const { return m_dataFinalEdit; }
    CampoMascara* telefoneEdit() const { return m_telefoneEdit; }
    CampoMascara* faxEdit() const { return m_faxEdit; }
    CampoMascara* celularEdit() const { return m_celularEdit; }

protected:
    bool verifica() override;
    QWidget* primeiroCampo() const override;

private:
    QLineEdit* m_descricaoEdit;
    QLineEdit* m_cidadeEdit;
    QLineEdit* m_ufEdit;
    QLineEdit* m_promocaoEdit;
    CampoMascara* m_dataInicioEdit;
    CampoMascara* m_dataFinalEdit;
    CampoMascara* m_telefoneEdit;
    CampoMascara* m_faxEdit;
    CampoMascara* m_celularEdit;
};
