#pragma once
// The live results server of the desktop: started and stopped as setup says
// (off by default), fed with what this workstation's timing computes, and its
// address with a QR code shown in the main window's status bar.

#include <QGroupBox>
#include <QObject>
#include <memory>

class Publicador;
class QCheckBox;
class QLabel;
class QSpinBox;
class QStatusBar;

class ResultadosAoVivo : public QObject {
    Q_OBJECT
public:
    ResultadosAoVivo(QStatusBar* barra, QObject* parent);
    ~ResultadosAoVivo() override;

    // The one of the main window, if any.
    static ResultadosAoVivo* instancia();

    // Reads the settings and starts, moves or stops the server.
    void aplica();
    Publicador* publicador() const { return m_publicador.get(); }
    QString endereco() const { return m_endereco; }
    QLabel* rotulo() const { return m_rotulo; }
    QLabel* codigo() const { return m_codigo; }

private:
    QLabel* m_rotulo;
    QLabel* m_codigo;
    std::unique_ptr<Publicador> m_publicador;
    QString m_endereco;
};

// The setup window's group: switch and port.
class GrupoResultadosAoVivo : public QGroupBox {
    Q_OBJECT
public:
    explicit GrupoResultadosAoVivo(QWidget* parent);
    void carrega(); // from trevolk.ini
    void grava();   // to trevolk.ini, then the server follows
    QCheckBox* ativo() const { return m_ativo; }
    QSpinBox* porta() const { return m_porta; }

private:
    QCheckBox* m_ativo;
    QSpinBox* m_porta;
};
