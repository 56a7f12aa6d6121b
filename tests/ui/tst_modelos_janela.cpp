// The template editor and its chooser.

#include "core/data/ModelosPadrao.h"
#include "core/documents/Rtf.h"
#include "core/shell/Sessao.h"
#include "support/TestSupport.h"
#include "ui/common/Modal.h"
#include "ui/documents/DialogoSalvar.h"
#include "ui/documents/JanelasDocumentos.h"
#include "ui/documents/TFrmAbreModelo.h"
#include "ui/documents/TFrmModelos.h"
#include "ui/shell/Janelas.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using Mensagens::Resposta;

namespace {

struct Ambiente {
    explicit Ambiente(int nivel = Sessao::AcessoTotal)
    {
        Sessao::Entra(QStringLiteral("teste"), nivel, QStringLiteral("terminal"));
        Janelas::registra(CriaJanelaDocumentos(QStringLiteral("TFrmModelos")));
        Janelas::registra(CriaJanelaDocumentos(QStringLiteral("TFrmAbreModelo")));
    }
    ~Ambiente()
    {
        Modal::instala({});
        DialogoSalvar::instala({});
        Janelas::destroiTodas();
        Sessao::Sai();
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    TFrmModelos* editor() { return Janelas::obtem<TFrmModelos>(); }
    Mensagens::MensagensRoteiro& mensagens() { return dm.mensagens; }
    QString modelo(int tipo)
    {
        return dm.dm->db.valor(QStringLiteral("select modelo from modelos where tipo=?"), {tipo}).toString();
    }

    // "Abrir" with the user typing `nome` in the chooser and pressing "Abrir"
    // (or "Cancela" when nome is empty).
    void abre(const QString& nome)
    {
        Modal::instala([nome](QDialog* d) {
            auto* seletor = qobject_cast<TFrmAbreModelo*>(d);
            QVERIFY(seletor);
            if (nome.isEmpty())
                return; // left open: cancelled
            seletor->nomeEdit()->setText(nome);
            seletor->abrir();
        });
        editor()->Abrir();
        Modal::instala({});
    }

    AmbienteDM dm;
};

const QString kAdulto = DescricaoModelo(ModeloTermoResponsabilidade);
const QString kMenor = DescricaoModelo(ModeloTermoResponsabilidadeMenor);

void VaiAoFim(TFrmModelos* ed)
{
    QTextCursor c = ed->textoEdit()->textCursor();
    c.movePosition(QTextCursor::End);
    ed->textoEdit()->setTextCursor(c);
}

} // namespace

class TestModelosJanela : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seletorListaEAbre()
    {
        Ambiente amb;
        QStringList listados;
        Modal::instala([&](QDialog* d) {
            auto* seletor = qobject_cast<TFrmAbreModelo*>(d);
            QCOMPARE(seletor->windowTitle(), QStringLiteral("Abrir modelo..."));
            QListWidget* lista = seletor->documentosList();
            for (int i = 0; i < lista->count(); ++i) {
                listados << lista->item(i)->text();
                // Each name is shown whole, under its icon, without scrolling.
                const QRect r = lista->visualItemRect(lista->item(i));
                const int texto = lista->fontMetrics()
                                      .boundingRect(QRect(0, 0, r.width(), 10000), Qt::AlignHCenter | Qt::TextWordWrap,
                                                    lista->item(i)->text())
                                      .height();
                QVERIFY2(lista->iconSize().height() + texto <= r.height(), qPrintable(lista->item(i)->text()));
                QVERIFY(lista->viewport()->rect().contains(r));
            }
            QVERIFY(seletor->nomeEdit()->text().isEmpty());
            seletor->abrir(); // blank
            seletor->nomeEdit()->setText(kAdulto.toUpper()); // letter case differs
            seletor->abrir();
            QVERIFY(seletor->isVisible());
            // Clicking an item copies its name; the surrounding blanks go.
            seletor->nomeEdit()->setText(QStringLiteral("  ") + kMenor + QStringLiteral(" "));
            seletor->abrir();
        });
        amb.editor()->Abrir();
        QStringList ordenados{kAdulto, kMenor};
        ordenados.sort();
        QCOMPARE(listados, ordenados);
        QCOMPARE(amb.mensagens().textos(),
                 QStringList({"Defina o nome do arquivo!", "Arquivo não encontrado!"}));
        QVERIFY(amb.editor()->modeloAberto());
        QCOMPARE(amb.editor()->windowTitle(), QStringLiteral("Editor de Modelos - ") + kMenor);
        QCOMPARE(amb.dm.dm->TModelos.estado(), Dataset::Estado::Editando);
        QCOMPARE(amb.editor()->textoEdit()->toPlainText(), LeRtf(amb.modelo(2)).texto());
        QVERIFY(!amb.editor()->modificado());
        QVERIFY(!amb.editor()->salvarAction()->isEnabled());

