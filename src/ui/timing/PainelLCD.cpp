#include "ui/timing/PainelLCD.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Size of the dots of `colunas` columns with a margin of one dot step, in
// units of the dot diameter `ponto` and gap `espaco`.
QSize tamanhoBase(int colunas, int ponto, int espaco) {
    const int margem = ponto + espaco;
    const int largura = 2 * margem + colunas * ponto + std::max(colunas - 1, 0) * espaco;
    const int altura = 2 * margem + MatrizLCD::AlturaGlifo * ponto + (MatrizLCD::AlturaGlifo - 1) * espaco;
    return QSize(largura, altura);
}

} // namespace

PainelLCD::PainelLCD(int caracteres, QWidget* parent)
    : QWidget(parent)
    , m_caracteres(std::max(caracteres, 0)) {
    // Every pixel is painted from the pixmap: no background erase needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    remonta();
}

void PainelLCD::setTexto(const QString& texto) {
    if (texto == m_texto)
        return;
    m_texto = texto;
    const QVector<QBitArray> anterior = m_matriz;
    remonta();
    // "abc" after "ABC" lights the same dots: nothing to redraw.
    if (m_matriz != anterior)
        invalida();
}

void PainelLCD::setCor(Cor cor) {
    if (cor == m_cor)
        return;
    m_cor = cor;
    invalida();
}

void PainelLCD::setTamanhoPonto(int px) {
    px = std::max(px, 1);
    if (px == m_tamanhoPonto)
        return;
    m_tamanhoPonto = px;
    updateGeometry();
    invalida();
}

void PainelLCD::setEspacamento(int px) {
    px = std::max(px, 0);
    if (px == m_espacamento)
        return;
    m_espacamento = px;
    updateGeometry();
    invalida();
}

void PainelLCD::setAlinhamento(Qt::Alignment alinhamento) {
    alinhamento &= Qt::AlignHorizontal_Mask;
    if (alinhamento == m_alinhamento)
        return;
    m_alinhamento = alinhamento;
    remonta();
    invalida();
}

void PainelLCD::setCaracteres(int caracteres) {
    caracteres = std::max(caracteres, 0);
    if (caracteres == m_caracteres)
        return;
    m_caracteres = caracteres;
    remonta();
    updateGeometry();
    invalida();
}

void PainelLCD::setAmplia(bool amplia) {
    if (amplia == m_amplia)
        return;
    m_amplia = amplia;
    const QSizePolicy::Policy politica = amplia ? QSizePolicy::Preferred : QSizePolicy::Fixed;
    setSizePolicy(politica, politica);
    invalida();
}

QSize PainelLCD::sizeHint() const {
    return tamanhoBase(MatrizLCD::Colunas(m_caracteres), m_tamanhoPonto, m_espacamento);
}

QSize PainelLCD::minimumSizeHint() const {
    return sizeHint();
}

PainelLCD::Geometria PainelLCD::geometria() const {
    const QSize base = sizeHint();
    double escala = 1.0;
    if (m_amplia && base.width() > 0 && base.height() > 0) {
        escala = std::min(double(width()) / base.width(), double(height()) / base.height());
        escala = std::max(escala, 1.0);
    }
    const double largura = base.width() * escala;
    const double altura = base.height() * escala;

    double x0 = 0;
    if (m_alinhamento & Qt::AlignRight)
        x0 = width() - largura;
    else if (m_alinhamento & Qt::AlignHCenter)
        x0 = (width() - largura) / 2;
    const double y0 = (height() - altura) / 2;

    Geometria g;
    g.ponto = m_tamanhoPonto * escala;
    g.passo = (m_tamanhoPonto + m_espacamento) * escala;
    // Whole pixels for the corner, so that dots of whole sizes stay sharp.
    g.x = std::floor(x0) + g.passo;
    g.y = std::floor(y0) + g.passo;
    return g;
}

QRectF PainelLCD::retanguloPonto(int linha, int coluna) const {
    const Geometria g = geometria();
    return QRectF(g.x + coluna * g.passo, g.y + linha * g.passo, g.ponto, g.ponto);
}

void PainelLCD::remonta() {
    m_matriz = MatrizLCD::Matriz(m_texto, m_caracteres, m_alinhamento);
}

void PainelLCD::invalida() {
    m_cache = QPixmap();
    update();
}

void PainelLCD::desenha() {
    const qreal dpr = devicePixelRatioF();
    m_cache = QPixmap(size() * dpr);
    if (m_cache.isNull())
        return;
    m_cache.setDevicePixelRatio(dpr);
    m_cache.fill(corFundo());

    QPainter p(&m_cache);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const Geometria g = geometria();
    const QColor acesa = m_cor == Cor::Vermelho ? corVermelha() : corLima();
    // Two passes, one brush each: unlit dots, then lit ones.
    for (const bool passoAceso : {false, true}) {
        p.setBrush(passoAceso ? acesa : corApagada());
        for (int l = 0; l < m_matriz.size(); ++l) {
            const QBitArray& linha = m_matriz[l];
            for (int c = 0; c < linha.size(); ++c) {
                if (MatrizLCD::EhSeparador(c) || linha.testBit(c) != passoAceso)
                    continue;
                p.drawEllipse(QRectF(g.x + c * g.passo, g.y + l * g.passo, g.ponto, g.ponto));
            }
        }
    }
}

void PainelLCD::paintEvent(QPaintEvent* e) {
    const qreal dpr = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.devicePixelRatio() != dpr ||
        m_cache.deviceIndependentSize() != QSizeF(size()))
        desenha();
    QPainter p(this);
    if (m_cache.isNull())
        p.fillRect(e->rect(), corFundo());
    else
        p.drawPixmap(0, 0, m_cache);
}

void PainelLCD::resizeEvent(QResizeEvent* e) {
    m_cache = QPixmap();
    QWidget::resizeEvent(e);
}
