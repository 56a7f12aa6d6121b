#pragma once
// The "Online" tab of the setup window: the vendor's FTP server and version
// database and the public key of the update packages. Passwords are never
// shown: their fields start empty, and an empty field keeps the saved one.

#include <QWidget>

class QComboBox;
class QLineEdit;

class AbaOnline : public QWidget {
    Q_OBJECT
public:
    explicit AbaOnline(QWidget* parent = nullptr);

    // Fills the fields from trevolk.ini of the program folder.
    void Carrega();
    // Writes the fields into trevolk.ini; false (with *erro) when it could not be written.
    bool Grava(QString* erro = nullptr) const;

    QLineEdit* ServidorFtp() const { return m_servidorFtp; }
    QLineEdit* UsuarioFtp() const { return m_usuarioFtp; }
    QLineEdit* SenhaFtp() const { return m_senhaFtp; }
    QComboBox* DriverVersoes() const { return m_driver; }
    QLineEdit* ServidorVersoes() const { return m_servidorVersoes; }
    QLineEdit* BancoVersoes() const { return m_bancoVersoes; }
    QLineEdit* UsuarioVersoes() const { return m_usuarioVersoes; }
    QLineEdit* SenhaVersoes() const { return m_senhaVersoes; }
    QLineEdit* ChavePublica() const { return m_chave; }

private:
    QLineEdit* m_servidorFtp;
    QLineEdit* m_usuarioFtp;
    QLineEdit* m_senhaFtp;
    QComboBox* m_driver;
    QLineEdit* m_servidorVersoes;
    QLineEdit* m_bancoVersoes;
    QLineEdit* m_usuarioVersoes;
    QLineEdit* m_senhaVersoes;
    QLineEdit* m_chave;
};