        // Cancelling the chooser leaves the editor without a template.
        amb.abre(QString());
        QVERIFY(!amb.editor()->modeloAberto());
        QCOMPARE(amb.editor()->windowTitle(), QStringLiteral("Editor de Modelos"));
        QVERIFY(amb.editor()->textoEdit()->toPlainText().isEmpty());
        QCOMPARE(amb.dm.dm->TModelos.estado(), Dataset::Estado::Navegando);
    }

    // Shown without a template the editor asks for one by itself; a cancelled
    // chooser leaves it empty and is not shown again until the editor is
    // activated anew. Esc closes it with the question about changes.
    void mostradoPedeModeloEFechaComEsc()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        int mostrados = 0;
        QString nome;
        Modal::instala([&](QDialog* d) {
            ++mostrados;
            auto* seletor = qobject_cast<TFrmAbreModelo*>(d);
            if (!nome.isEmpty()) {
                seletor->nomeEdit()->setText(nome);
                seletor->abrir();
            }
        });
        ed->show();
        ed->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ed));
        QTRY_COMPARE(mostrados, 1);
        QCoreApplication::processEvents(); // whatever the showing queued has run
        QCOMPARE(mostrados, 1);
        QCOMPARE(ed->windowTitle(), QStringLiteral("Editor de Modelos"));
        QVERIFY(ed->windowState() & Qt::WindowMaximized);

        nome = kAdulto;
        ed->Abrir();
        QCOMPARE(mostrados, 2);
        QCOMPARE(ed->windowTitle(), QStringLiteral("Editor de Modelos - ") + kAdulto);
        ed->textoEdit()->setFocus();
        QTest::keyClicks(ed->textoEdit(), QStringLiteral("ab\tc"));
        QVERIFY(ed->textoEdit()->toPlainText().startsWith(QStringLiteral("ab\tc")));
        QVERIFY(ed->salvarAction()->isEnabled());
        ed->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ed));
        QTest::keyClick(ed->textoEdit(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!ed->modificado());
        QVERIFY(LeRtf(amb.modelo(1)).texto().startsWith(QStringLiteral("ab\tc")));
        QTest::keyClicks(ed->textoEdit(), QStringLiteral("zz"));
        amb.mensagens().responde(Resposta::Nao);
        QTest::keyClick(ed->textoEdit(), Qt::Key_Escape);
        QVERIFY(!ed->isVisible());
        QCOMPARE(amb.mensagens().textos(), QStringList({"Salvar as alterações?"}));
        QCOMPARE(mostrados, 2);
    }

    void marcadorDoMenuVaiParaOBanco()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        amb.abre(kAdulto);
        VaiAoFim(ed);
        QAction* fax = ed->acaoAutoTexto(QStringLiteral("Evento"), QStringLiteral(" Fax"));
        QVERIFY(fax);
        fax->trigger();
        QVERIFY(ed->modificado());
        QVERIFY(ed->salvarAction()->isEnabled());
        // A selection is replaced by the placeholder.
        QTextCursor c = ed->textoEdit()->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        ed->textoEdit()->setTextCursor(c);
        ed->acaoAutoTexto(QStringLiteral("Piloto"), QStringLiteral("Numerais - baterias (todas)"))->trigger();
        const int posicao = ed->textoEdit()->textCursor().position();

        ed->salvarAction()->trigger();
        const DocumentoRtf gravado = LeRtf(amb.modelo(1));
        QVERIFY(gravado.texto().endsWith(QStringLiteral("<FaxEvento>")));
        QVERIFY(gravado.texto().startsWith(QStringLiteral("<NumeraisPiloto>")));
        QCOMPARE(gravado.texto(), ed->textoEdit()->toPlainText());
        // The title keeps its look; the template stays open in edit state.
        QVERIFY(gravado.paragrafos.first().trechos.first().negrito);
        QCOMPARE(gravado.paragrafos.first().alinhamento,
                 LeRtf(ModeloPadrao(1)).paragrafos.first().alinhamento);
        QVERIFY(!ed->modificado());
        QVERIFY(!ed->salvarAction()->isEnabled());
        QCOMPARE(ed->textoEdit()->textCursor().position(), posicao);
        QCOMPARE(amb.dm.dm->TModelos.estado(), Dataset::Estado::Editando);
        QVERIFY(amb.mensagens().textos().isEmpty());
    }

    void menusAutoTexto()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        const struct {
            const char* sub;
            const char* item;
            const char* marcador;
        } casos[] = {{"Bateria", "Hora início", "<HoraBateria>"},
                     {"Evento", "Promoção", "<PromocaoEvento>"},
                     {"Piloto", "Número - endereço", "<NumeroPiloto>"},
                     {"Piloto", "Numeral - bateria", "<NumeralPiloto>"},
                     {"Piloto", "Tipo sanguíneo", "<TipoSanguePiloto>"},
                     {"Piloto", "Baterias (todas)", "<BateriasPiloto>"}};
        for (const auto& caso : casos) {
            QAction* a = ed->acaoAutoTexto(QString::fromUtf8(caso.sub), QString::fromUtf8(caso.item));
            QVERIFY2(a, caso.item);
            QCOMPARE(a->data().toString(), QString::fromLatin1(caso.marcador));
        }
    }

    void salvarComoEscreveOArquivo()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("termo.rtf"));
        QStringList pedidos;
        DialogoSalvar::instala([&](const QString& titulo, const QString& nome, const QString& filtro) {
            pedidos << titulo << nome << filtro;
            return arquivo;
        });
        amb.abre(kMenor);
        ed->SalvarComo();
        QCOMPARE(pedidos, QStringList({"Salvar modelo", "02 " + kMenor + ".rtf", "Arquivos RTF (*.rtf)"}));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), amb.modelo(2).toUtf8());
        f.close();
        QVERIFY(amb.mensagens().textos().isEmpty());

        // Changed text: saving first is asked; No stops, Yes saves and writes.
        VaiAoFim(ed);
        ed->InsereTexto(QStringLiteral("Xq7Marca"));
        const QString pergunta = QStringLiteral("As alterações devem ser salvas antes de gerar um arquivo do modelo "
                                                "atual!\n\nSalvar alterações?");
        amb.mensagens().responde(Resposta::Nao);
        ed->SalvarComo();
        QCOMPARE(amb.mensagens().textos(), QStringList({pergunta}));
        QVERIFY(!amb.modelo(2).contains(QStringLiteral("Xq7Marca")));

        // The existing file: No keeps it, Yes replaces it.
        amb.mensagens().responde(Resposta::Sim);
        amb.mensagens().responde(Resposta::Nao);
        ed->SalvarComo();
        QVERIFY(amb.modelo(2).contains(QStringLiteral("Xq7Marca")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("Xq7Marca"));
        f.close();
        amb.mensagens().responde(Resposta::Sim);
        ed->SalvarComo();
        QCOMPARE(amb.mensagens().textos(), QStringList({pergunta, pergunta, "Substituir o arquivo existente?",
                                                        "Substituir o arquivo existente?"}));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), amb.modelo(2).toUtf8());
    }

    void fecharComAlteracoesPergunta()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        const QString original = amb.modelo(1);
        amb.abre(kAdulto);
        VaiAoFim(ed);
        ed->InsereTexto(QStringLiteral("xyz"));
        amb.mensagens().responde(Resposta::Nao);
        ed->reject();
        QCOMPARE(amb.mensagens().textos(), QStringList({"Salvar as alterações?"}));
        QCOMPARE(amb.modelo(1), original);
        QCOMPARE(amb.dm.dm->TModelos.estado(), Dataset::Estado::Navegando);
        QCOMPARE(ed->windowTitle(), QStringLiteral("Editor de Modelos"));

        // Yes saves; an unchanged template closes without a question.
        amb.abre(kAdulto);
        VaiAoFim(ed);
        ed->InsereTexto(QStringLiteral("xyz"));
        ed->reject();
        QVERIFY(LeRtf(amb.modelo(1)).texto().endsWith(QStringLiteral("xyz")));
        amb.abre(kAdulto);
        ed->reject();
        QCOMPARE(amb.mensagens().textos().size(), 2);

        // "Abrir" over a changed template asks the same.
        amb.abre(kAdulto);
        ed->InsereTexto(QStringLiteral("abc"));
        amb.mensagens().responde(Resposta::Nao);
        amb.abre(kMenor);
        QCOMPARE(amb.mensagens().textos().size(), 3);
        QVERIFY(!LeRtf(amb.modelo(1)).texto().contains(QStringLiteral("abc")));
        QCOMPARE(ed->windowTitle(), QStringLiteral("Editor de Modelos - ") + kMenor);
    }

    void somenteLeituraNaoSalva()
    {
        Ambiente amb(Sessao::SomenteLeitura);
        TFrmModelos* ed = amb.editor();
        const QString original = amb.modelo(1);
        amb.abre(kAdulto);
        ed->InsereTexto(QStringLiteral("abc"));
        QVERIFY(!ed->Salvar());
        QCOMPARE(amb.mensagens().textos(), QStringList({"Você não tem acesso a este nível!"}));
        QCOMPARE(amb.modelo(1), original);
        QVERIFY(ed->modificado());
        QVERIFY(ed->textoEdit()->toPlainText().startsWith(QStringLiteral("abc")));
        // Closing and answering Yes does not save either.
        ed->reject();
        QCOMPARE(amb.mensagens().textos(),
                 QStringList({"Você não tem acesso a este nível!", "Salvar as alterações?",
                              "Você não tem acesso a este nível!"}));
        QCOMPARE(amb.modelo(1), original);
    }

    void estiloEFormatacao()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        amb.abre(kAdulto);
        // On the bold title.
        ed->VerStilo();
        QTextCursor c = ed->textoEdit()->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::Right);
        ed->textoEdit()->setTextCursor(c);
        ed->VerStilo();
        const ParagrafoRtf titulo = LeRtf(amb.modelo(1)).paragrafos.first();
        QCOMPARE(ed->fonteCombo()->currentText(), titulo.trechos.first().fonte);
        QCOMPARE(ed->tamanhoCombo()->currentText(), QString::number(titulo.trechos.first().tamanho));

        // A listed size is applied to the selection, one not listed is ignored.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        ed->textoEdit()->setTextCursor(c);
        ed->tamanhoCombo()->setEditText(QStringLiteral("13"));
        ed->AplicaTamanho();
        QVERIFY(!ed->modificado());
        ed->tamanhoCombo()->setEditText(QStringLiteral("28"));
        ed->AplicaTamanho();
        ed->Italico();
        ed->Alinha(Qt::AlignRight);
        ed->Salvar();
        const ParagrafoRtf novo = LeRtf(amb.modelo(1)).paragrafos.first();
        QCOMPARE(novo.alinhamento, AlinhamentoRtf::Direita);
        QCOMPARE(novo.trechos.last().tamanho, 28.0);
        QVERIFY(novo.trechos.last().italico);
        QVERIFY(novo.trechos.last().negrito);
    }

    void copiaEColaSemFormatacao()
    {
        Ambiente amb;
        TFrmModelos* ed = amb.editor();
        amb.abre(kAdulto);
        QTextCursor c = ed->textoEdit()->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        ed->textoEdit()->setTextCursor(c);
        const QString titulo = c.selectedText();
        ed->textoEdit()->copy();
        const QMimeData* dados = QApplication::clipboard()->mimeData();
        QVERIFY(dados);
        QCOMPARE(dados->text(), titulo);
        QVERIFY(!dados->hasHtml());

        VaiAoFim(ed);
        ed->textoEdit()->paste();
        c = ed->textoEdit()->textCursor();
        c.movePosition(QTextCursor::Left);
        QVERIFY(c.charFormat().fontWeight() < QFont::DemiBold);
        QVERIFY(ed->textoEdit()->toPlainText().endsWith(titulo));
    }
};

QTEST_MAIN(TestModelosJanela)
#include "tst_modelos_janela.moc"
