#include "ui/publishing/TFrmGraficos.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/reports/Empresa.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString nomeCarro(const SerieCarro& c)
{
    return c.numero + QStringLiteral(" - ") + c.piloto;
}

QPen caneta(const QColor& cor, double largura, Qt::PenStyle estilo = Qt::SolidLine)
{
    QPen p(cor);
    p.setWidthF(largura);
    p.setStyle(estilo);
    return p;
}

// The line of car `i` in `chart`, named and coloured; the caller adds its points.
QLineSeries* linhaDoCarro(QChart* chart, const SerieCarro& c, int i)
{
    auto* s = new QLineSeries(chart);
    s->setName(nomeCarro(c));
    s->setPen(caneta(TFrmGraficos::Cor(i), 2));
    s->setPointsVisible(true);
    chart->addSeries(s);
    return s;
}

// The lap axis shared by both charts: whole laps, about 20 ticks at most.
QValueAxis* eixoVoltas(QChart* chart, qint64 voltas)
{
    auto* x = new QValueAxis(chart);
    x->setTitleText(QStringLiteral("Volta"));
    x->setLabelFormat(QStringLiteral("%d"));
    x->setRange(1, double(qMax<qint64>(2, voltas)));
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(1);
    x->setTickInterval(qMax(1.0, std::ceil(double(voltas) / 20.0)));
    return x;
}

} // namespace

std::function<QString()>& TFrmGraficos::ganchoArquivo()
{
    static std::function<QString()> g;
    return g;
}

QColor TFrmGraficos::Cor(int i)
{
    // Hues spread by the golden ratio stay apart however many cars there are;
    // every third car is darker.
    const double h = std::fmod(0.07 + i * 0.618033988749895, 1.0);
    return QColor::fromHsvF(float(h), 0.85f, i % 3 == 2 ? 0.6f : 0.9f);
}

