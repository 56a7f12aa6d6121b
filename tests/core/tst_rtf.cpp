#include "core/data/ModelosPadrao.h"
#include "core/documents/Rtf.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(AlinhamentoRtf)

namespace {

bool SoAscii(const QString& texto)
{
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString Descreve(const DocumentoRtf& doc)
{
    QStringList linhas;
    for (const ParagrafoRtf& p : doc.paragrafos) {
        QStringList trechos;
        for (const TrechoRtf& t : p.trechos)
            trechos << u"[%1|%2|%3|%4%5%6|%7]"_s.arg(t.texto, t.fonte)
                           .arg(t.tamanho)
                           .arg(t.negrito ? u"b"_s : QString(), t.italico ? u"i"_s : QString(),
                                t.sublinhado ? u"u"_s : QString())
                           .arg(t.cor, 6, 16, QChar(u'0'));
        linhas << u"al=%1 li=%2 fi=%3 ri=%4 sb=%5 sa=%6 bullet=%7 "_s.arg(int(p.alinhamento))
                      .arg(p.recuoEsquerdo)
                      .arg(p.recuoPrimeiraLinha)
                      .arg(p.recuoDireito)
                      .arg(p.espacoAntes)
                      .arg(p.espacoDepois)
                      .arg(p.marcador)
                + trechos.join(QString());
    }
    return linhas.join(u'\n');
}

// Writing a model and reading it back must give the same model.
void ConfereIdaEVolta(const DocumentoRtf& doc)
{
    const QString escrito = EscreveRtf(doc);
    QVERIFY2(SoAscii(escrito), qPrintable(escrito));
    const DocumentoRtf relido = LeRtf(escrito);
    QCOMPARE(Descreve(relido), Descreve(doc));
    QVERIFY(relido == doc);
}

} // namespace

class TstRtf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelosPadrao_data();
    void modelosPadrao();
    void casos_data();
    void casos();
    void gruposAninhados();
    void tabelasDeFontesECores();
    void paragrafos();
    void destinosIgnorados();
    void malformados_data();
    void malformados();
    void escritaUsaCodigos();
    void html();
};

void TstRtf::modelosPadrao_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("adulto") << ModeloTermoAdulto() << u"TERMO DE RESPONSABILIDADE"_s;
    QTest::newRow("menor") << ModeloTermoMenor() << u"TERMO DE RESPONSABILIDADE - MENOR DE IDADE"_s;
}

void TstRtf::modelosPadrao()
{
    QFETCH(QString, rtf);
    QFETCH(QString, titulo);
    const DocumentoRtf doc = LeRtf(rtf);
    QVERIFY(doc.paragrafos.size() > 10);

    const ParagrafoRtf& primeiro = doc.paragrafos.first();
    QCOMPARE(primeiro.texto(), titulo);
    QCOMPARE(primeiro.alinhamento, AlinhamentoRtf::Centro);
    QCOMPARE(primeiro.trechos.size(), 1);
    QVERIFY(primeiro.trechos.first().negrito);
    QCOMPARE(primeiro.trechos.first().tamanho, 14.0);
    QCOMPARE(primeiro.trechos.first().fonte, u"Arial"_s);

    // Accents decoded from the \'xx escapes.
    const QString texto = doc.texto();
    QVERIFY(texto.contains(u"Veículo:"_s));
    QVERIFY(texto.contains(u"livre e espontânea vontade"_s));
    QVERIFY(texto.contains(u"RG nº <RG"_s));
    QVERIFY(!texto.contains(u'\\'));

    // Every placeholder of the source is in the text, whole, in one run.
    static const QRegularExpression marcador(u"<[A-Za-z]+>"_s);
    QStringList marcadores;
    for (auto it = marcador.globalMatch(rtf); it.hasNext();)
        marcadores << it.next().captured();
    QVERIFY(marcadores.contains(u"<NomePiloto>"_s));
    for (const QString& m : std::as_const(marcadores)) {
        bool achou = false;
        for (const ParagrafoRtf& p : doc.paragrafos) {
            for (const TrechoRtf& t : p.trechos)
                achou = achou || t.texto.contains(m);
        }
        QVERIFY2(achou, qPrintable(m));
    }

    // The driver's name in bold in the opening; the data lines broken by \line.
    const ParagrafoRtf& abertura = doc.paragrafos.at(1);
    QCOMPARE(abertura.alinhamento, AlinhamentoRtf::Justificado);
    bool nomeNegrito = false;
    for (const TrechoRtf& t : abertura.trechos)
        nomeNegrito = nomeNegrito || (t.negrito && t.texto.contains(u"<NomePiloto>"_s));
    QVERIFY(nomeNegrito);
    QCOMPARE(doc.paragrafos.at(2).texto().count(u'\n'), 4);
    QCOMPARE(doc.paragrafos.at(2).recuoEsquerdo, 340);

    // A numbered clause: hanging indent and a tab after the number.
    const ParagrafoRtf& clausula = doc.paragrafos.at(3);
    QVERIFY(clausula.texto().startsWith(u"1.\t"_s));
    QCOMPARE(clausula.recuoEsquerdo, 340);
    QCOMPARE(clausula.recuoPrimeiraLinha, -340);
    QCOMPARE(clausula.espacoDepois, 120);
    QCOMPARE(clausula.trechos.first().tamanho, 10.0);

    QVERIFY(std::any_of(doc.paragrafos.cbegin(), doc.paragrafos.cend(),
                        [](const ParagrafoRtf& p) { return p.alinhamento == AlinhamentoRtf::Direita; }));

    ConfereIdaEVolta(doc);
}

