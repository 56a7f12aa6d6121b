#pragma once
// The user-edit window: name, password twice and the access level of the
// row of QUsuarios being appended or edited.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmCadUsu : public QDialog {
    Q_OBJECT
public:
    // Opens QUsuarios.
    explicit TFrmCadUsu(QWidget* parent = nullptr);

    // Chooses the level option: 0 "Somente leitura", 1 "Leitura e gravação",
    // anything else "Acesso total".
    void DefineNivel(int nivel);
    int NivelEscolhido() const;

    void ConfirmaClick();

    QLineEdit* Nome() const { return m_nomeEdit; }
    QLineEdit* Senha() const { return m_senhaEdit; }
    QLineEdit* Senha2() const { return m_senha2Edit; }
    QRadioButton* Opt1() const { return m_opt1; }
    QRadioButton* Opt2() const { return m_opt2; }
    QRadioButton* Opt3() const { return m_opt3; }
    QPushButton* ConfirmaButton() const { return m_confirmaButton; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QLineEdit* m_nomeEdit;
    QLineEdit* m_senhaEdit;
    QLineEdit* m_senha2Edit;
    QRadioButton* m_opt1;
    QRadioButton* m_opt2;
    QRadioButton* m_opt3;
    QPushButton* m_confirmaButton;
    QPushButton* m_cancelaButton;
};
