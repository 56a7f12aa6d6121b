#pragma once
// A one-line dot-matrix LCD panel: each character is a 5 x 7 grid of round
// dots on a black face, lit dots lime green (or red, to flag time-up and
// race-over), unlit dots dark green. One empty dot column separates two
// characters and a margin of one dot step runs around the dots.
//
// The dots are rendered once into a pixmap when the text, colour or geometry
// changes; a paint just copies that pixmap, so the panels can be refreshed
// every second at no cost. Setting the same text or colour again does not
// repaint.

#include "core/timing/MatrizLCD.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class PainelLCD : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString texto READ texto WRITE setTexto)

public:
    enum class Cor { Lima, Vermelho };
    Q_ENUM(Cor)

    explicit PainelLCD(int caracteres, QWidget* parent = nullptr);

    // The text shown; cut to the character count, shorter texts placed by
    // the alignment. Characters outside the font show as blank cells.
    void setTexto(const QString& texto);
    QString texto() const { return m_texto; }

    // Colour of the lit dots: lime green normally, red for a flagged state.
    void setCor(Cor cor);
    Cor cor() const { return m_cor; }

    // Diameter of a dot and the gap between two dots, in pixels.
    void setTamanhoPonto(int px);
    int tamanhoPonto() const { return m_tamanhoPonto; }
    void setEspacamento(int px);
    int espacamento() const { return m_espacamento; }

    // Qt::AlignLeft (default), Qt::AlignRight or Qt::AlignHCenter: where a
    // short text sits among the cells, and where the dots sit when the
    // widget is wider than they need.
    void setAlinhamento(Qt::Alignment alinhamento);
    Qt::Alignment alinhamento() const { return m_alinhamento; }

    void setCaracteres(int caracteres);
    int caracteres() const { return m_caracteres; }

    // When on, the dots grow with the widget (keeping the ratio of dot to
    // gap) instead of keeping their set size; the size policy becomes
    // Preferred so that layouts may stretch the panel. Off by default, with a
    // fixed size policy.
    void setAmplia(bool amplia);
    bool amplia() const { return m_amplia; }

    // The lit/unlit grid of the current text (see MatrizLCD::Matriz).
    const QVector<QBitArray>& matriz() const { return m_matriz; }
    // Where the dot of `linha` (0 = top) and `coluna` (0 = left, separator
    // columns included) is drawn, in widget coordinates.
    QRectF retanguloPonto(int linha, int coluna) const;

    static QColor corFundo() { return QColor(0, 0, 0); }
    static QColor corLima() { return QColor(0, 255, 0); }
    static QColor corVermelha() { return QColor(255, 0, 0); }
    static QColor corApagada() { return QColor(0, 64, 0); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Geometria {
        double x = 0; // top-left corner of the first dot
        double y = 0;
        double ponto = 0; // dot diameter
        double passo = 0; // dot diameter plus gap
    };
    Geometria geometria() const;
    void remonta();  // recomputes the grid of the current text
    void invalida(); // drops the rendered dots and schedules a paint
    void desenha();  // renders the dots into m_cache

    int m_caracteres;
    QString m_texto;
    Cor m_cor = Cor::Lima;
    int m_tamanhoPonto = 4;
    int m_espacamento = 1;
    Qt::Alignment m_alinhamento = Qt::AlignLeft;
    bool m_amplia = false;
    QVector<QBitArray> m_matriz;
    QPixmap m_cache;
};