void TstRtf::casos_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("texto");
    const QString cab = u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"_s
                        u"{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"_s;
    QTest::newRow("negrito") << cab + u"\\pard a {\\b b} c\\par}"_s << u"a b c"_s;
    QTest::newRow("aninhados") << cab + u"a{\\b b{\\i c{\\ul d}\\ul0 e}\\b0 f}g\\par}"_s << u"abcdefg"_s;
    QTest::newRow("b0 e ulnone") << cab + u"\\b\\ul x\\b0 y\\ulnone z\\par}"_s << u"xyz"_s;
    QTest::newRow("cor") << cab + u"{\\cf1 vermelho}{\\cf2 azul}{\\cf0 auto}\\par}"_s << u"vermelhoazulauto"_s;
    QTest::newRow("tamanho e fonte") << cab + u"{\\f1\\fs33 a}{\\fs16 b}\\par}"_s << u"ab"_s;
    QTest::newRow("alinhamentos") << cab + u"\\pard\\qc c\\par\\pard\\qr r\\par\\qj j\\par\\ql l\\par}"_s
                                  << u"c\nr\nj\nl"_s;
    QTest::newRow("recuos") << cab + u"\\pard\\li720\\fi-360\\ri100\\sb60\\sa80 x\\par}"_s << u"x"_s;
    QTest::newRow("u com substituto") << cab + u"caf\\u233?s \\u8364?\\par}"_s << u"cafés €"_s;
    QTest::newRow("uc2") << cab + u"\\uc2 a\\u8364\\'80\\'80 b\\par}"_s << u"a€ b"_s;
    QTest::newRow("uc0") << cab + u"\\uc0 \\u233 x\\par}"_s << u"éx"_s;
    QTest::newRow("u negativo") << cab + u"\\u-10179?\\u-8704?\\u-3?\\par}"_s << u"\U0001F600\uFFFD"_s;
    QTest::newRow("uc volta com o grupo") << cab + u"{\\uc3 \\u233 xyz}\\u233?\\par}"_s << u"éé"_s;
    QTest::newRow("hex") << cab + u"\\'e9\\'E7\\'80\\'93x\\'94\\par}"_s << u"éç€“x”"_s;
    QTest::newRow("escapes") << cab + u"a\\\\b\\{c\\}d\\par}"_s << u"a\\b{c}d"_s;
    QTest::newRow("line e tab") << cab + u"a\\line b\\tab c\\par}"_s << u"a\nb\tc"_s;
    QTest::newRow("especiais") << cab + u"\\ldblquote x\\rdblquote\\~\\emdash\\bullet\\par}"_s
                               << u"“x”\u00A0—•"_s;
    QTest::newRow("sem par final") << cab + u"a\\par b}"_s << u"a\nb"_s;
    QTest::newRow("paragrafos vazios") << cab + u"\\par\\par x\\par\\par}"_s << u"\n\nx\n"_s;
    QTest::newRow("espaço depois de palavra") << cab + u"\\b  x\\b0\r\n y\\par}"_s << u" x y"_s;
    QTest::newRow("marcadores") << cab + u"\\pard{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb\\'B7}}"_s
                                         u"\\fi-360\\li720 item\\par\\pard fim\\par}"_s
                                << u"item\nfim"_s;
    QTest::newRow("plain") << cab + u"\\b\\i\\fs40\\f1 x\\plain y\\par}"_s << u"xy"_s;
    QTest::newRow("marcadores menores") << cab + u"<NomePiloto> <A\\'e7\\'e3o>\\par}"_s << u"<NomePiloto> <Ação>"_s;
}

