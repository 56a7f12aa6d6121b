// The dot pattern of the LCD panels: glyphs, folding of accents and case,
// cutting and alignment of the text over the character cells.

#include "core/timing/MatrizLCD.h"

#include <QSet>
#include <QTest>

namespace {

// The grid as text, one string a row: '#' lit, '.' unlit.
QStringList desenho(const QVector<QBitArray>& matriz) {
    QStringList linhas;
    for (const QBitArray& linha : matriz) {
        QString s;
        for (int c = 0; c < linha.size(); ++c)
            s += linha.testBit(c) ? u'#' : u'.';
        linhas << s;
    }
    return linhas;
}

// The rows of the grid between two columns (inclusive start, exclusive end).
QStringList recorte(const QStringList& linhas, int de, int ate) {
    QStringList r;
    for (const QString& l : linhas)
        r << l.mid(de, ate - de);
    return r;
}

const QStringList vazio = {".....", ".....", ".....", ".....", ".....", ".....", "....."};

} // namespace

class TstMatrizLCD : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void glifos_data();
    void glifos();
    void fonteCompleta_data();
    void fonteCompleta();
    void glifosDistintos();
    void acentosEMinusculas_data();
    void acentosEMinusculas();
    void disposicao_data();
    void disposicao();
    void desconhecidosOcupamUmaCelulaVazia_data();
    void desconhecidosOcupamUmaCelulaVazia();
    void gradeDeUmaLinha();
    void alinhamentoNaGrade();
};

void TstMatrizLCD::glifos_data() {
    QTest::addColumn<QString>("caractere");
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("0") << "0" << QStringList{".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."};
    QTest::newRow("1") << "1" << QStringList{"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
    QTest::newRow("2") << "2" << QStringList{".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};
    QTest::newRow(":") << ":" << QStringList{".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."};
    QTest::newRow(".") << "." << QStringList{".....", ".....", ".....", ".....", ".....", ".##..", ".##.."};
    QTest::newRow("-") << "-" << QStringList{".....", ".....", ".....", "#####", ".....", ".....", "....."};
    QTest::newRow("A") << "A" << QStringList{".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#"};
    QTest::newRow("espaço") << " " << vazio;
}

void TstMatrizLCD::glifos() {
    QFETCH(QString, caractere);
    QFETCH(QStringList, esperado);
    QCOMPARE(desenho(MatrizLCD::Matriz(caractere, 1)), esperado);
}

void TstMatrizLCD::fonteCompleta_data() {
    QTest::addColumn<QString>("caractere");
    const QString todos = "0123456789:.-+ABCDEFGHIJKLMNOPQRSTUVWXYZ,;/!?()'\"=%*#_<>";
    for (const QChar c : todos)
        QTest::newRow(QString(c).toUtf8().constData()) << QString(c);
}

void TstMatrizLCD::fonteCompleta() {
    QFETCH(QString, caractere);
    const char32_t c = caractere.at(0).unicode();
    QVERIFY(MatrizLCD::TemGlifo(c));
    QVERIFY(desenho(MatrizLCD::Matriz(caractere, 1)) != vazio);
}

void TstMatrizLCD::glifosDistintos() {
    // No two characters of the font share a shape.
    const QString todos = "0123456789:.-+ABCDEFGHIJKLMNOPQRSTUVWXYZ,;/!?()'\"=%*#_<>";
    QSet<QString> vistos;
    for (const QChar c : todos) {
        const QString forma = desenho(MatrizLCD::Matriz(QString(c), 1)).join(u'|');
        QVERIFY2(!vistos.contains(forma), qPrintable(QString(c)));
        vistos.insert(forma);
    }
}

void TstMatrizLCD::acentosEMinusculas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("base");

    QTest::newRow("minúsculas") << "abcxyz"
                                << "ABCXYZ";
    QTest::newRow("agudos") << "ÁÉÍÓÚ"
                            << "AEIOU";
    QTest::newRow("agudos minúsculos") << "áéíóú"
                                       << "AEIOU";
    QTest::newRow("til e circunflexo") << "ÃÕÂÊÔ"
                                       << "AOAEO";
    QTest::newRow("til minúsculo") << "ãõâêô"
                                   << "AOAEO";
    QTest::newRow("cedilha") << "çÇ"
                             << "CC";
    QTest::newRow("crase e trema") << "àÀüÜ"
                                   << "AAUU";
    QTest::newRow("dois acentos") << "ấ"
                                  << "A";
    QTest::newRow("acento combinado") << "E\u0301XITO"
                                      << "EXITO";
    QTest::newRow("palavra") << "Largada às 10:00"
                             << "LARGADA AS 10:00";
}

void TstMatrizLCD::acentosEMinusculas() {
    QFETCH(QString, texto);
    QFETCH(QString, base);
    const int n = int(base.size());
    QCOMPARE(desenho(MatrizLCD::Matriz(texto, n)), desenho(MatrizLCD::Matriz(base, n)));
}

void TstMatrizLCD::disposicao_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("caracteres");
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<QString>("esperado");

    const int esq = Qt::AlignLeft;
    const int dir = Qt::AlignRight;
    const int cen = Qt::AlignHCenter;
    QTest::newRow("exato") << "0:00:00" << 7 << esq << "0:00:00";
    QTest::newRow("curto à esquerda") << "12" << 4 << esq << "12  ";
    QTest::newRow("curto à direita") << "12" << 4 << dir << "  12";
    QTest::newRow("curto ao centro") << "12" << 4 << cen << " 12 ";
    QTest::newRow("centro com sobra ímpar") << "123" << 6 << cen << " 123  ";
    QTest::newRow("longo cortado") << "00:00:00:000" << 5 << esq << "00:00";
    QTest::newRow("longo cortado à direita") << "00:00:00:000" << 5 << dir << "00:00";
    QTest::newRow("longo cortado ao centro") << "123" << 2 << cen << "12";
    QTest::newRow("vazio") << "" << 3 << esq << "   ";
    QTest::newRow("sem células") << "12" << 0 << esq << "";
    QTest::newRow("par substituto é um caractere") << "1\U0001F600234" << 3 << esq << "1\U0001F6002";
    QTest::newRow("acento combinado é um caractere") << "E\u0301X" << 2 << esq << "\u00C9X";
}

