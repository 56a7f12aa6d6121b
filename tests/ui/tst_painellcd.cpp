// The LCD panel widget: its size follows the character count and dot size,
// its pixels follow the dot grid, and it repaints only on a real change.

#include "core/timing/MatrizLCD.h"
#include "ui/timing/PainelLCD.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// The colour of the panel's pixel at a point in widget coordinates.
QColor pixel(const QImage& img, qreal dpr, QPointF p) {
    return img.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
}

QColor centro(const QImage& img, qreal dpr, const PainelLCD& painel, int linha, int coluna) {
    return pixel(img, dpr, painel.retanguloPonto(linha, coluna).center());
}

// Counts the paint events a widget receives.
class ContaPinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        return QObject::eventFilter(o, e);
    }
};

// Runs the repaints the widgets asked for (update() posts one request per
// window) and gives the paint count after them: no waiting, nothing left pending.
int pintadas(const ContaPinturas& contador) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return contador.pinturas;
}

} // namespace

class TstPainelLCD : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tamanhoSegueCaracteresEPontos();
    void pontosSeguemAMatriz_data();
    void pontosSeguemAMatriz();
    void fundoPreto();
    void alinhamentoNoPainel();
    void ampliaComOWidget();
    void repintaSoNaMudanca();
};

void TstPainelLCD::tamanhoSegueCaracteresEPontos() {
    PainelLCD dois(2), cinco(5), sete(7), treze(13);
    QVERIFY(dois.sizeHint().width() < cinco.sizeHint().width());
    QVERIFY(cinco.sizeHint().width() < sete.sizeHint().width());
    QVERIFY(sete.sizeHint().width() < treze.sizeHint().width());
    QCOMPARE(dois.sizeHint().height(), treze.sizeHint().height());
    QCOMPARE(sete.minimumSizeHint(), sete.sizeHint());

    // 7 characters of 4 px dots and 1 px gaps: 41 dot columns, 7 rows, a
    // margin of one dot step on every side.
    QCOMPARE(sete.sizeHint(), QSize(5 + 41 * 4 + 40 * 1 + 5, 5 + 7 * 4 + 6 * 1 + 5));
    // Every extra character adds one cell and one separator column.
    const int passo = 6 * (4 + 1);
    QCOMPARE(treze.sizeHint().width() - sete.sizeHint().width(), 6 * passo);

    const QSize antes = sete.sizeHint();
    sete.setTamanhoPonto(8);
    QVERIFY(sete.sizeHint().width() > antes.width());
    QVERIFY(sete.sizeHint().height() > antes.height());
    const QSize comPonto8 = sete.sizeHint();
    sete.setEspacamento(3);
    QVERIFY(sete.sizeHint().width() > comPonto8.width());
    // A panel made for 2 characters with the same dots has the same size.
    sete.setCaracteres(2);
    PainelLCD outro(2);
    outro.setTamanhoPonto(8);
    outro.setEspacamento(3);
    QCOMPARE(sete.sizeHint(), outro.sizeHint());
}

void TstPainelLCD::pontosSeguemAMatriz_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caracteres");
    QTest::addColumn<PainelLCD::Cor>("cor");

    QTest::newRow("relógio lima") << "0:12:34" << 7 << PainelLCD::Cor::Lima;
    QTest::newRow("relógio vermelho") << "0:00:00" << 7 << PainelLCD::Cor::Vermelho;
    QTest::newRow("voltas") << "07" << 2 << PainelLCD::Cor::Lima;
    QTest::newRow("melhor volta") << "00:01:23:456" << 13 << PainelLCD::Cor::Lima;
    QTest::newRow("letras e acentos") << "Tempo ÉXITO" << 11 << PainelLCD::Cor::Vermelho;
}

void TstPainelLCD::pontosSeguemAMatriz() {
    QFETCH(QString, texto);
    QFETCH(int, caracteres);
    QFETCH(PainelLCD::Cor, cor);

    PainelLCD painel(caracteres);
    painel.setTamanhoPonto(6);
    painel.setEspacamento(2);
    painel.setTexto(texto);
    painel.setCor(cor);
    painel.resize(painel.sizeHint());
    QCOMPARE(painel.texto(), texto);
    QCOMPARE(painel.cor(), cor);

    const QPixmap pm = painel.grab();
    const QImage img = pm.toImage();
    const qreal dpr = pm.devicePixelRatio();
    const QColor acesa = cor == PainelLCD::Cor::Vermelho ? QColor(255, 0, 0) : QColor(0, 255, 0);

    // Expected dots from the grid, built independently of the widget.
    const QVector<QBitArray> matriz = MatrizLCD::Matriz(texto, caracteres);
    QCOMPARE(painel.matriz(), matriz);
    int acesas = 0;
    for (int l = 0; l < MatrizLCD::AlturaGlifo; ++l) {
        for (int c = 0; c < MatrizLCD::Colunas(caracteres); ++c) {
            const QColor visto = centro(img, dpr, painel, l, c);
            QColor esperado = PainelLCD::corApagada();
            if (MatrizLCD::EhSeparador(c))
                esperado = QColor(0, 0, 0);
            else if (matriz[l].testBit(c))
                esperado = acesa;
            if (esperado == acesa)
                ++acesas;
            QVERIFY2(visto == esperado, qPrintable(QString("linha %1 coluna %2: %3 em vez de %4")
                                                       .arg(l)
                                                       .arg(c)
                                                       .arg(visto.name(), esperado.name())));
        }
    }
    QVERIFY(acesas > 0);
    // Unlit dots stay dark green in either state.
    QCOMPARE(PainelLCD::corApagada().red(), 0);
    QVERIFY(PainelLCD::corApagada().green() > 0 && PainelLCD::corApagada().green() < 128);
}