void TstRtf::casos()
{
    QFETCH(QString, rtf);
    QFETCH(QString, texto);
    const DocumentoRtf doc = LeRtf(rtf);
    QCOMPARE(doc.texto(), texto);
    ConfereIdaEVolta(doc);
}

void TstRtf::gruposAninhados()
{
    const DocumentoRtf doc =
        LeRtf(u"{\\rtf1{\\fonttbl{\\f0 Arial;}}a{\\b b{\\i c{\\ul d}\\ul0 e}\\b0 f}g\\par}"_s);
    QCOMPARE(doc.paragrafos.size(), 1);
    // f and g share their formatting, so they make one run.
    QCOMPARE(Descreve(doc).section(u' ', 7),
             u"[a|Arial|12||000000][b|Arial|12|b|000000][c|Arial|12|bi|000000][d|Arial|12|biu|000000]"
             u"[e|Arial|12|bi|000000][fg|Arial|12||000000]"_s);
}

void TstRtf::tabelasDeFontesECores()
{
    // Entries with and without their own groups, an alternate name to skip,
    // and a colour table whose first entry is the automatic colour.
    const DocumentoRtf doc = LeRtf(
        u"{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\froman Times;{\\f1\\fswiss{\\*\\falt Helv}Arial;}{\\f2 Courier New;}}"
        u"{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
        u"a{\\f2\\cf2\\fs21 b}{\\f0\\cf1 c}{\\cf9 d}\\par}"_s);
    QCOMPARE(doc.paragrafos.size(), 1);
    const QList<TrechoRtf>& t = doc.paragrafos.first().trechos;
    QCOMPARE(t.size(), 4);
    QCOMPARE(t.at(0).fonte, u"Arial"_s); // the default font
    QCOMPARE(t.at(0).cor, 0);
    QCOMPARE(t.at(1).fonte, u"Courier New"_s);
    QCOMPARE(t.at(1).cor, 0x0080FF);
    QCOMPARE(t.at(1).tamanho, 10.5);
    QCOMPARE(t.at(2).fonte, u"Times"_s);
    QCOMPARE(t.at(2).cor, 0xFF0000);
    QCOMPARE(t.at(3).cor, 0); // no such entry: automatic
    ConfereIdaEVolta(doc);
}

void TstRtf::paragrafos()
{
    const DocumentoRtf doc = LeRtf(
        u"{\\rtf1\\pard\\qc\\li720\\fi-360\\ri100\\sb60\\sa80 a\\par\\qr b\\par\\pard c\\par"
        u"{\\pntext x}{\\*\\pn\\pnlvlblt}d\\par\\pard e\\par}"_s);
    QCOMPARE(doc.paragrafos.size(), 5);
    const ParagrafoRtf& a = doc.paragrafos.at(0);
    QCOMPARE(a.alinhamento, AlinhamentoRtf::Centro);
    QCOMPARE(a.recuoEsquerdo, 720);
    QCOMPARE(a.recuoPrimeiraLinha, -360);
    QCOMPARE(a.recuoDireito, 100);
    QCOMPARE(a.espacoAntes, 60);
    QCOMPARE(a.espacoDepois, 80);
    // Without \pard the properties carry on to the next paragraph.
    QCOMPARE(doc.paragrafos.at(1).alinhamento, AlinhamentoRtf::Direita);
    QCOMPARE(doc.paragrafos.at(1).recuoEsquerdo, 720);
    QCOMPARE(doc.paragrafos.at(2), ParagrafoRtf{.trechos = doc.paragrafos.at(2).trechos});
    QCOMPARE(doc.paragrafos.at(3).texto(), u"d"_s);
    QVERIFY(doc.paragrafos.at(3).marcador);
    QVERIFY(!doc.paragrafos.at(4).marcador);
    ConfereIdaEVolta(doc);
}

void TstRtf::destinosIgnorados()
{
    const DocumentoRtf doc = LeRtf(
        u"{\\rtf1{\\info{\\title T\\'edtulo}{\\author X}}{\\stylesheet{\\s0 Normal;}}"
        u"{\\*\\generator Editor 1.0;}{\\*\\desconhecido {\\b oculto}}"
        u"{\\pict\\wmetafile8 0a0b0c{\\b x}}{\\*\\shppict{\\pict 0102}}"
        u"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt vis\\'edvel}} "
        u"\\controledesconhecido42 ok\\bin3 {}}\\par}"_s);
    QCOMPARE(doc.texto(), u"visível ok"_s);
}

