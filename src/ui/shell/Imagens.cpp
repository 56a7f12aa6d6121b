#include "ui/shell/Imagens.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Imagens {

QPixmap Banner(int largura, int altura)
{
    QPixmap p(largura, altura);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, largura, altura);
    fundo.setColorAt(0, QColor(16, 32, 64));
    fundo.setColorAt(1, QColor(40, 80, 140));
    g.fillRect(p.rect(), fundo);

    // Chequered flag at the right.
    const int lado = altura / 8;
    const int x0 = largura - lado * 7 - 12;
    const int y0 = (altura - lado * 6) / 2;
    for (int l = 0; l < 6; ++l)
        for (int c = 0; c < 7; ++c)
            g.fillRect(x0 + c * lado, y0 + l * lado, lado, lado, (l + c) % 2 ? Qt::black : Qt::white);

    QFont titulo(QStringLiteral("Sans Serif"));
    titulo.setPixelSize(altura * 2 / 5);
    titulo.setBold(true);
    titulo.setItalic(true);
    g.setFont(titulo);
    g.setPen(QColor(255, 200, 0));
    g.drawText(QRect(16, 6, x0 - 24, altura * 3 / 5), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Trevolk"));
    QFont sub(QStringLiteral("Sans Serif"));
    sub.setPixelSize(qMax(10, altura / 7));
    g.setFont(sub);
    g.setPen(Qt::white);
    g.drawText(QRect(18, altura * 3 / 5 + 4, x0 - 24, altura * 2 / 5 - 8), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Sistema de Cronometragem"));
    return p;
}

QIcon Icone()
{
    QIcon icone;
    for (int tamanho : {16, 24, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/trevolk/trevolk-%1.png").arg(tamanho), QSize(tamanho, tamanho));
    return icone;
}

QIcon IconeBarra(const QString& simbolo, const QColor& cor)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cor);
    g.setPen(cor.darker(140));
    g.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(simbolo.size() > 1 ? 13 : 18);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect(), Qt::AlignCenter, simbolo);
    g.end();
    // The style draws the disabled state from the same picture.
    return QIcon(p);
}

QPixmap Computador()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(200, 200, 200));
    g.drawRect(4, 3, 24, 18);
    g.setBrush(QColor(40, 80, 160));
    g.drawRect(7, 6, 18, 12);
    g.setBrush(QColor(200, 200, 200));
    g.drawRect(10, 22, 12, 3);
    g.drawRect(5, 26, 22, 4);
    return p;
}

QPixmap Disquete()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(30, 30, 30));
    g.drawRect(3, 3, 26, 26);
    g.setBrush(QColor(180, 180, 180));
    g.drawRect(9, 3, 14, 9);
    g.setBrush(Qt::white);
    g.drawRect(7, 17, 18, 12);
    return p;
}

QPixmap Seta()
{
    QPixmap p(32, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath seta;
    seta.moveTo(0, 5);
    seta.lineTo(20, 5);
    seta.lineTo(20, 0);
    seta.lineTo(31, 8);
    seta.lineTo(20, 16);
    seta.lineTo(20, 11);
    seta.lineTo(0, 11);
    seta.closeSubpath();
    g.setPen(QColor(0, 100, 0));
    g.setBrush(QColor(0, 180, 0));
    g.drawPath(seta);
    return p;
}

} // namespace Imagens
