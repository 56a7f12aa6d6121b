// The timing windows on the offscreen platform: the entry paths of a passing
// (Enter, Insert, double click, typing into a grid), the level refusals of
// the buttons' keys, the edit of a passing, the lap list, the opening from
// the heats list and the spectator display.

#include "core/timing/Cronometragem.h"
#include "support/TimingTeste.h"
#include "ui/common/CampoMascara.h"
#include "ui/common/Grade.h"
#include "ui/common/Modal.h"
#include "ui/shell/Janelas.h"
#include "ui/timing/GradeCorrida.h"
#include "ui/timing/IniciarCronometragem.h"
#include "ui/timing/PainelLCD.h"
#include "ui/timing/TFrmAlteraHistorico.h"
#include "ui/timing/TFrmDisplay.h"
#include "ui/timing/TFrmDisplay2.h"
#include "ui/timing/TFrmTempos.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using Mensagens::Resposta;

namespace {

// The timing window of a heat with two cars, shown.
struct Janela {
    CorridaTeste c;
    TFrmDisplay* w = nullptr;
    qint64 ana = 0;
    qint64 bia = 0;

    explicit Janela(int nivel = Sessao::AcessoTotal, QVariantList opcoes = {0, 1, 1})
        : c(ConfigCorrida(), nivel)
    {
        ana = c.inscreve("Ana", "7", 1);
        bia = c.inscreve("Bia", "8", 2);
        c.db.executa("update configuracoes set permiteinsert=?, permiteclick=?, permitemanipulacao=?", opcoes);
        w = new TFrmDisplay;
        Janelas::registra(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    ~Janela() { Janelas::destroiTodas(); }

    int tempos() { return c.conta("select count(*) from tempos"); }
    // A start now, through F1.
    void largada()
    {
        QTest::keyClick(w->numeroEdit(), Qt::Key_F1);
        QVERIFY(w->lancarButton()->isEnabled());
    }
    QRect linha(GradeCorrida* g, int l) { return g->visualRect(g->model()->index(l, 1)); }
};

} // namespace

class TestTimingJanelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Modal::instala({}); }

    void abreComPaineisZeradosELancarDesligado()
    {
        Janela j;
        QCOMPARE(j.w->windowTitle(), QStringLiteral("Bateria - Final"));
        QCOMPARE(j.w->size(), QSize(990, 650));
        QVERIFY(!j.w->lancarButton()->isEnabled());
        QVERIFY(!j.w->relogioTimer()->isActive());
        QCOMPARE(j.w->painelDecorrido()->texto(), QStringLiteral("0:00:00"));
        QCOMPARE(j.w->painelVoltas()->texto(), QStringLiteral("00"));
        QCOMPARE(j.w->classificacaoGrade()->model()->rowCount(), 2);
        QCOMPARE(j.w->historicoGrade()->width(), int(831 * j.w->historicoGrade()->escala() + 0.5));
    }

    void enterLancaAVoltaEEsvaziaOCampo()
    {
        Janela j;
        j.largada();
        QVERIFY(j.w->relogioTimer()->isActive());
        QVERIFY(j.w->recargaTimer()->isActive());
        QTest::keyClicks(j.w->numeroEdit(), " 7");
        QTest::keyClick(j.w->numeroEdit(), Qt::Key_Return);
        QCOMPARE(j.c.conta("select count(*) from tempos where idpilotobateria=? and volta=1 and tipo=0", {j.ana}), 1);
        QVERIFY(j.w->numeroEdit()->text().isEmpty());
        QVERIFY(j.w->numeroEdit()->hasFocus());
        QCOMPARE(j.w->painelVoltas()->texto(), QStringLiteral("01"));
        QCOMPARE(j.w->historicoGrade()->model()->data(j.w->historicoGrade()->model()->index(0, 2)).toString(),
                 QStringLiteral("7"));
        // The button does the same.
        j.w->numeroEdit()->setText("8");
        QTest::mouseClick(j.w->lancarButton(), Qt::LeftButton);
        QCOMPARE(j.c.conta("select count(*) from tempos where idpilotobateria=? and volta=1", {j.bia}), 1);
    }

