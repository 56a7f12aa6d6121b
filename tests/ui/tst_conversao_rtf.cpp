// The templates moving between their RTF and the editor's text document.

#include "core/data/ModelosPadrao.h"
#include "core/documents/Rtf.h"
#include "ui/documents/ConversaoRtf.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

QStringList Marcadores(const QString& texto)
{
    QStringList r;
    static const QRegularExpression re(QStringLiteral("<[A-Za-z]+>"));
    for (auto it = re.globalMatch(texto); it.hasNext();)
        r << it.next().captured();
    return r;
}

// The editor's box: Arial 10 by default.
void PreparaDocumento(QTextDocument& doc)
{
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

QString Descreve(const ParagrafoRtf& p)
{
    QString r = QStringLiteral("al=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 bl=%7 |")
                    .arg(int(p.alinhamento))
                    .arg(p.recuoEsquerdo)
                    .arg(p.recuoDireito)
                    .arg(p.recuoPrimeiraLinha)
                    .arg(p.espacoAntes)
                    .arg(p.espacoDepois)
                    .arg(p.marcador);
    for (const TrechoRtf& t : p.trechos)
        r += QStringLiteral(" [%1 %2 %3%4%5 #%6 \"%7\"]")
                 .arg(t.fonte)
                 .arg(t.tamanho)
                 .arg(t.negrito ? "b" : "")
                 .arg(t.italico ? "i" : "")
                 .arg(t.sublinhado ? "u" : "")
                 .arg(t.cor, 6, 16, QLatin1Char('0'))
                 .arg(t.texto);
    return r;
}

QStringList Descreve(const DocumentoRtf& d)
{
    QStringList r;
    for (const ParagrafoRtf& p : d.paragrafos)
        r << Descreve(p);
    return r;
}

} // namespace

