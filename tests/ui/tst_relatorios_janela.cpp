// The report window: pages drawn into a PDF document, and a menu entry run
// from the data module's current records up to the preview.

#include "core/common/Formatos.h"
#include "core/reports/Catalogo.h"
#include "support/TestSupport.h"
#include "ui/BateriasJanelasTeste.h"
#include "ui/common/Modal.h"
#include "ui/reports/JanelasRelatorios.h"
#include "ui/reports/MenusRelatorios.h"
#include "ui/reports/TFrmRelatorios.h"
#include "ui/shell/Janelas.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace BT = BateriasTeste;

namespace {

// A heat with `n` inscribed drivers, selected in the data module's datasets.
struct Corrida {
    TDM& dm;
    qint64 evento = 0, bateria = 0;

    Corrida(TDM& d, int n)
        : dm(d)
    {
        Database& db = dm.db;
        evento = BT::evento(db, "Copa de Verão");
        bateria = BT::bateria(db, evento, "Bateria 1");
        const qint64 veiculo = BT::veiculo(db, BT::marca(db, "Birel"), "Kart 125");
        for (int i = 1; i <= n; ++i)
            BT::inscricao(db, bateria, BT::piloto(db, QStringLiteral("Piloto %1").arg(i)), veiculo,
                          QString::number(i), i);
        dm.TEventos.setSqlEAbre("select * from eventos");
        dm.TBaterias.setSqlEAbre("select * from baterias where idevento=?", {evento});
        dm.QPilotosBateria.setSqlEAbre("select * from cpilotosbateria where idbateria=? order by posicaolargada",
                                       {bateria});
    }
};

int paginasDoPdf(const QByteArray& pdf)
{
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(pagina));
}

} // namespace

class TestRelatoriosJanela : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Modal::instala({});
        Janelas::destroiTodas();
    }

    void fabricaCriaAJanela()
    {
        std::unique_ptr<QWidget> w(CriaJanelaRelatorios("TFrmRelatorios"));
        QVERIFY(qobject_cast<TFrmRelatorios*>(w.get()));
        QVERIFY(!CriaJanelaRelatorios("TFrmOutra"));
    }

    void salvaPdfComAsPaginasDoRelatorio_data()
    {
        QTest::addColumn<int>("pilotos");
        QTest::addColumn<int>("paginas");
        // Landscape start order: 36 rows fit on the first page, 44 on the next.
        QTest::newRow("uma página") << 10 << 1;
        QTest::newRow("duas páginas") << 50 << 2;
        QTest::newRow("três páginas") << 81 << 3;
    }
    void salvaPdfComAsPaginasDoRelatorio()
    {
        QFETCH(int, pilotos);
        QFETCH(int, paginas);
        AmbienteDM amb;
        Corrida c(*amb.dm, pilotos);
        const Catalogo::Montado m =
            Catalogo::Monta(Catalogo::Relatorio::OrdemLargada, Catalogo::SelecaoAtual(*amb.dm), amb.dm->QAux);
        QVERIFY(m.ok);

        TFrmRelatorios frm;
        frm.DataSource1(m.linhas, m.contexto);
        frm.PreparaPaginas(m.layout, m.titulo);
        QCOMPARE(frm.paginas().size(), paginas);

        QTemporaryDir dir;
        const QString arquivo = dir.filePath("ordem.pdf");
        QVERIFY(frm.salvaPdf(arquivo));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        QVERIFY(conteudo.startsWith("%PDF"));
        QCOMPARE(paginasDoPdf(conteudo), paginas);

        // The frame carries the company, the selected event and the title.
        bool empresa = false, evento = false, titulo = false;
        for (const auto& it : frm.paginas().first().itens) {
            empresa |= !it.texto.isEmpty()
                && it.texto == amb.dm->db.valor("select empresa from configuracoes").toString();
            evento |= it.texto == QStringLiteral("Copa de Verão");
            titulo |= it.texto == QStringLiteral("Ordem de Largada");
        }
        QVERIFY(empresa && evento && titulo);
    }

    void menuMostraAPreviaModal()
    {
        AmbienteDM amb;
        Corrida c(*amb.dm, 3);
        Janelas::registra(new TFrmRelatorios);
        QStringList mostradas;
        Modal::instala([&](QDialog* d) {
            if (auto* p = qobject_cast<QPrintPreviewDialog*>(d)) {
                mostradas << p->windowTitle();
                // Every output of the report is offered, with dot-matrix and send.
                for (const char* acao : {"salvar_pdf", "salvar_rtf", "salvar_html", "salvar_xlsx", "salvar_csv",
                                         "matricial", "enviar"})
                    QVERIFY2(p->findChild<QAction*>(acao), acao);
            }
        });
        RelatorioOrdemLargada();
        QCOMPARE(mostradas, QStringList({"Ordem de Largada"}));
        QCOMPARE(Janelas::obtem<TFrmRelatorios>()->paginas().size(), 1);
        QVERIFY(amb.mensagens.textos().isEmpty());

        // A heat never started: the result is refused and nothing is shown.
        RelatorioResultadoParcial();
        QCOMPARE(amb.mensagens.textos(), QStringList({"A largada da bateria ainda não foi dada!"}));
        QCOMPARE(mostradas.size(), 1);
    }

    // The preview belongs to the list it was asked from: in front of it, and
    // the list stays where it was.
    void previaFicaNaFrenteDaLista()
    {
        AmbienteDM amb;
        Corrida c(*amb.dm, 3);
        Janelas::registra(new TFrmRelatorios);
        QDialog lista;
        lista.show();
        lista.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lista));
        QWidget* dono = nullptr;
        Modal::instala([&](QDialog* d) {
            if (qobject_cast<QPrintPreviewDialog*>(d))
                dono = d->parentWidget();
        });
        RelatorioOrdemLargada();
        QCOMPARE(dono, &lista);
        QVERIFY(lista.isVisible());
    }
};

QTEST_MAIN(TestRelatoriosJanela)
#include "tst_relatorios_janela.moc"