void TstPainelLCD::fundoPreto() {
    PainelLCD painel(3);
    painel.setTamanhoPonto(8);
    painel.setEspacamento(2);
    painel.setTexto("888");
    painel.resize(painel.sizeHint());
    const QPixmap pm = painel.grab();
    const QImage img = pm.toImage();
    const qreal dpr = pm.devicePixelRatio();
    const QColor preto(0, 0, 0);

    // Corners of the margin, the gap between two dots, between two rows.
    QCOMPARE(pixel(img, dpr, QPointF(0, 0)), preto);
    QCOMPARE(pixel(img, dpr, QPointF(painel.width() - 1, painel.height() - 1)), preto);
    const QRectF p00 = painel.retanguloPonto(0, 0);
    QCOMPARE(pixel(img, dpr, QPointF(p00.right() + 1, p00.center().y())), preto);
    QCOMPARE(pixel(img, dpr, QPointF(p00.center().x(), p00.bottom() + 1)), preto);
    // Dots are round: the corner pixel of a dot's square lies outside its
    // circle, the middle of its edge inside.
    // ('8' lights column 0 of row 1.)
    const QRectF p10 = painel.retanguloPonto(1, 0);
    QCOMPARE(pixel(img, dpr, p10.topLeft()), preto);
    QCOMPARE(pixel(img, dpr, QPointF(p10.left() + 1, p10.center().y())), QColor(0, 255, 0));
}

void TstPainelLCD::alinhamentoNoPainel() {
    PainelLCD painel(3);
    painel.setTamanhoPonto(6);
    painel.setTexto("1");
    painel.setAlinhamento(Qt::AlignRight);
    QCOMPARE(painel.matriz(), MatrizLCD::Matriz("1", 3, Qt::AlignRight));
    painel.resize(painel.sizeHint());
    const QImage img = painel.grab().toImage();
    // The stem of '1' (middle column of its cell, row 3) is in the third cell.
    QCOMPARE(centro(img, 1, painel, 3, 2 * 6 + 2), QColor(0, 255, 0));
    QCOMPARE(centro(img, 1, painel, 3, 2), PainelLCD::corApagada());

    // A wider panel keeps the dots on the side of the alignment.
    painel.resize(painel.sizeHint().width() + 40, painel.sizeHint().height());
    QVERIFY(painel.retanguloPonto(0, MatrizLCD::Colunas(3) - 1).right() >
            painel.width() - painel.tamanhoPonto() - painel.espacamento() - 1);
    painel.setAlinhamento(Qt::AlignLeft);
    QCOMPARE(painel.retanguloPonto(0, 0).left(), qreal(painel.tamanhoPonto() + painel.espacamento()));
}

void TstPainelLCD::ampliaComOWidget() {
    PainelLCD painel(5);
    painel.setTexto("12:34");
    const QSize base = painel.sizeHint();
    QCOMPARE(painel.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    painel.setAmplia(true);
    QCOMPARE(painel.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    painel.resize(base * 3);
    QCOMPARE(painel.retanguloPonto(0, 0).width(), 3.0 * painel.tamanhoPonto());
    const QImage img = painel.grab().toImage();
    const QVector<QBitArray> matriz = painel.matriz();
    for (int c = 0; c < MatrizLCD::Colunas(5); ++c) {
        if (MatrizLCD::EhSeparador(c))
            continue;
        const QColor esperado = matriz[3].testBit(c) ? QColor(0, 255, 0) : PainelLCD::corApagada();
        QCOMPARE(centro(img, 1, painel, 3, c), esperado);
    }
}

void TstPainelLCD::repintaSoNaMudanca() {
    PainelLCD painel(7);
    painel.setTexto("0:00:00");
    painel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&painel));
    ContaPinturas contador;
    painel.installEventFilter(&contador);
    QCoreApplication::processEvents();
    // Whether a change repainted the panel: repaints it asked for are run first.
    int antes = pintadas(contador);
    auto repintou = [&] {
        const int agora = pintadas(contador);
        const bool r = agora > antes;
        antes = agora;
        return r;
    };

    painel.setTexto("0:00:00");
    painel.setCor(PainelLCD::Cor::Lima);
    painel.setTexto("0:00:00");
    QVERIFY(!repintou());

    painel.setTexto("0:00:01");
    QVERIFY(repintou());
    painel.setCor(PainelLCD::Cor::Vermelho);
    QVERIFY(repintou());
    // Lower case lights the same dots as upper case: no repaint.
    painel.setTexto("ABC");
    QVERIFY(repintou());
    painel.setTexto("abc");
    QVERIFY(!repintou());
    QCOMPARE(painel.texto(), QString("abc"));
}

QTEST_MAIN(TstPainelLCD)
#include "tst_painellcd.moc"
