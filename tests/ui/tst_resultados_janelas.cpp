// The desktop side of the live results and the race charts: the setup group
// and the status bar that follows it (address, QR code, a server that
// answers), and the chart window (one line per car, the reference lines,
// highlighting one car, saving as PNG and PDF).

#include "core/common/Programa.h"
#include "core/data/IniFile.h"
#include "core/publishing/ConfigPublicacao.h"
#include "core/publishing/Publicador.h"
#include "support/ClienteHttp.h"
#include "support/TestSupport.h"
#include "ui/publishing/ResultadosAoVivo.h"
#include "ui/publishing/TFrmGraficos.h"

#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QPdfWriter>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

GraficosCorrida exemplo()
{
    GraficosCorrida g;
    g.bateria = QStringLiteral("Final");
    g.carros = {{1, "7", "Ana", {1, 2, 1}, {61000, 62000, 59000}},
                {2, "8", "Bia", {2, 1, 2}, {62500, 60000, 61000}},
                {3, "9", "Cai", {3, 3}, {70000, 71000}}};
    g.voltas = 3;
    g.tempoMinimo = 45000;
    g.melhorVolta = 59000;
    return g;
}

} // namespace

class TestResultadosJanelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grupoDoSetupLeAsConfiguracoes_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<int>("porta");
        QTest::newRow("desligado por padrão") << QStringList{} << false << 8080;
        QTest::newRow("ligado na porta escolhida") << QStringList{"ResultadosAoVivo=1", "PortaResultados=8123"} << true << 8123;
        QTest::newRow("porta inválida volta ao padrão") << QStringList{"ResultadosAoVivo=1", "PortaResultados=70000"} << true << 8080;
    }
    void grupoDoSetupLeAsConfiguracoes()
    {
        QFETCH(QStringList, linhas);
        QFETCH(bool, ativo);
        QFETCH(int, porta);
        AmbienteDM amb;
        // The keys go into the Config section, wherever the file has it.
        IniFile ini(Configuracao::ArquivoIni(PastaPrograma()));
        for (const QString& l : linhas)
            ini.writeString(QStringLiteral("Config"), l.section(QLatin1Char('='), 0, 0), l.section(QLatin1Char('='), 1));
        QVERIFY(ini.save());
        GrupoResultadosAoVivo grupo(nullptr);
        grupo.carrega();
        QCOMPARE(grupo.ativo()->isChecked(), ativo);
        QCOMPARE(grupo.porta()->value(), porta);
        QCOMPARE(grupo.porta()->isEnabled(), ativo);
    }

    void barraDeStatusSegueOSetup()
    {
        AmbienteDM amb;
        QStatusBar barra;
        ResultadosAoVivo resultados(&barra, nullptr);
        resultados.aplica();
        QVERIFY(!resultados.publicador());
        QVERIFY(resultados.rotulo()->isHidden());

        const quint16 porta = portaLivre();
        GrupoResultadosAoVivo grupo(nullptr);
        grupo.carrega();
        grupo.ativo()->setChecked(true);
        grupo.porta()->setValue(porta);
        grupo.grava(); // saved, and the server follows at once
        QCOMPARE(ConfigPublicacao::Ler(PastaPrograma()).porta, int(porta));
        QVERIFY(resultados.publicador() && resultados.publicador()->ativo());
        QVERIFY(!resultados.rotulo()->isHidden());
        QCOMPARE(resultados.rotulo()->text(),
                 QStringLiteral("Resultados ao vivo: ") + UrlResultados(EnderecoRedeLocal(), porta));
        QVERIFY(!resultados.codigo()->isHidden());
        QVERIFY(!resultados.codigo()->pixmap().isNull());
        QCOMPARE(GetHttp(porta, "/api/ao-vivo").status, 200);

        grupo.ativo()->setChecked(false);
        grupo.grava();
        QVERIFY(!resultados.publicador());
        QVERIFY(resultados.rotulo()->isHidden());
        QVERIFY(resultados.codigo()->isHidden());
        QCOMPARE(GetHttp(porta, "/api/ao-vivo").status, 0); // nobody listens any more
    }

    void portaOcupadaAparecenaBarra()
    {
        AmbienteDM amb;
        QTcpServer ocupante;
        QVERIFY(ocupante.listen(QHostAddress::Any, 0));
        ConfigPublicacao c;
        c.ativo = true;
        c.porta = ocupante.serverPort();
        QVERIFY(c.Gravar(PastaPrograma()));
        QStatusBar barra;
        ResultadosAoVivo resultados(&barra, nullptr);
        resultados.aplica();
        QCOMPARE(resultados.rotulo()->text(),
                 QStringLiteral("Resultados ao vivo: porta %1 indisponível").arg(c.porta));
        QVERIFY(resultados.codigo()->isHidden());
    }

    void graficosTemUmaLinhaPorCarro()
    {
        TFrmGraficos janela;
        janela.mostra(exemplo());
        QCOMPARE(janela.windowTitle(), QStringLiteral("Gráficos da corrida - Final"));
        QCOMPARE(janela.serieVoltas(0)->name(), QStringLiteral("7 - Ana"));
        QCOMPARE(janela.serieVoltas(2)->name(), QStringLiteral("9 - Cai"));
        QCOMPARE(janela.serieVoltas(1)->points(), (QList<QPointF>{{1, 2}, {2, 1}, {3, 2}}));
        QCOMPARE(janela.serieTempos(0)->points(), (QList<QPointF>{{1, 61}, {2, 62}, {3, 59}}));
        QCOMPARE(janela.serieTempos(2)->count(), 2);
        QCOMPARE(janela.linhaMinimo()->name(), QStringLiteral("Volta mínima"));
        QCOMPARE(janela.linhaMinimo()->points(), (QList<QPointF>{{1, 45}, {3, 45}}));
        QCOMPARE(janela.linhaMelhor()->points(), (QList<QPointF>{{1, 59}, {3, 59}}));
        // One colour per car, the same in both charts.
        QCOMPARE(janela.serieVoltas(1)->pen().color(), janela.serieTempos(1)->pen().color());
        QVERIFY(janela.serieVoltas(0)->pen().color() != janela.serieVoltas(1)->pen().color());
        QVERIFY(janela.serieVoltas(1)->pen().color() != janela.serieVoltas(2)->pen().color());
    }

    void destacaUmCarroNosDoisGraficos()
    {
        TFrmGraficos janela;
        janela.mostra(exemplo());
        // Pointing at Bia's line.
        Q_EMIT janela.serieVoltas(1)->hovered({2, 1}, true);
        QCOMPARE(janela.destacado(), 1);
        for (QLineSeries* s : {janela.serieVoltas(1), janela.serieTempos(1)})
            QVERIFY(s->pen().widthF() > janela.serieVoltas(0)->pen().widthF());
        QVERIFY(janela.serieTempos(0)->pen().color().alpha() < 255);
        Q_EMIT janela.serieVoltas(1)->hovered({2, 1}, false);
        QCOMPARE(janela.destacado(), -1);
        QCOMPARE(janela.serieTempos(0)->pen().color().alpha(), 255);
    }

    void salvaComoImagemOuPdf_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("png") << QStringLiteral("voltas.png") << QByteArray("\x89PNG");
        QTest::newRow("pdf") << QStringLiteral("voltas.pdf") << QByteArray("%PDF");
        QTest::newRow("sem extensão vira png") << QStringLiteral("voltas") << QByteArray("\x89PNG");
    }
    void salvaComoImagemOuPdf()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, inicio);
        QTemporaryDir dir;
        TFrmGraficos janela;
        janela.mostra(exemplo());
        janela.resize(800, 500);
        TFrmGraficos::ganchoArquivo() = [&] { return dir.filePath(nome); };
        janela.Salvar();
        TFrmGraficos::ganchoArquivo() = nullptr;
        QFile f(dir.filePath(nome.contains('.') ? nome : nome + ".png"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4).startsWith(inicio));
        QVERIFY(f.size() > 1000);
    }

    // The printed page carries the chart with the report's frame around it.
    void imprimeComoPaginaDeRelatorio()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext not installed");
        QTemporaryDir dir;
        TFrmGraficos janela;
        janela.mostra(exemplo());
        janela.resize(900, 600);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        {
            QPdfWriter pdf(dir.filePath("pagina.pdf"));
            QVERIFY(janela.imprime(pdf));
        }
        QProcess p;
        p.start(pdftotext, {"-layout", dir.filePath("pagina.pdf"), "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains("Posição por volta - Final"), qPrintable(texto));
        QVERIFY(texto.contains("Trevolk - Sistema de Cronometragem"));
        QVERIFY(texto.contains("7 - Ana"));
        QCOMPARE(texto.count(QChar('\f')), 1);
    }
};

QTEST_MAIN(TestResultadosJanelas)
#include "tst_resultados_janelas.moc"
