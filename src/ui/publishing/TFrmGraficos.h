#pragma once
// The race charts of one heat: the lap chart (position of each car lap by
// lap) and the lap-time chart (each car's lap times, with the minimum-lap and
// best-lap lines), one colour per car with a legend. Pointing at a car's line,
// or clicking its legend entry, highlights that car in both charts. "Salvar"
// writes the chart in view as PNG or PDF; "Imprimir" prints it as a report
// page (company and heat on top, the program's footer) through the preview.

#include "core/publishing/GraficosCorrida.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QChart;
class QChartView;
class QPagedPaintDevice;
class QLineSeries;
class QValueAxis;
class QTabWidget;
class QPushButton;

class TFrmGraficos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGraficos(QWidget* parent = nullptr);

    // Shows the charts of the heat (read now).
    void mostra(const GraficosCorrida& g);
    const GraficosCorrida& graficos() const { return m_graficos; }

    QChartView* graficoVoltas() const { return m_voltasView; }
    QChartView* graficoTempos() const { return m_temposView; }
    // The line of car `i` (standings order) in each chart.
    QLineSeries* serieVoltas(int i) const { return m_seriesVoltas.value(i); }
    QLineSeries* serieTempos(int i) const { return m_seriesTempos.value(i); }
    QLineSeries* linhaMinimo() const { return m_minimo; }
    QLineSeries* linhaMelhor() const { return m_melhor; }

    // Highlights one car (-1: none).
    void destaca(int carro);
    int destacado() const { return m_destacado; }

    // Writes the chart in view to `arquivo`: PDF when it ends in ".pdf", PNG otherwise.
    bool salva(const QString& arquivo) const;
    void Salvar();

    // Draws the chart in view as one landscape report page on `dispositivo`.
    bool imprime(QPagedPaintDevice& dispositivo) const;
    void Imprimir();

    // The colour of car `i` of `n`.
    static QColor Cor(int i);

    // Tests answer the save dialog here (the file name; empty = cancel).
    static std::function<QString()>& ganchoArquivo();

private:
    void montaVoltas();
    void montaTempos();
    void ligaDestaque(QChart* chart, const QVector<QLineSeries*>& series);
    // Puts the axes on every line of `chart`, shows it in `view` (the chart
    // shown before is deleted) and lets the cars' lines be highlighted.
    void instala(QChartView* view, QChart* chart, QValueAxis* x, QValueAxis* y, const QVector<QLineSeries*>& carros);

    GraficosCorrida m_graficos;
    QTabWidget* m_abas;
    QChartView* m_voltasView;
    QChartView* m_temposView;
    QPushButton* m_salvarButton;
    QPushButton* m_imprimirButton;
    QPushButton* m_fecharButton;
    QVector<QLineSeries*> m_seriesVoltas;
    QVector<QLineSeries*> m_seriesTempos;
    QLineSeries* m_minimo = nullptr;
    QLineSeries* m_melhor = nullptr;
    int m_destacado = -1;
    int m_fixado = -1; // chosen in the legend; pointing elsewhere comes back to it
};

namespace Graficos {
// Opens the charts of the heat with this id (modal). Errors go to the error box.
void Abre(qint64 idBateria, QWidget* pai = nullptr);
} // namespace Graficos