    void enterSemLargadaNaoFazNada()
    {
        Janela j;
        QTest::keyClicks(j.w->numeroEdit(), "7");
        QTest::keyClick(j.w->numeroEdit(), Qt::Key_Return);
        QCOMPARE(j.tempos(), 0);
        QCOMPARE(j.w->numeroEdit()->text(), QStringLiteral("7"));
        QVERIFY(j.w->isVisible());
    }

    void insertNoCampo_data()
    {
        QTest::addColumn<int>("permiteInsert");
        QTest::addColumn<int>("gravadas");
        QTest::newRow("permitido") << 1 << 1;
        QTest::newRow("não permitido") << 0 << 0;
    }
    void insertNoCampo()
    {
        QFETCH(int, permiteInsert);
        QFETCH(int, gravadas);
        Janela j(Sessao::AcessoTotal, {permiteInsert, 1, 1});
        j.largada();
        QTest::keyClick(j.w->numeroEdit(), Qt::Key_Insert);
        QCOMPARE(j.c.conta("select count(*) from tempos where tipo=1"), gravadas);
        QVERIFY(j.c.amb.mensagens.registros.isEmpty()); // no question from the field
    }

    void insertNaClassificacaoPergunta()
    {
        Janela j(Sessao::AcessoTotal, {1, 1, 1});
        j.c.amb.mensagens.responde(Resposta::Sim);
        QTest::keyClick(j.w->classificacaoGrade(), Qt::Key_Insert);
        QCOMPARE(j.c.amb.mensagens.textos(), QStringList{"Confirma a adição de uma volta sem piloto?"});
        QCOMPARE(j.c.conta("select count(*) from tempos where tipo=1"), 1);
        // The history's item needs timing active.
        QTest::keyClick(j.w->historicoGrade(), Qt::Key_Insert);
        QCOMPARE(j.c.amb.mensagens.registros.size(), 1);
    }

    void duploCliqueNaClassificacao_data()
    {
        QTest::addColumn<int>("permiteClick");
        QTest::newRow("lança a volta") << 1;
        QTest::newRow("mostra os tempos") << 0;
    }
    void duploCliqueNaClassificacao()
    {
        QFETCH(int, permiteClick);
        Janela j(Sessao::AcessoTotal, {0, permiteClick, 1});
        j.largada();
        QString legenda;
        int exibicoes = 0;
        Modal::instala([&](QDialog* d) {
            ++exibicoes;
            legenda = d->windowTitle();
            auto* t = qobject_cast<TFrmTempos*>(d);
            QVERIFY(t);
            QCOMPARE(t->grade()->model()->rowCount(), 1); // the start row
            QCOMPARE(t->grade()->model()->data(t->grade()->model()->index(0, 1)).toString(),
                     QStringLiteral("00:00:00.000"));
        });
        GradeCorrida* g = j.w->classificacaoGrade();
        const QPoint centro = j.linha(g, 1).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
        if (permiteClick) {
            QCOMPARE(j.c.conta("select count(*) from tempos where idpilotobateria=? and volta=1", {j.bia}), 1);
            QCOMPARE(exibicoes, 0);
        } else {
            QCOMPARE(j.c.conta("select count(*) from tempos where volta>0"), 0);
            QCOMPARE(exibicoes, 1);
            QCOMPARE(legenda, QStringLiteral("Tempos [Bia]"));
        }
    }

    void caractereNaGradeVaiParaOCampo()
    {
        Janela j;
        j.w->classificacaoGrade()->setFocus();
        QTest::keyClicks(j.w->classificacaoGrade(), "5");
        QCOMPARE(j.w->numeroEdit()->text(), QStringLiteral("5"));
        QVERIFY(j.w->numeroEdit()->hasFocus());
        QCOMPARE(j.w->numeroEdit()->cursorPosition(), 1);
        QTest::keyClicks(j.w->historicoGrade(), "9");
        QCOMPARE(j.w->numeroEdit()->text(), QStringLiteral("9"));
    }

