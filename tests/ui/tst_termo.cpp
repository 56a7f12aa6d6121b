// The liability terms printed from the heats window.

#include "support/TimingTeste.h"
#include "core/documents/Termos.h"
#include "ui/common/Modal.h"
#include "ui/documents/Termo.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QtTest>

class TestTermo : public QObject {
    Q_OBJECT

    QStringList m_previas;

private Q_SLOTS:
    void init()
    {
        m_previas.clear();
        Modal::instala([this](QDialog* d) { m_previas << d->windowTitle(); });
    }
    void cleanup() { Modal::instala({}); }

    void passosRecusados()
    {
        CorridaTeste c;
        Termo::Imprime(Termo::Adulto); // a heat without inscriptions
        c.inscreve("Ana", "7", 1);
        c.abreBateria();
        c.db.executa("delete from modelos where tipo=2");
        Termo::Imprime(Termo::Menor);
        c.amb.dm->TBaterias.setSqlEAbre("select * from baterias where id=-1");
        Termo::Imprime(Termo::Adulto);
        QCOMPARE(c.amb.mensagens.textos(),
                 QStringList({"Não existem pilotos cadastrados para a bateria selecionada!", "Modelo não localizados!",
                              "Não existem baterias cadastradas para o evento selecionado!"}));
        QVERIFY(m_previas.isEmpty());
    }

    void aposInscricaoEscolhePelaIdade_data()
    {
        QTest::addColumn<int>("anos");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("17 anos") << 17 << "TERMO DE RESPONSABILIDADE - MENOR DE IDADE";
        QTest::newRow("18 anos hoje") << 18 << "TERMO DE RESPONSABILIDADE";
    }
    void aposInscricaoEscolhePelaIdade()
    {
        QFETCH(int, anos);
        QFETCH(QString, titulo);
        CorridaTeste c;
        const qint64 insc = c.inscreve("Ana", "7", 1);
        c.db.executa("update pilotos set nascimento=?", {ParaDataHora(QDate::currentDate().addYears(-anos))});
        c.abreBateria();
        c.amb.dm->QPilotosBateria.locate("id", insc);
        Termo::OfereceAposInscricao();
        QCOMPARE(c.amb.mensagens.textos(), QStringList({"Emitir termo de responsabilidade?"}));
        QCOMPARE(m_previas, QStringList({titulo}));
        // No answers nothing more.
        c.amb.mensagens.responde(Mensagens::Resposta::Nao);
        Termo::OfereceAposInscricao();
        QCOMPARE(m_previas.size(), 1);
    }

    // The term goes through the reports' preview: print, the outputs that make
    // sense for a document, dot-matrix and send; a spreadsheet does not.
    void termoNaPreviaDosRelatorios()
    {
        CorridaTeste c;
        c.inscreve("José d'Ávila", "7", 1);
        c.abreBateria();
        QStringList acoes;
        Modal::instala([&](QDialog* d) {
            for (const char* nome : {"salvar_pdf", "salvar_rtf", "salvar_html", "salvar_xlsx", "salvar_csv", "matricial",
                                     "enviar"}) {
                if (d->findChild<QAction*>(nome))
                    acoes << nome;
            }
        });
        Termo::Imprime(Termo::Adulto);
        QCOMPARE(acoes, QStringList({"salvar_pdf", "salvar_rtf", "salvar_html", "matricial", "enviar"}));
    }

    void documentoPreenchidoViraPdf()
    {
        CorridaTeste c;
        c.inscreve("José d'Ávila {Jr}", "7", 1);
        c.abreBateria();
        c.amb.dm->TPilotos.setSqlEAbre("select * from pilotos");
        const QString rtf = Termos::AlteraTexto(c.valor("select modelo from modelos where tipo=1").toString(),
                                                Termos::ContextoAtual(*c.amb.dm), c.db);
        QVERIFY(!rtf.contains("<NomePiloto>"));
        QTemporaryDir dir;
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath("termo.pdf"));
        Termo::Desenha(rtf, &impressora);
        QFile f(dir.filePath("termo.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") >= 1);
    }

    // However much text comes before, the date line and the two signature
    // blocks below it share one page.
    void assinaturasFicamComOTextoAcima_data()
    {
        QTest::addColumn<int>("paragrafos");
        for (int n = 0; n <= 24; ++n)
            QTest::addRow("%d parágrafos", n) << n;
    }
    void assinaturasFicamComOTextoAcima()
    {
        QFETCH(int, paragrafos);
        QString html;
        for (int i = 0; i < paragrafos; ++i)
            html += QStringLiteral("<p>Cláusula %1: texto que ocupa uma linha.</p>").arg(i);
        html += QStringLiteral("<p>Curitiba, 10 de março de 2024.</p>");
        for (const char* quem : {"Responsável", "Piloto"})
            html += QStringLiteral("<p style=\"margin-top:24px\">______________________________</p><p>%1</p><p>RG: 1 - CPF: 2</p>")
                        .arg(QString::fromUtf8(quem));
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setHtml(html);
        doc.setTextWidth(400);
        const double altura = 240;
        Termo::Pagina(doc, QSizeF(400, altura));
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        auto pagina = [&](const QTextBlock& b, bool base) {
            const QRectF r = layout->blockBoundingRect(b);
            return int((base ? r.bottom() - 0.5 : r.top()) / altura);
        };
        QTextBlock data = doc.findBlock(doc.toPlainText().indexOf(QStringLiteral("Curitiba")));
        QVERIFY(data.isValid());
        const int paginaDaData = pagina(data, false);
        for (QTextBlock b = data; b.isValid(); b = b.next())
            QCOMPARE(pagina(b, true), paginaDaData);
        QCOMPARE(doc.pageCount(), paginaDaData + 1);
    }
};

QTEST_MAIN(TestTermo)
#include "tst_termo.moc"
