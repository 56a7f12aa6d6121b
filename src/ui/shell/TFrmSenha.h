#pragma once
// The sign-in window: the chosen user's name, the password, and a date
// picker that corrects the computer's date. Three wrong passwords in one
// showing end the program.

#include "core/shell/Usuarios.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

class TFrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSenha(QWidget* parent = nullptr);

    // Before showing: caption, the user's name, fields enabled.
    void Prepara(const QString& nome);

    void ConfirmaClick();
    void CancelaClick();

    static QString TextoCapsLock(); // "ATENÇÃO: CAPS LOOK está ligado..."

    QLineEdit* NomeEdit() const { return m_nomeEdit; }
    QLineEdit* SenhaEdit() const { return m_senhaEdit; }
    QDateEdit* DataEdit() const { return m_dataEdit; }
    QPushButton* ConfirmaButton() const { return m_confirmaButton; }
    int Falhas() const { return m_login.falhas(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void avisaCapsLock();

    QLineEdit* m_nomeEdit;
    QLineEdit* m_senhaEdit;
    QDateEdit* m_dataEdit;
    QPushButton* m_confirmaButton;
    QPushButton* m_cancelaButton;
    Usuarios::Login m_login;
    bool m_definindoData = false;
};