class TestConversaoRtf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelosPadraoSobrevivemAoEditor_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("adulto") << int(ModeloTermoResponsabilidade);
        QTest::newRow("menor") << int(ModeloTermoResponsabilidadeMenor);
    }
    void modelosPadraoSobrevivemAoEditor()
    {
        QFETCH(int, tipo);
        const DocumentoRtf original = LeRtf(ModeloPadrao(tipo));
        QVERIFY(original.paragrafos.size() > 3);
        const QStringList marcadores = Marcadores(original.texto());
        QVERIFY(marcadores.contains(QStringLiteral("<NomePiloto>")));

        QTextDocument doc;
        PreparaDocumento(doc);
        ParaQTextDocument(original, &doc);
        const DocumentoRtf volta = LeRtf(EscreveRtf(DeQTextDocument(doc)));

        // The whole model comes back: text, runs and their formatting, paragraphs.
        QCOMPARE(Descreve(volta), Descreve(original));
        QCOMPARE(volta.texto(), original.texto());
        QCOMPARE(Marcadores(volta.texto()), marcadores);
        // The title: the first paragraph with text, centred and bold.
        const ParagrafoRtf& titulo = volta.paragrafos.first();
        QVERIFY(titulo.texto().contains(QStringLiteral("TERMO")));
        QCOMPARE(titulo.alinhamento, original.paragrafos.first().alinhamento);
        QVERIFY(titulo.trechos.first().negrito);
        // A second round through the editor changes nothing more.
        QTextDocument doc2;
        PreparaDocumento(doc2);
        ParaQTextDocument(volta, &doc2);
        QCOMPARE(EscreveRtf(DeQTextDocument(doc2)), EscreveRtf(volta));
    }

    // Formatting made in the editor (through the text cursor, as the editing
    // commands do) reaches the RTF and comes back.
    void formatacaoDoEditorVaiAoRtf()
    {
        QTextDocument doc;
        PreparaDocumento(doc);
        QTextCursor c(&doc);
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centro);
        QTextCharFormat titulo;
        titulo.setFontWeight(QFont::Bold);
        titulo.setFontPointSize(16);
        titulo.setFontFamilies({QStringLiteral("Times New Roman")});
        c.insertText(QStringLiteral("Título"), titulo);

        QTextBlockFormat recuado;
        recuado.setAlignment(Qt::AlignRight);
        recuado.setLeftMargin(48);
        recuado.setTextIndent(-24);
        c.insertBlock(recuado, QTextCharFormat());
        QTextCharFormat vermelho;
        vermelho.setForeground(QColor(0xC0, 0x10, 0x20));
        vermelho.setFontItalic(true);
        vermelho.setFontUnderline(true);
        c.insertText(QStringLiteral("Nome: "));
        c.insertText(QStringLiteral("<NomePiloto>"), vermelho);
        c.insertText(QString(QChar::LineSeparator) + QStringLiteral("segunda\tlinha"), QTextCharFormat());

        QTextBlockFormat normal;
        c.insertBlock(normal, QTextCharFormat());
        QTextListFormat lista;
        lista.setStyle(QTextListFormat::ListDisc);
        lista.setIndent(1);
        c.createList(lista);
        c.insertText(QStringLiteral("item um"));
        c.insertBlock();
        c.insertText(QStringLiteral("item dois"));
        c.insertBlock(normal, QTextCharFormat());
        c.insertText(QStringLiteral("fim"));

        const DocumentoRtf modelo = LeRtf(EscreveRtf(DeQTextDocument(doc)));
        QCOMPARE(modelo.paragrafos.size(), 5);
        const ParagrafoRtf& p0 = modelo.paragrafos.at(0);
        QCOMPARE(p0.alinhamento, AlinhamentoRtf::Centro);
        QCOMPARE(p0.trechos.size(), 1);
        QCOMPARE(p0.trechos.first().fonte, QStringLiteral("Times New Roman"));
        QCOMPARE(p0.trechos.first().tamanho, 16.0);
        QVERIFY(p0.trechos.first().negrito);
        QCOMPARE(p0.texto(), QStringLiteral("Título"));

        const ParagrafoRtf& p1 = modelo.paragrafos.at(1);
        QCOMPARE(p1.alinhamento, AlinhamentoRtf::Direita);
        QCOMPARE(p1.recuoEsquerdo, 720);
        QCOMPARE(p1.recuoPrimeiraLinha, -360);
        QCOMPARE(p1.texto(), QStringLiteral("Nome: <NomePiloto>\nsegunda\tlinha"));
        QCOMPARE(p1.trechos.size(), 3);
        QCOMPARE(p1.trechos.at(0).fonte, QStringLiteral("Arial"));
        QCOMPARE(p1.trechos.at(0).tamanho, 10.0);
        QCOMPARE(p1.trechos.at(0).cor, 0);
        QCOMPARE(p1.trechos.at(1).texto, QStringLiteral("<NomePiloto>"));
        QCOMPARE(p1.trechos.at(1).cor, 0xC01020);
        QVERIFY(p1.trechos.at(1).italico && p1.trechos.at(1).sublinhado && !p1.trechos.at(1).negrito);

        QVERIFY(modelo.paragrafos.at(2).marcador);
        QVERIFY(modelo.paragrafos.at(3).marcador);
        QCOMPARE(modelo.paragrafos.at(3).texto(), QStringLiteral("item dois"));
        QVERIFY(!modelo.paragrafos.at(4).marcador);
        QCOMPARE(modelo.paragrafos.at(4).texto(), QStringLiteral("fim"));

        // And back into an editor: the same document again.
        QTextDocument doc2;
        PreparaDocumento(doc2);
        ParaQTextDocument(modelo, &doc2);
        QCOMPARE(Descreve(DeQTextDocument(doc2)), Descreve(modelo));
        QVERIFY(doc2.begin().next().next().textList() != nullptr);
    }
};

QTEST_MAIN(TestConversaoRtf)
#include "tst_conversao_rtf.moc"
