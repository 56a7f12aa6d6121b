#include "core/data/ModelosPadrao.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TstModelosPadrao : public QObject
{
    Q_OBJECT

private:
    // Plain text of a simple RTF document: groups, control words and control
    // symbols dropped, \'xx decoded as code page 1252 (Latin-1 for letters),
    // \par and \line as line ends. Enough to read back what the templates hold.
    static QString textoSimples(const QString& rtf)
    {
        QString texto;
        int nivel = 0;
        int nivelIgnorado = -1; // inside the font table
        for (qsizetype i = 0; i < rtf.size(); ++i) {
            const QChar c = rtf.at(i);
            if (c == u'{') {
                ++nivel;
                if (nivelIgnorado < 0 && rtf.mid(i + 1, 8) == u"\\fonttbl"_s)
                    nivelIgnorado = nivel;
            } else if (c == u'}') {
                if (nivel == nivelIgnorado)
                    nivelIgnorado = -1;
                --nivel;
            } else if (c == u'\\') {
                const QChar d = rtf.at(++i);
                if (d == u'\'') {
                    if (nivelIgnorado < 0)
                        texto += QChar(rtf.mid(i + 1, 2).toInt(nullptr, 16));
                    i += 2;
                } else if (!d.isLetter()) {
                    if (nivelIgnorado < 0)
                        texto += d;
                } else {
                    qsizetype j = i;
                    while (j < rtf.size() && (rtf.at(j).isLetter() || rtf.at(j).isDigit() || rtf.at(j) == u'-'))
                        ++j;
                    const QString palavra = rtf.mid(i, j - i);
                    if (j < rtf.size() && rtf.at(j) == u' ')
                        ++j;
                    i = j - 1;
                    if (nivelIgnorado < 0 && (palavra == u"par"_s || palavra == u"line"_s))
                        texto += u'\n';
                    else if (nivelIgnorado < 0 && palavra == u"tab"_s)
                        texto += u' ';
                }
            } else if (c != u'\r' && c != u'\n' && nivelIgnorado < 0) {
                texto += c;
            }
        }
        return texto;
    }

private Q_SLOTS:
    void descricoes()
    {
        QCOMPARE(DescricaoModelo(ModeloTermoResponsabilidade), u"Termo de responsabilidade"_s);
        QCOMPARE(DescricaoModelo(ModeloTermoResponsabilidadeMenor), u"Termo de responsabilidade - Menor de idade"_s);
        QCOMPARE(DescricaoModelo(3), QString());
        QCOMPARE(ModeloPadrao(1), ModeloTermoAdulto());
        QCOMPARE(ModeloPadrao(2), ModeloTermoMenor());
        QCOMPARE(ModeloPadrao(0), QString());
    }

    void rtfBemFormado_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("marcadores");

        const QStringList comuns = {
            u"<NomePiloto>"_s,       u"<CPFPiloto>"_s,       u"<RGPiloto>"_s,          u"<NascimentoPiloto>"_s,
            u"<EnderecoPiloto>"_s,   u"<NumeroPiloto>"_s,    u"<BairroPiloto>"_s,      u"<CidadePiloto>"_s,
            u"<UFPiloto>"_s,         u"<DescricaoEvento>"_s, u"<CidadeEvento>"_s,      u"<UFEvento>"_s,
            u"<InicioEvento>"_s,     u"<FimEvento>"_s,       u"<DescricaoBateria>"_s,  u"<DataBateria>"_s,
            u"<NumeraisPiloto>"_s,   u"<VeiculoPiloto>"_s,   u"<CategoriaPiloto>"_s,   u"<EquipePiloto>"_s,
            u"<PromocaoEvento>"_s,
        };
        QTest::newRow("adulto") << ModeloTermoAdulto() << u"TERMO DE RESPONSABILIDADE"_s << comuns;
        QTest::newRow("menor") << ModeloTermoMenor() << u"TERMO DE RESPONSABILIDADE - MENOR DE IDADE"_s
                               << comuns + QStringList{u"<NomeResponsavelPiloto>"_s, u"<RGResponsavelPiloto>"_s,
                                                       u"<CPFResponsavelPiloto>"_s};
    }

    void rtfBemFormado()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, titulo);
        QFETCH(QStringList, marcadores);

        QVERIFY(rtf.startsWith(u"{\\rtf1\\ansi\\ansicpg1252"_s));

        for (const QChar c : rtf)
            QVERIFY2(c.unicode() < 0x80, "the RTF source must be pure ASCII");

        // Braces balance, ignoring escaped ones, and the outer group closes last.
        int nivel = 0;
        qsizetype fim = -1;
        for (qsizetype i = 0; i < rtf.size(); ++i) {
            const QChar c = rtf.at(i);
            if (c == u'\\') {
                ++i;
            } else if (c == u'{') {
                ++nivel;
            } else if (c == u'}') {
                QVERIFY(--nivel >= 0);
                if (nivel == 0 && fim < 0)
                    fim = i;
            }
        }
        QCOMPARE(nivel, 0);
        QCOMPARE(rtf.mid(fim + 1).trimmed(), QString());

        // Every placeholder stands as one unbroken token in the source.
        for (const QString& m : marcadores)
            QVERIFY2(rtf.contains(m), qPrintable(m));
        // Nothing that looks like a placeholder is misspelt or split.
        const QRegularExpression token(u"<[^<>]*>"_s);
        for (auto it = token.globalMatch(rtf); it.hasNext();) {
            const QString t = it.next().captured();
            QVERIFY2(QRegularExpression(u"^<[A-Z][A-Za-z]+>$"_s).match(t).hasMatch(), qPrintable(t));
        }

        // Accented letters survive as code page 1252 escapes.
        const QString texto = textoSimples(rtf);
        QVERIFY2(texto.startsWith(titulo + u'\n'), qPrintable(texto.left(80)));
        QVERIFY(texto.contains(u"espontânea vontade"_s));
        QVERIFY(texto.contains(u"<CidadeEvento> - <UFEvento>, <DataBateria>."_s));
        QVERIFY(texto.contains(u"RG nº <RGPiloto>"_s) || texto.contains(u"RG: <RGPiloto>"_s));
    }

    void assinaturaDoResponsavel()
    {
        const QString texto = textoSimples(ModeloTermoMenor());
        const qsizetype responsavel = texto.indexOf(u"\n<NomeResponsavelPiloto>\n"_s);
        const qsizetype piloto = texto.indexOf(u"\n<NomePiloto>\n"_s);
        QVERIFY(responsavel > 0);
        QVERIFY(piloto > responsavel);
        QVERIFY(texto.contains(u"Responsável legal - RG: <RGResponsavelPiloto> - CPF: <CPFResponsavelPiloto>"_s));
        // The adult term has only the driver's signature.
        QVERIFY(!ModeloTermoAdulto().contains(u"Responsavel"_s));
    }
};

QTEST_APPLESS_MAIN(TstModelosPadrao)
#include "tst_modelospadrao.moc"