void TstMatrizLCD::disposicao() {
    QFETCH(QString, texto);
    QFETCH(int, caracteres);
    QFETCH(int, alinhamento);
    QFETCH(QString, esperado);
    QCOMPARE(MatrizLCD::Disposicao(texto, caracteres, Qt::Alignment(alinhamento)), esperado);
}

void TstMatrizLCD::desconhecidosOcupamUmaCelulaVazia_data() {
    QTest::addColumn<QString>("desconhecido");
    QTest::newRow("arroba") << "@";
    QTest::newRow("euro") << "\u20AC";
    QTest::newRow("ordinal") << "\u00BA";
    QTest::newRow("emoji") << "\U0001F600";
    QTest::newRow("controle") << "\t";
}

void TstMatrizLCD::desconhecidosOcupamUmaCelulaVazia() {
    QFETCH(QString, desconhecido);
    QVERIFY(!MatrizLCD::TemGlifo(desconhecido.toUcs4().first()));
    // The unknown character keeps its cell: the '2' stays in the third one.
    QCOMPARE(desenho(MatrizLCD::Matriz("1" + desconhecido + "2", 3)), desenho(MatrizLCD::Matriz("1 2", 3)));
}

void TstMatrizLCD::gradeDeUmaLinha() {
    QCOMPARE(MatrizLCD::Colunas(1), 5);
    QCOMPARE(MatrizLCD::Colunas(7), 41);
    QCOMPARE(MatrizLCD::Colunas(0), 0);

    // '#' and '8' light their outer columns: the separators between them
    // still stay dark.
    const QVector<QBitArray> m = MatrizLCD::Matriz("#8#8", 4);
    QCOMPARE(m.size(), MatrizLCD::AlturaGlifo);
    for (const QBitArray& linha : m) {
        QCOMPARE(linha.size(), MatrizLCD::Colunas(4));
        for (int c = 0; c < linha.size(); ++c) {
            if (MatrizLCD::EhSeparador(c))
                QVERIFY2(!linha.testBit(c), qPrintable(QString::number(c)));
        }
    }
    const QStringList linhas = desenho(m);
    QCOMPARE(recorte(linhas, 0, 5), desenho(MatrizLCD::Matriz("#", 1)));
    QCOMPARE(recorte(linhas, 6, 11), desenho(MatrizLCD::Matriz("8", 1)));
    QCOMPARE(recorte(linhas, 18, 23), desenho(MatrizLCD::Matriz("8", 1)));
    QCOMPARE(MatrizLCD::Matriz("", 0).size(), MatrizLCD::AlturaGlifo);
    QCOMPARE(MatrizLCD::Matriz("12", 0).first().size(), 0);
}

void TstMatrizLCD::alinhamentoNaGrade() {
    const QStringList um = desenho(MatrizLCD::Matriz("1", 1));
    const QStringList direita = desenho(MatrizLCD::Matriz("1", 3, Qt::AlignRight));
    QCOMPARE(recorte(direita, 0, 12).join(QString()).count(u'#'), 0);
    QCOMPARE(recorte(direita, 12, 17), um);

    const QStringList centro = desenho(MatrizLCD::Matriz("1", 3, Qt::AlignHCenter));
    QCOMPARE(recorte(centro, 6, 11), um);
    QCOMPARE(recorte(centro, 0, 6).join(QString()).count(u'#'), 0);
    QCOMPARE(recorte(centro, 11, 17).join(QString()).count(u'#'), 0);
}

QTEST_APPLESS_MAIN(TstMatrizLCD)
#include "tst_matrizlcd.moc"
