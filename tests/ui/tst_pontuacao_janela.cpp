// The points table window of a heat and its row editor, driven through their
// keys, buttons and menus: opened from the heats window for the selected
// heat, the next position proposed by Novo, the access levels of each action,
// the delete confirmation, the standard tables (asked only over existing
// rows), the checks of "Confirma" and cancelling an edit.

#include "core/common/Globais.h"
#include "ui/BateriasJanelasTeste.h"
#include "ui/common/Grade.h"
#include "ui/registrations/TFrmBaterias.h"
#include "ui/scoring/JanelasPontuacao.h"
#include "ui/scoring/TFrmCadPontuacao.h"
#include "ui/scoring/TFrmPontuacao.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using Mensagens::Resposta;
using Mensagens::Tipo;
namespace bt = BateriasTeste;

namespace {
const QString kAcesso = QStringLiteral("Você não tem acesso a este nível!");
const QString kExclusao = QStringLiteral("Confirma a exclusão da pontuação selecionada?");
const QString kAdocao = QStringLiteral(
    "Ao adotar este padrão a pontuação existente será excluída! Confirma a adoção da pontuação selecionada?");
const QString kDuplicada = QStringLiteral("Já existe uma pontação cadastrada para esta posição!");

// "posição:pontos" of the rows of a dataset, in its order.
QStringList linhas(const Dataset& ds)
{
    QStringList r;
    for (int i = 0; i < ds.rowCount(); ++i)
        r << ds.valor(i, "posicao").toString() + ":" + ds.valor(i, "pontos").toString();
    return r;
}

QStringList textos(const QList<QAction*>& acoes)
{
    QStringList r;
    for (QAction* a : acoes)
        r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

QAction* acao(QMenu* menu, const QString& texto)
{
    for (QAction* a : menu->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}
} // namespace

class TestJanelaPontuacao : public QObject {
    Q_OBJECT
    std::unique_ptr<bt::AmbienteJanelas> m_amb;
    TFrmPontuacao* m_janela = nullptr;
    qint64 m_evento = 0, m_final = 0, m_vazia = 0;

    Dataset& pontuacao() { return m_amb->dm().TPontuacaoBateria; }
    void linha(qint64 bateria, int posicao, int pontos)
    {
        bt::insere(m_amb->db(), "insert into pontuacaobateria (idbateria, posicao, pontos) values (?, ?, ?)",
                   {bateria, posicao, pontos});
    }
    QStringList tabelaDa(qint64 bateria)
    {
        QStringList r;
        QSqlQuery q = m_amb->db().executa(
            "select posicao, pontos from pontuacaobateria where idbateria=? order by posicao", {bateria});
        while (q.next())
            r << q.value(0).toString() + ":" + q.value(1).toString();
        return r;
    }
    // The heat becomes the selected one, as in the heats window, and the
    // points window is shown for it.
    void abre(qint64 bateria)
    {
        Dataset& baterias = m_amb->dm().TBaterias;
        baterias.setSqlEAbre("select * from baterias where idevento=? order by inicioprogramado", {m_evento});
        QVERIFY(baterias.locate("id", bateria));
        m_janela->hide();
        m_janela->show();
        QCOMPARE(m_janela->bateria(), bateria);
    }
    void tecla(int k) { QTest::keyClick(m_janela->grade(), Qt::Key(k)); }
    // What the user does in the row editor.
    void noEditor(std::function<void(TFrmCadPontuacao*)> f)
    {
        m_amb->acoes.insert("TFrmCadPontuacao", [f](QDialog* d) { f(static_cast<TFrmCadPontuacao*>(d)); });
    }
    void nivel(int n) { Sessao::AtualizaUsuario(QStringLiteral("operador"), n); }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<bt::AmbienteJanelas>();
        for (const char* classe : {"TFrmPontuacao", "TFrmCadPontuacao"})
            Janelas::registra(CriaJanelaPontuacao(QString::fromLatin1(classe)));
        QVERIFY(!CriaJanelaPontuacao("TFrmBaterias"));
        Database& db = m_amb->db();
        m_evento = bt::evento(db, "Copa de Verão");
        m_final = bt::bateria(db, m_evento, "Final", QDateTime(QDate(2006, 12, 25), QTime(16, 0)));
        m_vazia = bt::bateria(db, m_evento, "Tomada", QDateTime(QDate(2006, 12, 25), QTime(9, 0)));
        linha(m_final, 2, 8);
        linha(m_final, 1, 10);
        linha(m_final, 3, 6);
        m_janela = Janelas::obtem<TFrmPontuacao>();
        QVERIFY(m_janela);
    }
    void cleanup()
    {
        if (m_janela)
            m_janela->hide();
        m_janela = nullptr;
        m_amb.reset();
    }

    // F4 of the heats window shows the table of the heat selected there.
    void abreDaJanelaDeBaterias()
    {
        auto* baterias = Janelas::obtem<TFrmBaterias>();
        baterias->show();
        QCOMPARE(m_amb->dm().TBaterias.asInt("id"), m_vazia); // the earlier start comes first
        QStringList vistas;
        m_amb->acoes.insert("TFrmPontuacao", [&](QDialog* d) {
            auto* j = static_cast<TFrmPontuacao*>(d);
            vistas << QString::number(j->bateria()) + "=" + linhas(pontuacao()).join(',');
            QTest::keyClick(j->grade(), Qt::Key_Escape);
            QVERIFY(!j->isVisible());
        });
        QTest::keyClick(baterias, Qt::Key_F4);
        QVERIFY(m_amb->dm().TBaterias.locate("id", m_final));
        QTest::keyClick(baterias, Qt::Key_F4);
        QCOMPARE(vistas, QStringList({QString::number(m_vazia) + "=", QString::number(m_final) + "=1:10,2:8,3:6"}));
        QCOMPARE(m_amb->abertas, QStringList({"TFrmPontuacao", "TFrmPontuacao"}));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        baterias->hide();
    }

    void aparencia()
    {
        abre(m_final);
        QCOMPARE(m_janela->windowTitle(), QStringLiteral("Pontuação"));
        QCOMPARE(m_janela->minimumSize(), m_janela->maximumSize());

        QStringList barra;
        for (QAction* a : m_janela->barraFerramentas()->actions())
            barra << (m_janela->barraFerramentas()->widgetForAction(a) == m_janela->padraoButton()
                          ? m_janela->padraoButton()->text()
                          : a->text());
        QCOMPARE(barra, QStringList({"      Novo [F1]      ", "Alterar [F2]", "Excluir [F3]", "Padrão", "Sair [ESC]"}));
        QCOMPARE(m_janela->padraoButton()->menu(), m_janela->menuPadrao());
        QCOMPARE(textos(m_janela->menuPadrao()->actions()),
                 QStringList({"Fórmula 1", "Mundial de Moto GP", "Mundial de Motocross", "Stock Car"}));
        QCOMPARE(textos(m_janela->barraMenus()->actions()), QStringList{"Cadastro"});
        QCOMPARE(textos(m_janela->menuCadastro()->actions()),
                 QStringList({"Novo", "Alterar", "Excluir", "-", "Sair"}));
        QCOMPARE(textos(m_janela->grade()->actions()), QStringList({"Novo", "Alterar", "Excluir"}));

        Grade* g = m_janela->grade();
        QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Posição"));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Pontuação"));
        // 45 wide, or wider when the bold title needs it (a title is never cut).
        QCOMPARE(g->columnWidth(0), qMax(45, g->horizontalHeader()->sectionSizeHint(0)));
        QCOMPARE(g->horizontalHeader()->defaultAlignment(), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(g->model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignRight));
        QCOMPARE(g->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(g->model()->index(2, 1).data().toString(), QStringLiteral("6"));
        QCOMPARE(g->palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 255));
        QCOMPARE(g->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
        QCOMPARE(linhas(pontuacao()), QStringList({"1:10", "2:8", "3:6"}));

        tecla(Qt::Key_Escape);
        QVERIFY(!m_janela->isVisible());
    }

