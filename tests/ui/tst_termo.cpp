// The liability terms printed from the heats window.

#include "support/TimingTeste.h"
#include "core/documents/Termos.h"
#include "ui/common/Modal.h"
#include "ui/documents/Termo.h"

#include <QAction>
#include <QApplication>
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
};

QTEST_MAIN(TestTermo)
#include "tst_termo.moc"