TFrmGraficos::TFrmGraficos(QWidget* parent)
    : QDialog(parent)
    , m_abas(new QTabWidget(this))
    , m_voltasView(new QChartView(this))
    , m_temposView(new QChartView(this))
    , m_salvarButton(new QPushButton(QStringLiteral("Salvar..."), this))
    , m_imprimirButton(new QPushButton(QStringLiteral("Imprimir..."), this))
    , m_fecharButton(new QPushButton(QStringLiteral("Fechar"), this))
{
    setWindowTitle(QStringLiteral("Gráficos da corrida"));
    resize(900, 600);
    for (QChartView* v : {m_voltasView, m_temposView}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setChart(new QChart);
    }
    m_abas->addTab(m_voltasView, QStringLiteral("Posição por volta"));
    m_abas->addTab(m_temposView, QStringLiteral("Tempos de volta"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_salvarButton);
    botoes->addWidget(m_imprimirButton);
    botoes->addWidget(m_fecharButton);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_abas, 1);
    l->addLayout(botoes);
    connect(m_salvarButton, &QPushButton::clicked, this, &TFrmGraficos::Salvar);
    connect(m_imprimirButton, &QPushButton::clicked, this, &TFrmGraficos::Imprimir);
    connect(m_fecharButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmGraficos::mostra(const GraficosCorrida& g)
{
    m_graficos = g;
    m_destacado = -1;
    m_fixado = -1;
    setWindowTitle(QStringLiteral("Gráficos da corrida - ") + g.bateria);
    montaVoltas();
    montaTempos();
}

void TFrmGraficos::montaVoltas()
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Posição por volta - ") + m_graficos.bateria);
    m_seriesVoltas.clear();
    for (int i = 0; i < m_graficos.carros.size(); ++i) {
        const SerieCarro& c = m_graficos.carros.at(i);
        QLineSeries* s = linhaDoCarro(chart, c, i);
        for (int v = 0; v < c.posicoes.size(); ++v)
            if (c.posicoes.at(v) > 0)
                s->append(v + 1, double(c.posicoes.at(v)));
        m_seriesVoltas.append(s);
    }
    auto* y = new QValueAxis(chart);
    y->setTitleText(QStringLiteral("Posição"));
    y->setLabelFormat(QStringLiteral("%d"));
    y->setRange(0.5, double(qMax<qsizetype>(1, m_graficos.carros.size())) + 0.5);
    y->setReverse(true); // the leader on top
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(1);
    y->setTickInterval(1);
    instala(m_voltasView, chart, eixoVoltas(chart, m_graficos.voltas), y, m_seriesVoltas);
}

void TFrmGraficos::montaTempos()
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Tempos de volta - ") + m_graficos.bateria);
    m_seriesTempos.clear();
    double maior = 0, menor = 0;
    for (int i = 0; i < m_graficos.carros.size(); ++i) {
        const SerieCarro& c = m_graficos.carros.at(i);
        QLineSeries* s = linhaDoCarro(chart, c, i);
        for (int v = 0; v < c.tempos.size(); ++v) {
            if (c.tempos.at(v) <= 0)
                continue;
            const double segundos = double(c.tempos.at(v)) / 1000.0;
            s->append(v + 1, segundos);
            maior = qMax(maior, segundos);
            menor = menor == 0 ? segundos : qMin(menor, segundos);
        }
        m_seriesTempos.append(s);
    }
    const double ultima = double(qMax<qint64>(2, m_graficos.voltas));
    auto linha = [&](qint64 ms, const QString& nome, const QColor& cor) -> QLineSeries* {
        if (ms <= 0)
            return nullptr;
        auto* s = new QLineSeries(chart);
        s->setName(nome);
        s->setPen(caneta(cor, 1.5, Qt::DashLine));
        s->append(1, double(ms) / 1000.0);
        s->append(ultima, double(ms) / 1000.0);
        chart->addSeries(s);
        maior = qMax(maior, double(ms) / 1000.0);
        menor = menor == 0 ? double(ms) / 1000.0 : qMin(menor, double(ms) / 1000.0);
        return s;
    };
    m_minimo = linha(m_graficos.tempoMinimo, QStringLiteral("Volta mínima"), Qt::red);
    m_melhor = linha(m_graficos.melhorVolta, QStringLiteral("Melhor volta"), Qt::blue);

    auto* y = new QValueAxis(chart);
    y->setTitleText(QStringLiteral("Tempo (s)"));
    y->setLabelFormat(QStringLiteral("%.1f"));
    const double margem = qMax(0.5, (maior - menor) * 0.05);
    y->setRange(qMax(0.0, menor - margem), maior + margem);
    instala(m_temposView, chart, eixoVoltas(chart, m_graficos.voltas), y, m_seriesTempos);
}

void TFrmGraficos::instala(QChartView* view, QChart* chart, QValueAxis* x, QValueAxis* y,
                           const QVector<QLineSeries*>& carros)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    const auto series = chart->series();
    for (QAbstractSeries* s : series) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
    QChart* antigo = view->chart();
    view->setChart(chart);
    delete antigo;
    ligaDestaque(chart, carros);
}

void TFrmGraficos::ligaDestaque(QChart* chart, const QVector<QLineSeries*>& series)
{
    for (int i = 0; i < series.size(); ++i) {
        QLineSeries* s = series.at(i);
        connect(s, &QLineSeries::hovered, this, [this, i](const QPointF&, bool dentro) {
            destaca(dentro ? i : m_fixado);
        });
        const auto marcadores = chart->legend()->markers(s);
        for (QLegendMarker* m : marcadores)
            connect(m, &QLegendMarker::clicked, this, [this, i] {
                m_fixado = m_fixado == i ? -1 : i;
                destaca(m_fixado);
            });
    }
}