    // F1 on a heat with three rows proposes position 4, with the focus on
    // "Posição:"; Enter walks to "Pontuação:" and on to "Confirma".
    void novoPropoeAProximaPosicao()
    {
        abre(m_final);
        QString proposta, focoInicial, focoAposEnter, focoAposSegundoEnter, focoAposSubir;
        noEditor([&](TFrmCadPontuacao* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Pontuação por bateria"));
            QCOMPARE(d->faixa()->text(), QStringLiteral("Pontuação por bateria..."));
            proposta = d->posicaoEdit()->text();
            focoInicial = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            QTest::keyClick(d->posicaoEdit(), Qt::Key_Return);
            focoAposEnter = d->focusWidget()->objectName();
            QTest::keyClick(d->pontosEdit(), Qt::Key_Up);
            focoAposSubir = d->focusWidget()->objectName();
            QTest::keyClick(d->posicaoEdit(), Qt::Key_Down);
            QTest::keyClicks(d->pontosEdit(), "5");
            QTest::keyClick(d->pontosEdit(), Qt::Key_Return);
            QCOMPARE(d->focusWidget(), d->botaoConfirma());
            QTest::keyClick(d->botaoConfirma(), Qt::Key_Return);
            QVERIFY(!d->isVisible());
        });
        tecla(Qt::Key_F1);
        QCOMPARE(m_amb->abertas, QStringList{"TFrmCadPontuacao"});
        QCOMPARE(proposta, QStringLiteral("4"));
        QCOMPARE(focoInicial, QStringLiteral("posicaoEdit"));
        QCOMPARE(focoAposEnter, QStringLiteral("pontosEdit"));
        QCOMPARE(focoAposSubir, QStringLiteral("posicaoEdit"));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:8", "3:6", "4:5"}));
        QCOMPARE(linhas(pontuacao()), QStringList({"1:10", "2:8", "3:6", "4:5"}));
        QCOMPARE(pontuacao().asString("posicao"), QStringLiteral("4"));

        // On a heat without rows the first position is 1; a new row typed at
        // the top of the table takes its place in position order.
        abre(m_vazia);
        noEditor([&](TFrmCadPontuacao* d) {
            proposta = d->posicaoEdit()->text();
            QTest::keyClicks(d->pontosEdit(), "20");
            d->botaoConfirma()->click();
        });
        tecla(Qt::Key_F1);
        QCOMPARE(proposta, QStringLiteral("1"));
        QCOMPARE(tabelaDa(m_vazia), QStringList{"1:20"});
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:8", "3:6", "4:5"}));
    }

