// The report engine without drawing: per-row texts worked out while printing
// and the layout of bands on pages.

#include "core/common/Formatos.h"
#include "core/reports/Catalogo.h"
#include "core/reports/Relatorio.h"

#include <QtTest>

using namespace Relatorios;
using Catalogo::LayoutDe;
using Catalogo::Relatorio;

namespace {

Linha resultado(const QString& piloto, qint64 voltas, qint64 total, const QString& categoria = QString())
{
    return Linha{{QStringLiteral("piloto"), piloto},
                 {QStringLiteral("voltas"), voltas},
                 {QStringLiteral("tempototal"), total},
                 {QStringLiteral("melhortempo"), qint64(58000)},
                 {QStringLiteral("categoria"), categoria.isNull() ? QVariant() : QVariant(categoria)},
                 {QStringLiteral("numero"), QStringLiteral("7")}};
}

int indiceColuna(const Layout& l, const QString& titulo)
{
    for (int i = 0; i < l.colunas.size(); ++i) {
        if (l.colunas.at(i).titulo == titulo)
            return i;
    }
    return -1;
}

QStringList coluna(const QVector<LinhaImpressa>& linhas, int c)
{
    QStringList r;
    for (const LinhaImpressa& l : linhas)
        r.append(l.textos.at(c));
    return r;
}

QStringList textos(const Pagina& p)
{
    QStringList r;
    for (const Item& it : p.itens) {
        if (it.tipo == Item::Tipo::Texto)
            r.append(it.texto);
    }
    return r;
}

const Item* itemDe(const Pagina& p, const QString& texto)
{
    for (const Item& it : p.itens) {
        if (it.tipo == Item::Tipo::Texto && it.texto == texto)
            return &it;
    }
    return nullptr;
}

QVector<LinhaImpressa> linhasNumeradas(const Layout& l, int n)
{
    QVector<Linha> linhas;
    for (int i = 0; i < n; ++i)
        linhas.append(resultado(QStringLiteral("Piloto %1").arg(i + 1), 10, 600000 + i));
    return CalculaLinhas(l, linhas, Contexto());
}

} // namespace

