#pragma once
// The spectator display: the standings of the heat selected in the heats
// list (TBaterias), full screen on the configured monitor, with the race clock, the lap and
// additional-laps counters and the fastest lap with its driver. Its logic is
// Espectador; it takes no input but Esc, and stays open, following the heat,
// after the timing window closes.

#include "core/timing/Espectador.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class GradeCorrida;
class PainelLCD;
class QLabel;
class QTimer;
class QVBoxLayout;

class TFrmDisplay2 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDisplay2(QWidget* parent = nullptr);

    // Places the window over the configured monitor and shows it without waiting.
    void Exibe();
    // The area of monitor `indice` among `monitores` (their geometries in
    // index order); a monitor that is gone gives the last one.
    static QRect GeometriaMonitor(const QList<QRect>& monitores, int indice);

    void Tick();

    // Made at the first showing (the data module comes after this window at start).
    Espectador* espectador() { return m_espectador.get(); }
    GradeCorrida* grade() const { return m_grade; }
    QTimer* timer() const { return m_timer; }
    PainelLCD* painelDecorrido() const { return m_decorridoPainel; }
    PainelLCD* painelRestante() const { return m_restantePainel; }
    PainelLCD* painelVoltas() const { return m_voltasPainel; }
    PainelLCD* painelAdicionais() const { return m_adicionaisPainel; }
    PainelLCD* painelMelhorVolta() const { return m_melhorVoltaPainel; }
    QLabel* rotuloMelhorVolta() const { return m_melhorVoltaRotulo; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void acompanhaJanelaModal();
    void atualizaPaineis();
    void criaGrade();
    // The largest font (up to 16 points) with which the standings fit the width.
    void ajustaFonte();
    // Points the display at the heat selected now; a new data module gets a new Espectador.
    Espectador& acompanhaSelecao();

    std::unique_ptr<Espectador> m_espectador;
    QPointer<ContextoCorrida> m_contexto;
    QVBoxLayout* m_raiz = nullptr;
    PainelLCD* m_decorridoPainel = nullptr;
    PainelLCD* m_restantePainel = nullptr;
    PainelLCD* m_voltasPainel = nullptr;
    PainelLCD* m_adicionaisPainel = nullptr;
    PainelLCD* m_melhorVoltaPainel = nullptr;
    QLabel* m_melhorVoltaRotulo = nullptr;
    GradeCorrida* m_grade = nullptr;
    // The standings the grid shows: they belong to the data module's context.
    QPointer<QObject> m_modeloDaGrade;
    QTimer* m_timer = nullptr;
    int m_larguraAjustada = -1;
};