    void nivelDasTeclas_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("F1, leitura e gravação") << int(Qt::Key_F1) << 1 << true;
        QTest::newRow("F2, somente leitura") << int(Qt::Key_F2) << 0 << true;
        QTest::newRow("F2, leitura e gravação") << int(Qt::Key_F2) << 1 << false;
        QTest::newRow("F3, leitura e gravação") << int(Qt::Key_F3) << 1 << true;
    }
    void nivelDasTeclas()
    {
        QFETCH(int, tecla);
        QFETCH(int, nivel);
        QFETCH(bool, recusa);
        Janela j(nivel);
        j.c.iniciaEmT0();
        QTest::keyClick(j.w->numeroEdit(), Qt::Key(tecla));
        if (recusa) {
            QCOMPARE(j.c.amb.mensagens.textos(), QStringList{"Você não tem acesso a este nível!"});
            QVERIFY(!j.w->lancarButton()->isEnabled());
        } else {
            QVERIFY(j.c.amb.mensagens.registros.isEmpty());
            QVERIFY(j.w->lancarButton()->isEnabled());
        }
        QCOMPARE(j.c.valor("select inicio from baterias").toDouble(), j.c.T0);
    }

    void menusSeguemAsOpcoes_data()
    {
        QTest::addColumn<QVariantList>("opcoes");
        QTest::addColumn<bool>("semPiloto");
        QTest::addColumn<bool>("manipulacao");
        QTest::newRow("nada permitido") << QVariantList{0, 0, 0} << false << false;
        QTest::newRow("tudo permitido") << QVariantList{1, 1, 1} << true << true;
    }
    void menusSeguemAsOpcoes()
    {
        QFETCH(QVariantList, opcoes);
        QFETCH(bool, semPiloto);
        QFETCH(bool, manipulacao);
        Janela j(Sessao::AcessoTotal, opcoes);
        QStringList ativos;
        for (QMenu* m : {j.w->classificacaoMenu(), j.w->historicoMenu()})
            for (QAction* a : m->actions())
                if (!a->isSeparator() && a->isEnabled())
                    ativos << a->text();
        QStringList esperado{"Exibir tempos de voltas", "Gráficos da corrida"};
        if (manipulacao)
            esperado << "Adicionar volta do piloto" << "Remover volta do piloto";
        if (semPiloto)
            esperado << "Adicionar volta (sem piloto)";
        if (manipulacao)
            esperado << "Alterar volta";
        if (semPiloto)
            esperado << "Adicionar volta (sem piloto)";
        if (manipulacao)
            esperado << "Remover volta";
        QCOMPARE(ativos, esperado);
    }

    void adicionarVoltaDoPilotoPeloMenu()
    {
        Janela j;
        j.c.iniciaEmT0();
        j.c.amb.mensagens.responde(Resposta::Sim);
        QAction* adicionar = j.w->classificacaoMenu()->actions().at(3);
        QCOMPARE(adicionar->text(), QStringLiteral("Adicionar volta do piloto"));
        adicionar->trigger(); // works with timing inactive too
        QCOMPARE(j.c.amb.mensagens.textos(), QStringList{"Confirma a adição de uma volta para o piloto \"Ana\"?"});
        QCOMPARE(j.c.conta("select count(*) from tempos where idpilotobateria=? and volta=1", {j.ana}), 1);
        QVERIFY(j.w->numeroEdit()->text().isEmpty());
    }

    void alterarVoltaPeloDuploClique()
    {
        Janela j;
        j.c.iniciaEmT0();
        QVERIFY(j.w->isVisible());
        j.w->cronometragem().LancarVolta("7", j.c.em(60000));
        Modal::instala([&](QDialog* d) {
            auto* a = qobject_cast<TFrmAlteraHistorico*>(d);
            QVERIFY(a);
            QCOMPARE(a->windowTitle(), QStringLiteral("Altera volta"));
            QCOMPARE(a->dataEdit()->textoCompleto(), QStringLiteral("10/03/2024 14:01:00"));
            QCOMPARE(a->numeroEdit()->text(), QStringLiteral("7"));
            QCOMPARE(a->pilotoEdit()->text(), QStringLiteral("Ana"));
            QCOMPARE(a->focusWidget(), a->dataEdit());
            // A number that is not in the heat is refused first.
            a->numeroEdit()->setText("99");
            QTest::mouseClick(a->confirmaButton(), Qt::LeftButton);
            QVERIFY(a->isVisible());
            QCOMPARE(a->focusWidget(), a->numeroEdit());
            a->numeroEdit()->setText("8");
            QTest::mouseClick(a->confirmaButton(), Qt::LeftButton);
            QVERIFY(!a->isVisible());
        });
        GradeCorrida* h = j.w->historicoGrade();
        const QPoint centro = j.linha(h, 0).center();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, centro);
        QCOMPARE(j.c.amb.mensagens.textos(), QStringList{"Número do piloto não econtrado!"});
        QCOMPARE(j.c.conta("select count(*) from tempos where idpilotobateria=? and volta=1", {j.bia}), 1);
        QCOMPARE(j.c.conta("select count(*) from tempos where idpilotobateria=? and volta=1", {j.ana}), 0);
    }

    void alterarVoltaPedeAcessoTotal()
    {
        Janela j(Sessao::LeituraEGravacao);
        j.c.iniciaEmT0();
        int exibicoes = 0;
        Modal::instala([&](QDialog*) { ++exibicoes; });
        j.w->AlterarVolta();
        QCOMPARE(j.c.amb.mensagens.textos(), QStringList{"Você não tem acesso a este nível!"});
        QCOMPARE(exibicoes, 0);
    }

    void iniciarCronometragem()
    {
        CorridaTeste c;
        auto* display = new TFrmDisplay;
        auto* display2 = new TFrmDisplay2;
        Janelas::registra(display);
        Janelas::registra(display2);
        c.amb.dm->config.DisplaySecundario = true; // but the offscreen platform has one monitor
        QList<QDialog*> exibidas;
        Modal::instala([&](QDialog* d) { exibidas << d; });
        IniciarCronometragem();
        QCOMPARE(c.amb.mensagens.textos(), QStringList{"Não existem pilotos cadastrados nesta bateria!"});
        c.inscreve("Ana", "7", 1);
        c.abreBateria();
        IniciarCronometragem();
        QCOMPARE(exibidas, QList<QDialog*>{display});
        QVERIFY(!display2->isVisible());
        c.amb.dm->TBaterias.close();
        IniciarCronometragem();
        QCOMPARE(c.amb.mensagens.textos().last(), QStringLiteral("Não existem baterias cadastradas!"));
        Janelas::destroiTodas();
    }

    void monitorDoDisplaySecundario()
    {
        // Three monitors side by side: 1 280, 1 024 and 1 920 pixels wide.
        const QList<QRect> monitores{{0, 0, 1280, 1024}, {1280, 0, 1024, 768}, {2304, 0, 1920, 1080}};
        QCOMPARE(TFrmDisplay2::GeometriaMonitor(monitores, 2), QRect(2304, 0, 1920, 1080));
        QCOMPARE(TFrmDisplay2::GeometriaMonitor(monitores, 1).left(), 1280);
        QCOMPARE(TFrmDisplay2::GeometriaMonitor(monitores, 5), monitores.at(2)); // a monitor that is gone
    }

    void displaySecundarioSegueABateria()
    {
        Janela j;
        auto* d2 = new TFrmDisplay2;
        Janelas::registra(d2);
        d2->Exibe();
        QVERIFY(d2->isVisible());
        QCOMPARE(d2->windowTitle(), QStringLiteral("Bateria - Final"));
        QCOMPARE(d2->painelMelhorVolta()->texto(), QStringLiteral("00:00:00:000"));
        QCOMPARE(d2->painelDecorrido()->texto(), QStringLiteral("00:00"));
        QVERIFY(d2->timer()->isActive());
        QCOMPARE(d2->grade()->model(), j.w->classificacaoGrade()->model());
        QVERIFY(d2->grade()->contextMenuPolicy() == Qt::NoContextMenu);
        j.largada();
        j.w->numeroEdit()->setText("8");
        j.w->LancarClick();
        // The timing window closes; the display goes on.
        j.w->reject();
        QVERIFY(!j.w->isVisible());
        QVERIFY(!j.w->relogioTimer()->isActive());
        d2->Tick();
        QVERIFY(d2->isVisible());
        QCOMPARE(d2->windowTitle(), QStringLiteral("Final"));
        QCOMPARE(d2->rotuloMelhorVolta()->text(), QStringLiteral("Melhor volta: Bia"));
        QCOMPARE(d2->painelVoltas()->texto(), QStringLiteral("01"));
        QTest::keyClick(d2, Qt::Key_Escape);
        QVERIFY(!d2->isVisible());
        QVERIFY(!d2->timer()->isActive());
    }

    // With the timing window modal, the display never hands its keys to the
    // operator's windows: Esc on it closes the display alone.
    void escNoDisplayFechaSoODisplay()
    {
        Janela j;
        j.w->hide();
        j.w->setWindowModality(Qt::ApplicationModal);
        j.w->show();
        j.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.w));
        auto* d2 = new TFrmDisplay2;
        Janelas::registra(d2);
        d2->Exibe();
        QVERIFY(QTest::qWaitForWindowExposed(d2));
        d2->Tick();
        QTest::keyClick(d2->windowHandle(), Qt::Key_F1); // would start the heat in the timing window
        QTest::keyClick(d2->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!d2->isVisible());
        QVERIFY(j.w->isVisible());
        QVERIFY(!j.w->lancarButton()->isEnabled());
        j.w->setWindowModality(Qt::NonModal);
    }

    // A reload while the operator sits on an older passing keeps the
    // selection, the scroll position and the focus in the grid; on the newest
    // row the grid follows the top and the focus returns to the number field.
    void recargaMantemOQueOOperadorOlha()
    {
        Janela j;
        j.largada();
        for (int i = 0; i < 40; ++i) {
            j.w->numeroEdit()->setText(i % 2 ? "7" : "8");
            j.w->LancarClick();
        }
        GradeCorrida* h = j.w->historicoGrade();
        Historico& hist = j.w->cronometragem().historico();
        h->setFocus();
        QTest::keyClick(h, Qt::Key_PageDown);
        QTest::keyClick(h, Qt::Key_Down);
        const int linha = h->currentIndex().row();
        QVERIFY(linha > 1);
        const qint64 escolhida = hist.chave(linha).id;
        const int rolagem = h->verticalScrollBar()->value();
        QVERIFY(rolagem > 0);
        // A correction from another workstation (the oldest passing goes):
        // everything is read again.
        j.c.db.executa("delete from tempos where id=?", {hist.chave(hist.quantidade() - 1).id});
        j.w->Carregar();
        QCOMPARE(hist.chave(hist.linhaAtual()).id, escolhida);
        QCOMPARE(h->currentIndex().row(), hist.linhaAtual());
        QCOMPARE(h->verticalScrollBar()->value(), rolagem);
        QVERIFY(h->hasFocus());
        // Keys still move the selection from there.
        QTest::keyClick(h, Qt::Key_Down);
        QCOMPARE(hist.linhaAtual(), linha + 1);

        QTest::keyClick(h, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(hist.linhaAtual(), 0);
        j.c.db.executa("delete from tempos where id=?", {hist.chave(hist.quantidade() - 1).id});
        j.w->Carregar();
        QCOMPARE(h->verticalScrollBar()->value(), 0);
        QVERIFY(j.w->numeroEdit()->hasFocus());
    }
};

QTEST_MAIN(TestTimingJanelas)
#include "tst_timing_janelas.moc"