void TstRtf::malformados_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("texto");
    QTest::newRow("grupo aberto") << u"{\\rtf1 {\\b unclosed"_s << u"unclosed"_s;
    QTest::newRow("só fechamentos") << u"}}}"_s << u"}}}"_s;
    QTest::newRow("fechamentos a mais") << u"{\\rtf1 a}}} b"_s << u"a b"_s;
    QTest::newRow("hex cortado") << u"{\\rtf1 \\'"_s << QString();
    QTest::newRow("hex incompleto") << u"{\\rtf1 a\\'e"_s << u"a"_s;
    QTest::newRow("hex inválido") << u"{\\rtf1 a\\'zzb}"_s << u"azzb"_s;
    QTest::newRow("u cortado") << u"{\\rtf1 \\u"_s << QString();
    QTest::newRow("barra no fim") << u"{\\rtf1 a\\"_s << u"a"_s;
    QTest::newRow("uc sem substituto") << u"{\\rtf1 \\u233"_s << u"é"_s;
    QTest::newRow("tabela de fontes aberta") << u"{\\rtf1{\\fonttbl{\\f0 Ari"_s << QString();
    QTest::newRow("cores sem ponto e vírgula") << u"{\\rtf1{\\colortbl\\red9}{\\cf1 x}}"_s << u"x"_s;
    QTest::newRow("parâmetro enorme") << u"{\\rtf1\\fs999999999999999 x\\bin99999999999}"_s << u"x"_s;
    QTest::newRow("texto simples") << u"plain text without header\r\nsecond line\n"_s
                                   << u"plain text without header\nsecond line"_s;
    QTest::newRow("vazio") << QString() << QString();
    QTest::newRow("muitos grupos") << u"{\\rtf1 "_s + QString(5000, u'{') + u"\\b x"_s + QString(6000, u'}') + u"y"_s
                                   << u"xy"_s;
}

void TstRtf::malformados()
{
    QFETCH(QString, rtf);
    QFETCH(QString, texto);
    const DocumentoRtf doc = LeRtf(rtf);
    QCOMPARE(doc.texto(), texto);
    ConfereIdaEVolta(doc);
}

void TstRtf::escritaUsaCodigos()
{
    DocumentoRtf doc;
    ParagrafoRtf p;
    p.trechos.append(TrechoRtf{.texto = u"é€ \u0101 {\\}"_s, .fonte = u"Arial"_s});
    doc.paragrafos.append(p);
    const QString rtf = EscreveRtf(doc);
    QVERIFY(rtf.startsWith(u"{\\rtf1\\ansi\\ansicpg1252"_s));
    QVERIFY(rtf.contains(u"\\'e9\\'80 \\u257? \\{\\\\\\}"_s));
    QCOMPARE(rtf.count(u"\\pard"_s), 1);
    ConfereIdaEVolta(doc);
}

void TstRtf::html()
{
    const DocumentoRtf doc = LeRtf(
        u"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        u"\\pard\\qc\\li300\\fi-150{\\b\\fs28 <NomePiloto> & co}\\par\\pard\\qj{\\i\\ul\\cf1 x\\line y}\\par"
        u"{\\*\\pn\\pnlvlblt}item\\par\\pard\\par}"_s);
    const QString html = ParaHtml(doc);
    QVERIFY(html.contains(u"<p align=\"center\""_s));
    QVERIFY(html.contains(u"<p align=\"justify\""_s));
    QVERIFY(html.contains(u"margin-left:20px"_s));
    QVERIFY(html.contains(u"text-indent:-10px"_s));
    QVERIFY(html.contains(u"font-family:'Arial'; font-size:14pt; font-weight:700;"_s));
    QVERIFY(html.contains(u">&lt;NomePiloto&gt; &amp; co</span>"_s));
    QVERIFY(html.contains(u"font-style:italic; text-decoration:underline; color:#ff0000;\">x<br />y</span>"_s));
    QVERIFY(html.contains(u"<ul"_s));
    QVERIFY(html.contains(u"<li "_s));
    QVERIFY(html.contains(u"-qt-paragraph-type:empty;\"><br /></p>"_s));
}

QTEST_APPLESS_MAIN(TstRtf)
#include "tst_rtf.moc"