class TestRelatorios : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void diferencaAoLider()
    {
        const Layout l = LayoutDe(Relatorio::ResultadoFinal);
        const QVector<Linha> linhas = {resultado("A", 10, 600000), resultado("B", 9, 590000),
                                       resultado("C", 7, 400000), resultado("D", 10, 604250)};
        const auto impressas = CalculaLinhas(l, linhas, Contexto());
        QCOMPARE(coluna(impressas, indiceColuna(l, "Diferença")),
                 QStringList({"00:00:00.000", "1 VOLTA", "3 VOLTAS", "00:00:04.250"}));
        QCOMPARE(coluna(impressas, indiceColuna(l, "Tempo total")).first(), QStringLiteral("00:10:00.000"));
        QCOMPARE(coluna(impressas, indiceColuna(l, "Melhor tempo")).first(), QStringLiteral("00:00:58.000"));
    }

    void diferencaPorCategoriaMedeContraOLiderDaCategoria_data()
    {
        QTest::addColumn<int>("relatorio");
        QTest::newRow("final") << int(Relatorio::ResultadoFinalCategoria);
        QTest::newRow("parcial") << int(Relatorio::ResultadoParcialCategoria);
    }
    void diferencaPorCategoriaMedeContraOLiderDaCategoria()
    {
        QFETCH(int, relatorio);
        const Layout l = LayoutDe(Relatorio(relatorio));
        const QVector<Linha> linhas = {resultado("A", 10, 600000, "Graduados"), resultado("B", 10, 601000, "Graduados"),
                                       resultado("C", 8, 700000, "Novatos"), resultado("D", 8, 703500, "Novatos")};
        const auto impressas = CalculaLinhas(l, linhas, Contexto());
        QCOMPARE(coluna(impressas, indiceColuna(l, "Diferença")),
                 QStringList({"00:00:00.000", "00:00:01.000", "00:00:00.000", "00:00:03.500"}));
        QCOMPARE(impressas.at(2).grupo, QStringLiteral("Novatos"));
        // A new page of the same layout prints its own leader again.
        const auto outra = CalculaLinhas(l, linhas.mid(1), Contexto());
        QCOMPARE(outra.first().textos.at(indiceColuna(l, "Diferença")), QStringLiteral("00:00:00.000"));
    }

    void mediaHoraria_data()
    {
        QTest::addColumn<double>("pista");
        QTest::addColumn<qint64>("voltas");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("10 voltas") << 1212.0 << qint64(10) << qint64(95123) << QStringLiteral("458,69 Km/h");
        QTest::newRow("pista 0") << 0.0 << qint64(10) << qint64(95123) << QStringLiteral("0,00 Km/h");
        QTest::newRow("sem voltas") << 1212.0 << qint64(0) << qint64(0) << QStringLiteral("0,00 Km/h");
    }
    void mediaHoraria()
    {
        QFETCH(double, pista);
        QFETCH(qint64, voltas);
        QFETCH(qint64, total);
        QFETCH(QString, esperado);
        Contexto ctx;
        ctx.tamanhoPista = pista;
        const Layout l = LayoutDe(Relatorio::ResultadoParcial);
        const auto linhas = CalculaLinhas(l, {resultado("A", voltas, total)}, ctx);
        QCOMPARE(linhas.first().textos.at(indiceColuna(l, "Média horária")), esperado);

        // Lap speed: the track length over the single lap's time.
        const Layout lv = LayoutDe(Relatorio::TemposPiloto);
        const Linha volta{{"volta", qint64(1)}, {"tempo", total / qMax<qint64>(voltas, 1)}};
        const auto lvs = CalculaLinhas(lv, {volta}, ctx);
        QCOMPARE(lvs.first().textos.at(indiceColuna(lv, "Média horária")),
                 voltas > 0 ? FormataMedia(qint32(pista), qint32(total / voltas)) : QStringLiteral("0,00 Km/h"));
    }

    void sombreadoAlternado()
    {
        const Layout l = LayoutDe(Relatorio::ResultadoFinal);
        const QVector<Linha> linhas = {resultado("A", 1, 1), resultado("B", 1, 2), resultado("C", 1, 3)};
        Contexto ctx;
        auto impressas = CalculaLinhas(l, linhas, ctx);
        QCOMPARE(impressas.at(0).prateado, true);
        QCOMPARE(impressas.at(1).prateado, false);
        QCOMPARE(impressas.at(2).prateado, true);

        ctx.corGrade = false;
        impressas = CalculaLinhas(l, linhas, ctx);
        for (const auto& i : impressas)
            QVERIFY(!i.prateado);

        // The participant list is never shaded.
        const auto lista = CalculaLinhas(LayoutDe(Relatorio::ListaParticipantes), linhas, Contexto());
        QVERIFY(!lista.first().prateado);
    }

    void posicaoNoCampeonatoRecomecaPorCategoria()
    {
        const Layout l = LayoutDe(Relatorio::PontuacaoCampeonato);
        auto linha = [](const QVariant& categoria, int pontos) {
            return Linha{{"categoria", categoria}, {"piloto", "X"}, {"pontos", pontos}};
        };
        const QVector<Linha> linhas = {linha(QVariant(), 30), linha(QVariant(), 30), linha("Graduados", 25),
                                       linha("Graduados", 20), linha("Graduados", 20), linha("Novatos", 25)};
        const int c = indiceColuna(l, "Posição");
        QCOMPARE(coluna(CalculaLinhas(l, linhas, Contexto()), c), QStringList({"1", "2", "1", "2", "3", "1"}));
        // A second print starts again at 1, also when its first category is
        // the one the previous print ended with, or empty.
        QCOMPARE(coluna(CalculaLinhas(l, linhas.mid(5), Contexto()), c), QStringList({"1"}));
        QCOMPARE(coluna(CalculaLinhas(l, linhas.mid(1, 1), Contexto()), c), QStringList({"1"}));
    }

    void sequenciaComTresDigitos()
    {
        const Layout l = LayoutDe(Relatorio::ListaParticipantes);
        QVector<Linha> linhas(1234, Linha{{"nome", "X"}, {"nascimento", ParaDataHora(QDate(1980, 5, 10))}, {"cpf", QVariant()}});
        const auto impressas = CalculaLinhas(l, linhas, Contexto());
        const QStringList seq = coluna(impressas, 0);
        QCOMPARE(seq.at(0), QStringLiteral("001"));
        QCOMPARE(seq.at(998), QStringLiteral("999"));
        QCOMPARE(seq.at(999), QStringLiteral("1000"));
        QCOMPARE(seq.last(), QStringLiteral("1234"));
        // Dates print as dd/mm/yyyy and empty values as nothing.
        QCOMPARE(impressas.first().textos.at(2), QStringLiteral("10/05/1980"));
        QCOMPARE(impressas.first().textos.at(3), QString());
    }

    void textoCampo_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nulo") << QVariant() << QString();
        QTest::newRow("real inteiro") << QVariant(3.0) << QStringLiteral("3");
        QTest::newRow("inteiro") << QVariant(qint64(12)) << QStringLiteral("12");
        QTest::newRow("texto") << QVariant(QStringLiteral("Curitiba/PR")) << QStringLiteral("Curitiba/PR");
    }
    void textoCampo()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, esperado);
        QCOMPARE(TextoCampo(valor), esperado);
    }

    void quebraTexto()
    {
        // 64 px hold ten characters.
        QCOMPARE(QuebraTexto("Ana Maria da Silva", 64), QStringList({"Ana Maria", "da Silva"}));
        QCOMPARE(QuebraTexto("ABCDEFGHIJKL", 64), QStringList({"ABCDEFGHIJ", "KL"}));
        QCOMPARE(QuebraTexto(QString(), 64), QStringList({QString()}));
    }

    void paginasRepetemCabecalhoERodape()
    {
        const Layout l = LayoutDe(Relatorio::ResultadoFinal); // landscape: footer at 794-38-22
        const int limite = 794 - 38 - 22;
        Quadro q;
        q.empresa = "Kartódromo";
        q.evento = "Copa";
        q.titulo = "Resultado Final";
        q.geradoEm = QDate(2006, 12, 25);
        // First page: 38 + 119 + 70 = 227 to 734 holds 36 rows; the others 38 + 70 = 108 hold 44.
        const auto paginas = Paginas(l, linhasNumeradas(l, 100), q);
        QCOMPARE(paginas.size(), 3);
        int total = 0;
        for (int p = 0; p < paginas.size(); ++p) {
            const QStringList t = textos(paginas.at(p));
            QVERIFY2(t.contains("Piloto") && t.contains("Diferença"), "column captions on every page");
            QVERIFY(t.contains(QStringLiteral("Página %1 de 3").arg(p + 1)));
            QVERIFY(t.contains("Trevolk - Sistema de Cronometragem"));
            QCOMPARE(t.contains("Resultado Final"), p == 0);
            QCOMPARE(t.contains("Gerado em 25/12/2006"), p == 0);
            int linhas = 0;
            for (const Item& it : paginas.at(p).itens) {
                if (it.tipo == Item::Tipo::Texto && it.texto.startsWith("Piloto ")) {
                    ++linhas;
                    QVERIFY(it.y + it.altura <= limite);
                }
            }
            QCOMPARE(linhas, p == 0 ? 36 : p == 1 ? 44 : 20);
            total += linhas;
        }
        QCOMPARE(total, 100);
        // The first row of the second page sits right under the column header.
        QCOMPARE(itemDe(paginas.at(1), "Piloto 37")->y, 38 + 70);

        const auto vazia = Paginas(l, {}, q);
        QCOMPARE(vazia.size(), 1);
        QVERIFY(textos(vazia.first()).contains("Página 1 de 1"));
    }

    void memoQuebraEAumentaALinha()
    {
        const Layout l = LayoutDe(Relatorio::OrdemLargada);
        const QVector<Linha> linhas = {
            Linha{{"posicaolargada", 1}, {"piloto", QString("Nome ").repeated(20).trimmed()}, {"numero", "1"}},
            Linha{{"posicaolargada", 2}, {"piloto", "Curto"}, {"numero", "2"}}};
        const auto paginas = Paginas(l, CalculaLinhas(l, linhas, Contexto()), Quadro());
        const Pagina& p = paginas.first();
        const Item* primeiro = nullptr;
        for (const Item& it : p.itens) {
            if (it.texto.startsWith("Nome"))
                primeiro = &it;
        }
        QVERIFY(primeiro);
        QVERIFY(primeiro->texto.contains('\n'));
        QVERIFY(primeiro->altura >= 2 * AlturaLinhaTexto);
        QCOMPARE(itemDe(p, "Curto")->y, primeiro->y + primeiro->altura);

        // In the result layouts a name that fits stays on one line; one too
        // long for its column wraps instead of being cut.
        const Layout r = LayoutDe(Relatorio::ResultadoFinal);
        const auto pr = Paginas(r, CalculaLinhas(r, {resultado(QString("Nome ").repeated(20), 1, 1),
                                                     resultado("Curto", 1, 1)}, Contexto()), Quadro());
        const Item* longo = nullptr;
        for (const Item& it : pr.first().itens) {
            if (it.texto.startsWith("Nome"))
                longo = &it;
        }
        QVERIFY(longo);
        QCOMPARE(QString(longo->texto).remove('\n').remove(' '), QString("Nome").repeated(20));
        QVERIFY(longo->altura > 14);
        QCOMPARE(itemDe(pr.first(), "Curto")->altura, 14);
    }

    void grupoNaoFicaSozinhoNoFimDaPagina()
    {
        const Layout l = LayoutDe(Relatorio::ResultadoFinalCategoria);
        // First page: 38 + 119 + 38 = 195; group header 44 then rows of 14 up to 734.
        // 37 rows of the first category end at 239 + 518 = 757 > 734, so compute a fill
        // that leaves room for the next group's header but not for its first row.
        QVector<Linha> linhas;
        const int cabem = (734 - 195 - 44) / 14; // 35 rows after the first header
        for (int i = 0; i < cabem - 2; ++i)
            linhas.append(resultado(QStringLiteral("G%1").arg(i), 10, 600000 + i, "Graduados"));
        // Space left: 734 - (239 + 33*14) = 33 < 44 + 14.
        linhas.append(resultado("Novato 1", 9, 600000, "Novatos"));
        const auto paginas = Paginas(l, CalculaLinhas(l, linhas, Contexto()), Quadro());
        QCOMPARE(paginas.size(), 2);
        QVERIFY(itemDe(paginas.at(1), "Categoria: Novatos"));
        QVERIFY(itemDe(paginas.at(1), "Novato 1"));
        QVERIFY(!itemDe(paginas.at(0), "Categoria: Novatos"));
        QVERIFY2(textos(paginas.at(1)).contains("Volta mais rápida: "), "header lines repeat on every page");
        // Captions print in each group's header.
        QCOMPARE(textos(paginas.at(0)).count("Piloto"), 1);
        QCOMPARE(textos(paginas.at(1)).count("Piloto"), 1);
    }

    void linhasDeCabecalhoPorNome()
    {
        Layout l = LayoutDe(Relatorio::TemposPiloto);
        QCOMPARE(l.linha("Largada"), QStringLiteral("Largada:  "));
        QVERIFY(l.defineLinha("Numero", "Número: 12"));
        QVERIFY(!l.defineLinha("Inexistente", "x"));
        const auto paginas = Paginas(l, {}, Quadro());
        const Item* n = itemDe(paginas.first(), "Número: 12");
        QVERIFY(n);
        QCOMPARE(n->y, 38 + 119 + 64);
        QVERIFY(n->negrito);
    }
};

QTEST_GUILESS_MAIN(TestRelatorios)
#include "tst_relatorios.moc"
