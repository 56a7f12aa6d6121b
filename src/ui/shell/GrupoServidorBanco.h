#pragma once
// The database tab's server group: the engine (the file of the "Caminho"
// above, or a PostgreSQL server) and where the server is. The password is
// never shown back: the field only takes a new one.

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QSpinBox;
struct Configuracao;

class GrupoServidorBanco : public QGroupBox {
    Q_OBJECT
public:
    explicit GrupoServidorBanco(QWidget* parent = nullptr);

    void carrega(const Configuracao& config);
    // Copies the fields into `config`.
    void aplica(Configuracao& config) const;
    // A new password, when one was typed, becomes `senhaBanco` and the
    // SenhaBanco of trevolk.ini in `pastaPrograma`.
    void gravaSenha(QString& senhaBanco, const QString& pastaPrograma) const;
    bool usaServidor() const;

    QCheckBox* Servidor() const { return m_usar; }
    QLineEdit* Endereco() const { return m_endereco; }
    QSpinBox* Porta() const { return m_porta; }
    QLineEdit* Banco() const { return m_banco; }
    QLineEdit* Usuario() const { return m_usuario; }
    QLineEdit* Senha() const { return m_senha; }

private:
    QCheckBox* m_usar;
    QLineEdit* m_endereco;
    QSpinBox* m_porta;
    QLineEdit* m_banco;
    QLineEdit* m_usuario;
    QLineEdit* m_senha;
};
