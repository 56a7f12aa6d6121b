#pragma once
// The progress window of the online functions: a label and two progress bars
// (`Barra2`, and `Barra3` with four steps), always on top. The support upload
// and the version update show it and drive it.

#include <QDialog>

class QLabel;
class QProgressBar;

class TFrmEvolucao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEvolucao(QWidget* parent = nullptr);

    QLabel* Rotulo() const { return m_rotulo; }
    QProgressBar* Barra2() const { return m_barra2; }
    QProgressBar* Barra3() const { return m_barra3; }

private:
    QLabel* m_rotulo;
    QProgressBar* m_barra2;
    QProgressBar* m_barra3;
};