    void confirmaRecusa_data()
    {
        QTest::addColumn<QString>("posicao");
        QTest::addColumn<QString>("pontos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("no position") << "" << "5" << "Informe a posição!" << "posicaoEdit";
        QTest::newRow("no points") << "4" << "" << "Informe a pontuação!" << "pontosEdit";
        QTest::newRow("taken position") << "2" << "5" << kDuplicada << "posicaoEdit";
    }
    // A refused "Confirma" keeps the window open with what was typed and the
    // focus on the field concerned; cancelling then saves nothing.
    void confirmaRecusa()
    {
        QFETCH(QString, posicao);
        QFETCH(QString, pontos);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        abre(m_final);
        bool aberta = false;
        QString focado, digitado;
        noEditor([&](TFrmCadPontuacao* d) {
            d->posicaoEdit()->selectAll();
            QTest::keyClick(d->posicaoEdit(), Qt::Key_Delete);
            QTest::keyClicks(d->posicaoEdit(), posicao);
            QTest::keyClicks(d->pontosEdit(), pontos);
            d->botaoConfirma()->click();
            aberta = d->isVisible();
            focado = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            digitado = d->posicaoEdit()->text() + "/" + d->pontosEdit()->text();
        });
        tecla(Qt::Key_F1);
        QCOMPARE(m_amb->mensagens().textos(), QStringList{mensagem});
        QCOMPARE(m_amb->mensagens().registros.first().tipo, Tipo::Informacao);
        QVERIFY(aberta);
        QCOMPARE(focado, foco);
        QCOMPARE(digitado, posicao + "/" + pontos);
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:8", "3:6"}));
        QCOMPARE(pontuacao().estado(), Dataset::Estado::Navegando);
        QCOMPARE(linhas(pontuacao()), QStringList({"1:10", "2:8", "3:6"}));
    }

    // Saving an edited row with its own position unchanged is accepted; the
    // table is shown again in position order after a position changes.
    void alterarMantendoOuMudandoAPosicao()
    {
        abre(m_final);
        QVERIFY(pontuacao().locate("posicao", 2));
        QString mostrado;
        noEditor([&](TFrmCadPontuacao* d) {
            mostrado = d->posicaoEdit()->text() + ":" + d->pontosEdit()->text();
            d->pontosEdit()->selectAll();
            QTest::keyClicks(d->pontosEdit(), "9");
            d->botaoConfirma()->click();
        });
        // A double click on the row: Qt's test double click sends only the
        // double-click event, so a click comes first.
        QVERIFY(QTest::qWaitForWindowExposed(m_janela));
        const QPoint ponto = m_janela->grade()->visualRect(m_janela->grade()->model()->index(1, 0)).center();
        QTest::mouseClick(m_janela->grade()->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(m_janela->grade()->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(mostrado, QStringLiteral("2:8"));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:9", "3:6"}));

        noEditor([&](TFrmCadPontuacao* d) {
            d->posicaoEdit()->selectAll();
            QTest::keyClicks(d->posicaoEdit(), "7");
            d->botaoConfirma()->click();
        });
        tecla(Qt::Key_F2);
        QCOMPARE(linhas(pontuacao()), QStringList({"1:10", "3:6", "7:9"}));
        QCOMPARE(pontuacao().asString("posicao"), QStringLiteral("7"));
    }

    void cancelarDeixaALinhaComoEstava_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Cancela") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelarDeixaALinhaComoEstava()
    {
        QFETCH(int, modo);
        abre(m_final);
        QVERIFY(pontuacao().locate("posicao", 2));
        Cancelou = true;
        noEditor([&](TFrmCadPontuacao* d) {
            d->posicaoEdit()->selectAll();
            QTest::keyClicks(d->posicaoEdit(), "7");
            d->pontosEdit()->selectAll();
            QTest::keyClicks(d->pontosEdit(), "99");
            if (modo == 0)
                QTest::keyClick(d->pontosEdit(), Qt::Key_Escape);
            else if (modo == 1)
                d->botaoCancela()->click();
            else
                d->close();
            QVERIFY(!d->isVisible());
        });
        tecla(Qt::Key_F2);
        QCOMPARE(m_amb->abertas, QStringList{"TFrmCadPontuacao"});
        QVERIFY(Cancelou);
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:8", "3:6"}));
        QCOMPARE(pontuacao().estado(), Dataset::Estado::Navegando);
        QCOMPARE(linhas(pontuacao()), QStringList({"1:10", "2:8", "3:6"}));
        QCOMPARE(pontuacao().asString("pontos"), QStringLiteral("8"));
    }

    void niveis_data()
    {
        QTest::addColumn<int>("nivelUsuario");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("permitido");
        const QStringList comandos{"F1", "Novo do menu da grade", "F2", "Alterar do menu", "Excluir", "Padrão"};
        for (int n : {0, 1, 2})
            for (const QString& c : comandos)
                QTest::newRow(qPrintable(QStringLiteral("%1 level %2").arg(c).arg(n)))
                    << n << c << (n == 2 || c == "Excluir" || c == "Padrão");
    }
    // Novo and Alterar need "Acesso total"; Excluir and Padrão need no level.
    void niveis()
    {
        QFETCH(int, nivelUsuario);
        QFETCH(QString, comando);
        QFETCH(bool, permitido);
        abre(m_final);
        nivel(nivelUsuario);
        m_amb->mensagens().padrao = Resposta::Nao; // confirmations answered No
        if (comando == "F1")
            tecla(Qt::Key_F1);
        else if (comando == "Novo do menu da grade")
            m_janela->grade()->actions().at(0)->trigger();
        else if (comando == "F2")
            tecla(Qt::Key_F2);
        else if (comando == "Alterar do menu")
            acao(m_janela->menuCadastro(), "Alterar")->trigger();
        else if (comando == "Excluir")
            acao(m_janela->menuCadastro(), "Excluir")->trigger();
        else
            m_janela->menuPadrao()->actions().at(0)->trigger();

        const QStringList mostradas = m_amb->mensagens().textos();
        if (!permitido) {
            QCOMPARE(mostradas, QStringList{kAcesso});
            QCOMPARE(m_amb->mensagens().registros.first().tipo, Tipo::Informacao);
            QVERIFY(m_amb->abertas.isEmpty());
        } else if (comando == "Excluir") {
            QCOMPARE(mostradas, QStringList{kExclusao});
        } else if (comando == "Padrão") {
            QCOMPARE(mostradas, QStringList{kAdocao});
        } else {
            QVERIFY(mostradas.isEmpty());
            QCOMPARE(m_amb->abertas, QStringList{"TFrmCadPontuacao"});
        }
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:8", "3:6"}));
        QCOMPARE(pontuacao().estado(), Dataset::Estado::Navegando);
    }

    void excluirPedeConfirmacao_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void excluirPedeConfirmacao()
    {
        QFETCH(bool, sim);
        abre(m_final);
        QVERIFY(pontuacao().locate("posicao", 2));
        m_amb->mensagens().responde(sim ? Resposta::Sim : Resposta::Nao);
        QToolButton* excluir = nullptr;
        for (QAction* a : m_janela->barraFerramentas()->actions())
            if (a->text() == "Excluir [F3]")
                excluir = qobject_cast<QToolButton*>(m_janela->barraFerramentas()->widgetForAction(a));
        QVERIFY(excluir);
        excluir->click();
        QCOMPARE(m_amb->mensagens().textos(), QStringList{kExclusao});
        QCOMPARE(m_amb->mensagens().registros.first().tipo, Tipo::Confirmacao);
        QCOMPARE(m_amb->mensagens().registros.first().botoes, Mensagens::Botoes::SimNao);
        const QStringList esperada = sim ? QStringList({"1:10", "3:6"}) : QStringList({"1:10", "2:8", "3:6"});
        QCOMPARE(tabelaDa(m_final), esperada);
        QCOMPARE(linhas(pontuacao()), esperada);
    }

    // F3 and "Cadastro" > "Novo" do nothing; Excluir on an empty table asks nothing.
    void comandosSemAcao()
    {
        abre(m_final);
        tecla(Qt::Key_F3);
        acao(m_janela->menuCadastro(), "Novo")->trigger();
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QVERIFY(m_amb->abertas.isEmpty());
        QCOMPARE(tabelaDa(m_final), QStringList({"1:10", "2:8", "3:6"}));
        QVERIFY(m_janela->isVisible());

        abre(m_vazia);
        acao(m_janela->menuCadastro(), "Excluir")->trigger();
        tecla(Qt::Key_F2);
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QVERIFY(m_amb->abertas.isEmpty());
    }

    void padraoPerguntaSoQuandoHaLinhas_data()
    {
        QTest::addColumn<bool>("comLinhas");
        QTest::addColumn<bool>("sim");
        QTest::newRow("rows, yes") << true << true;
        QTest::newRow("rows, no") << true << false;
        QTest::newRow("no rows") << false << false;
    }
    void padraoPerguntaSoQuandoHaLinhas()
    {
        QFETCH(bool, comLinhas);
        QFETCH(bool, sim);
        const qint64 bateria = comLinhas ? m_final : m_vazia;
        abre(bateria);
        m_amb->mensagens().padrao = sim ? Resposta::Sim : Resposta::Nao;
        acao(m_janela->menuPadrao(), "Stock Car")->trigger();

        QCOMPARE(m_amb->mensagens().textos(), comLinhas ? QStringList{kAdocao} : QStringList{});
        const QStringList stockCar{"1:25", "2:20", "3:16", "4:14", "5:12", "6:10", "7:9", "8:8",
                                   "9:7",  "10:6", "11:5", "12:4", "13:3", "14:2", "15:1"};
        const QStringList esperada = (comLinhas && !sim) ? QStringList({"1:10", "2:8", "3:6"}) : stockCar;
        QCOMPARE(tabelaDa(bateria), esperada);
        QCOMPARE(linhas(pontuacao()), esperada);
        QCOMPARE(tabelaDa(comLinhas ? m_vazia : m_final),
                 comLinhas ? QStringList{} : QStringList({"1:10", "2:8", "3:6"}));
    }

    // No grid title is cut ("Posição" here, "Tempo de duração" in the heats window).
    void titulosCabemNasColunas()
    {
        abre(m_final);
        for (QWidget* janela : {static_cast<QWidget*>(m_janela), static_cast<QWidget*>(Janelas::obtem<TFrmBaterias>())}) {
            const QList<Grade*> grades = janela->findChildren<Grade*>();
            QVERIFY(!grades.isEmpty());
            for (Grade* g : grades)
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->sectionSizeHint(c),
                             qPrintable(g->model()->headerData(c, Qt::Horizontal).toString()));
        }
    }
};

QTEST_MAIN(TestJanelaPontuacao)
#include "tst_pontuacao_janela.moc"