void TFrmGraficos::destaca(int carro)
{
    m_destacado = carro >= 0 && carro < m_graficos.carros.size() ? carro : -1;
    for (const QVector<QLineSeries*>* series : {&m_seriesVoltas, &m_seriesTempos}) {
        for (int i = 0; i < series->size(); ++i) {
            QColor cor = Cor(i);
            double largura = 2;
            if (m_destacado >= 0 && i != m_destacado) {
                cor.setAlpha(50);
                largura = 1;
            } else if (i == m_destacado) {
                largura = 4;
            }
            QLineSeries* s = series->at(i);
            s->setPen(caneta(cor, largura));
            // The chosen car's legend entry in bold.
            QFont fonte = s->chart()->legend()->font();
            fonte.setBold(i == m_destacado);
            const auto marcadores = s->chart()->legend()->markers(s);
            for (QLegendMarker* m : marcadores)
                m->setFont(fonte);
        }
    }
}

bool TFrmGraficos::salva(const QString& arquivo) const
{
    QChartView* v = qobject_cast<QChartView*>(m_abas->currentWidget());
    if (!v)
        return false;
    if (arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(arquivo);
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(v->chart()->title());
        pdf.setCreator(QStringLiteral("Trevolk"));
        QPainter p;
        if (!p.begin(&pdf))
            return false;
        v->render(&p);
        return p.end();
    }
    return v->grab().save(arquivo, "PNG");
}

void TFrmGraficos::Salvar()
{
    QString arquivo;
    if (ganchoArquivo())
        arquivo = ganchoArquivo()();
    else
        arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar gráfico"), QString(),
                                               QStringLiteral("Imagem PNG (*.png);;Documento PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
        !arquivo.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".png");
    if (!salva(arquivo))
        Mensagens::erro(QStringLiteral("Não foi possível salvar o gráfico em \"") + arquivo + QStringLiteral("\"."));
}

bool TFrmGraficos::imprime(QPagedPaintDevice& dispositivo) const
{
    QChartView* v = qobject_cast<QChartView*>(m_abas->currentWidget());
    if (!v)
        return false;
    dispositivo.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    // The page in the report's design units: a landscape A4 of 1123 x 794
    // with a margin of 38, scaled to the device.
    const QRect pagina = p.viewport();
    const double escala = qMin(pagina.width() / 1123.0, pagina.height() / 794.0);
    p.scale(escala, escala);
    const QRect area(38, 38, 1123 - 76, 794 - 76);
    QFont titulo(QStringLiteral("Arial"));
    titulo.setPixelSize(18);
    titulo.setBold(true);
    p.setFont(titulo);
    QString empresa;
    if (TDM* dm = TDM::instancia(); dm && dm->db.aberto())
        empresa = NomeEmpresa(dm->db);
    p.drawText(QRect(area.left(), area.top(), area.width(), 24), Qt::AlignLeft | Qt::AlignVCenter,
               empresa.isEmpty() ? QStringLiteral("Trevolk") : empresa);
    titulo.setPixelSize(14);
    p.setFont(titulo);
    p.drawText(QRect(area.left(), area.top() + 28, area.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
               v->chart()->title());
    p.drawLine(area.left(), area.top() + 54, area.right(), area.top() + 54);
    const QRect grafico(area.left(), area.top() + 62, area.width(), area.height() - 62 - 28);
    v->render(&p, grafico, QRect(), Qt::KeepAspectRatio);
    QFont rodape(QStringLiteral("Arial"));
    rodape.setPixelSize(11);
    p.setFont(rodape);
    p.drawLine(area.left(), area.bottom() - 22, area.right(), area.bottom() - 22);
    p.drawText(QRect(area.left(), area.bottom() - 20, area.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Trevolk - Sistema de Cronometragem"));
    return p.end();
}

void TFrmGraficos::Imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(windowTitle());
    QPrintPreviewDialog previa(&impressora, const_cast<TFrmGraficos*>(this));
    previa.setWindowTitle(QStringLiteral("Imprimir gráfico"));
    connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* destino) {
        if (!imprime(*destino))
            Mensagens::erro(QStringLiteral("Não foi possível imprimir o gráfico."));
    });
    previa.exec();
}

namespace Graficos {

void Abre(qint64 idBateria, QWidget* pai)
{
    if (idBateria <= 0)
        return;
    TFrmGraficos janela(pai);
    janela.mostra(LeGraficos(DM().db, idBateria));
    janela.exec();
}

} // namespace Graficos
