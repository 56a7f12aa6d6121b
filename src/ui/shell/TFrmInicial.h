#pragma once
// The splash window shown while the windows of the program are created: the
// banner above the progress bar `Barra`, which advances by one per window.

#include <QDialog>

class QProgressBar;

class TFrmInicial : public QDialog {
    Q_OBJECT
public:
    // Makes the program folder the working directory and keeps tool tips on
    // screen for 100 seconds in every window.
    explicit TFrmInicial(QWidget* parent = nullptr);

    QProgressBar* Barra() const { return m_barra; }
    // One step of the bar, painted at once.
    void Avanca();

private:
    QProgressBar* m_barra;
};
