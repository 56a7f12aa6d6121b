#pragma once
// The "Decodificador" group of the setup window: on/off, address and port of
// the transponder decoder, and "Testar", which connects without waiting and
// shows the decoder's version and noise (or why it could not connect).

#include "core/decoder/ConfigDecodificador.h"

#include <QGroupBox>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace Decodificador {
class Conexao;
}

class GrupoDecodificador : public QGroupBox {
    Q_OBJECT
public:
    explicit GrupoDecodificador(QWidget* parent = nullptr);
    ~GrupoDecodificador() override;

    void carrega(const Decodificador::Config& config);
    Decodificador::Config lida() const;
    QString textoTeste() const;

    void Testar();

private:
    void terminaTeste(const QString& texto);

    QCheckBox* m_ativoCheck;
    QLineEdit* m_enderecoEdit;
    QSpinBox* m_portaSpin;
    QPushButton* m_testarButton;
    QLabel* m_resultadoLabel;
    QTimer* m_limite;
    std::unique_ptr<Decodificador::Conexao> m_teste;
    QString m_versao;
};
