// The heats window and the heat editor, driven through their keys and
// handlers: the event box and the two grids that follow it, the sort kept
// across showings, the checks of "Confirma", the minimum lap, the
// championship box, the cascade delete and the refusals below "Acesso total".

#include "core/common/Globais.h"
#include "ui/BateriasJanelasTeste.h"
#include "ui/common/CampoMascara.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/Grade.h"
#include "ui/registrations/TFrmBaterias.h"
#include "ui/registrations/TFrmCadBaterias.h"
#include "ui/registrations/TFrmCadCampeonato.h"
#include "ui/timing/JanelasCronometragem.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using Mensagens::Resposta;
using Mensagens::Tipo;
namespace bt = BateriasTeste;

namespace {
const QString kAcesso = QStringLiteral("Você não tem acesso a este nível!");
const QString kAviso =
    QStringLiteral("ATENÇÃO: a exclusão desta bateria irá excluir também todos os tempos dos "
                   "participantes relacionados!");
const QString kConfirma = QStringLiteral("Confirma a exclusão da bateria selecionada?");

QStringList coluna(const Dataset& ds, const QString& campo)
{
    QStringList r;
    for (int i = 0; i < ds.rowCount(); ++i)
        r << ds.valor(i, campo).toString();
    return r;
}

template <class T> T* filho(QWidget* w, const char* nome)
{
    return w->findChild<T*>(QString::fromLatin1(nome));
}

QDateTime em(int dia, int mes, int ano, int h, int m)
{
    return QDateTime(QDate(ano, mes, dia), QTime(h, m));
}
} // namespace

class TestJanelaBaterias : public QObject {
    Q_OBJECT
    std::unique_ptr<bt::AmbienteJanelas> m_amb;
    TFrmBaterias* m_janela = nullptr;
    qint64 m_copaB = 0, m_final = 0, m_bateria1 = 0, m_tomada = 0, m_campeonato = 0;
    qint64 m_ana = 0, m_beto = 0, m_kart = 0, m_inscAna = 0;

    Dataset& baterias() { return m_amb->dm().TBaterias; }
    Dataset& inscritos() { return m_amb->dm().QPilotosBateria; }
    void selecionaBateria(const QString& descricao)
    {
        auto* grade = filho<Grade>(m_janela, "bateriasGrade");
        const int linha = int(coluna(baterias(), "descricao").indexOf(descricao));
        QVERIFY(linha >= 0);
        grade->setCurrentIndex(grade->model()->index(linha, 1));
        QCOMPARE(baterias().asString("descricao"), descricao);
    }
    void tecla(int k) { QTest::keyClick(filho<Grade>(m_janela, "bateriasGrade"), Qt::Key(k)); }
    // What the user does in the heat editor.
    void noEditor(std::function<void(TFrmCadBaterias*)> f)
    {
        m_amb->acoes.insert("TFrmCadBaterias", [f](QDialog* d) { f(static_cast<TFrmCadBaterias*>(d)); });
    }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<bt::AmbienteJanelas>();
        Database& db = m_amb->db();
        const qint64 copaA = bt::evento(db, "Copa A", QDate(2006, 12, 25));
        m_copaB = bt::evento(db, "Copa B", QDate(2007, 1, 10));
        bt::evento(db, "Copa C", QDate(2006, 1, 1));
        m_campeonato = bt::campeonato(db, "Estadual");
        m_bateria1 = bt::bateria(db, m_copaB, "Bateria 1", em(10, 1, 2007, 14, 30), 10, 2, 0);
        m_final = bt::bateria(db, m_copaB, "Final", em(10, 1, 2007, 10, 0), 20, 0, 90000);
        db.executa("update baterias set idcampeonato=? where id=?", {m_campeonato, m_final});
        m_tomada = bt::bateria(db, copaA, "Tomada", em(25, 12, 2006, 9, 0));
        m_ana = bt::piloto(db, "Ana");
        m_beto = bt::piloto(db, "Beto");
        m_kart = bt::veiculo(db, bt::marca(db, "Birel"), "AM29");
        m_inscAna = bt::inscricao(db, m_bateria1, m_ana, m_kart, "7", 1);
        bt::inscricao(db, m_bateria1, m_beto, m_kart, "12", 2);
        bt::inscricao(db, m_final, m_beto, m_kart, "12", 1);
        bt::passagem(db, m_inscAna, 0);
        bt::passagem(db, m_inscAna, 1);
        bt::passagem(db, QVariant(), 0); // a passing without a number belongs to no heat

        m_janela = Janelas::obtem<TFrmBaterias>();
        QVERIFY(m_janela);
        m_janela->show();
    }
    void cleanup()
    {
        if (m_janela)
            m_janela->hide();
        m_janela = nullptr;
        m_amb.reset();
    }

    void abreNoEventoMaisRecenteEAsGradesSeguem()
    {
        QCOMPARE(m_janela->windowTitle(), QStringLiteral("Baterias [Copa B]"));
        auto* eventos = filho<ComboLookup>(m_janela, "eventoCombo");
        QCOMPARE(eventos->currentText(), QStringLiteral("Copa B"));
        QCOMPARE(coluna(baterias(), "descricao"), QStringList({"Final", "Bateria 1"}));
        QCOMPARE(coluna(inscritos(), "piloto"), QStringList({"Beto"}));

        selecionaBateria("Bateria 1");
        QCOMPARE(coluna(inscritos(), "piloto"), QStringList({"Ana", "Beto"}));
        auto* grade = filho<Grade>(m_janela, "inscritosGrade");
        QCOMPARE(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ordem"));
        QCOMPARE(grade->model()->index(0, 1).data().toString(), QStringLiteral("Ana"));
        QCOMPARE(filho<Grade>(m_janela, "bateriasGrade")->model()->index(1, 0).data().toString(),
                 QStringLiteral("10/01/2007 14:30"));

        // An event without heats empties both grids; another one shows its own.
        eventos->setCurrentIndex(eventos->findText("Copa C"));
        QCOMPARE(m_janela->windowTitle(), QStringLiteral("Baterias [Copa C]"));
        QVERIFY(baterias().isEmpty());
        QVERIFY(inscritos().isEmpty());
        eventos->setCurrentIndex(eventos->findText("Copa A"));
        QCOMPARE(coluna(baterias(), "descricao"), QStringList({"Tomada"}));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
    }

    // The tool bar, the menus and the keys share one action per command: a
    // disabled command's button, menu entry and key are off together.
    void comandosCompartilhados()
    {
        auto* menus = m_janela->findChild<QMenuBar*>();
        QVERIFY(menus);
        QStringList titulos;
        for (QAction* a : menus->actions())
            titulos << a->text();
        QCOMPARE(titulos, QStringList({"Cadastro", "Pontuação", "Relatórios"}));
        auto* barra = m_janela->findChild<QToolBar*>();
        QToolButton* novoBotao = nullptr;
        QToolButton* pontuacaoBotao = nullptr;
        for (QAction* a : barra->actions()) {
            if (a->text() == "Novo [F1]")
                novoBotao = qobject_cast<QToolButton*>(barra->widgetForAction(a));
            else if (a->text() == "Pontuação [F4]")
                pontuacaoBotao = qobject_cast<QToolButton*>(barra->widgetForAction(a));
        }
        QVERIFY(novoBotao && pontuacaoBotao);
        QCOMPARE(pontuacaoBotao->defaultAction(), menus->actions().at(1));
        QAction* novo = novoBotao->defaultAction();
        QCOMPARE(menus->actions().at(0)->menu()->actions().at(0)->menu()->actions().at(0), novo);

        novo->setEnabled(false);
        QVERIFY(!novoBotao->isEnabled());
        QVERIFY(!novoBotao->icon().isNull()); // the picture stays with the button
        QCOMPARE(novoBotao->text(), QStringLiteral("Novo [F1]"));
        tecla(Qt::Key_F1);
        QVERIFY(m_amb->abertas.isEmpty());
        novo->setEnabled(true);
        tecla(Qt::Key_F1);
        QCOMPARE(m_amb->abertas, QStringList{"TFrmCadBaterias"});
    }

    void menuRelatoriosGeraOsRelatorios()
    {
        QAction* resultado = nullptr;
        QAction* ordem = nullptr;
        const auto acoes = m_janela->findChildren<QAction*>();
        for (QAction* a : acoes) {
            if (a->text() == QLatin1String("Resultado final"))
                resultado = a;
            else if (a->text() == QLatin1String("Ordem de largada"))
                ordem = a;
        }
        QVERIFY(resultado && ordem && resultado->isEnabled());
        auto* eventos = filho<ComboLookup>(m_janela, "eventoCombo");
        eventos->setCurrentIndex(eventos->findText("Copa C"));
        resultado->trigger();
        QCOMPARE(m_amb->mensagens().textos(),
                 QStringList({"Não existem baterias cadastradas para o evento selecionado!"}));
        // With a heat that has inscriptions the report reaches its preview.
        eventos->setCurrentIndex(eventos->findText("Copa B"));
        selecionaBateria("Bateria 1");
        ordem->trigger();
        QCOMPARE(m_amb->mensagens().registros.size(), 1);
        QCOMPARE(m_amb->abertas.size(), 1);
    }

    void semEventosAvisaAoAbrirEAoIncluir()
    {
        m_janela->hide();
        m_amb->db().executa("delete from eventos");
        m_janela->show();
        QCOMPARE(m_amb->mensagens().textos(), QStringList({"Não existem eventos cadastrados!"}));
        QVERIFY(baterias().isEmpty());
        tecla(Qt::Key_F1);
        tecla(Qt::Key_F5);
        tecla(Qt::Key_F6);
        QCOMPARE(m_amb->mensagens().textos(),
                 QStringList({"Não existem eventos cadastrados!", "Não existem eventos cadastrados!",
                              "Não existem baterias cadastradas!", "Não existem baterias cadastradas!"}));
        QVERIFY(m_amb->abertas.isEmpty());
    }

    void ordemDoTituloFicaEntreExibicoes()
    {
        auto* cabecalho = filho<Grade>(m_janela, "bateriasGrade")->horizontalHeader();
        Q_EMIT cabecalho->sectionClicked(1);
        QCOMPARE(m_janela->ordem(), QStringLiteral("descricao"));
        QCOMPARE(coluna(baterias(), "descricao"), QStringList({"Bateria 1", "Final"}));
        m_janela->hide();
        m_janela->show();
        QCOMPARE(coluna(baterias(), "descricao"), QStringList({"Bateria 1", "Final"}));
        Q_EMIT cabecalho->sectionClicked(3);
        QCOMPARE(coluna(baterias(), "descricao"), QStringList({"Final", "Bateria 1"}));
    }

    void acessoNegado_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("acao");
        for (int nivel : {0, 1}) {
            for (const char* acao : {"F1", "F2", "F3", "F5", "AlterarInscricao", "ExcluirInscricao"})
                QTest::addRow("level %d %s", nivel, acao) << nivel << QString::fromLatin1(acao);
        }
    }
    void acessoNegado()
    {
        QFETCH(int, nivel);
        QFETCH(QString, acao);
        Sessao::AtualizaUsuario("leitor", nivel);
        selecionaBateria("Bateria 1");
        const QHash<QString, int> teclas{
            {"F1", Qt::Key_F1}, {"F2", Qt::Key_F2}, {"F3", Qt::Key_F3}, {"F5", Qt::Key_F5}};
        if (teclas.contains(acao))
            tecla(teclas.value(acao));
        else
            QVERIFY(QMetaObject::invokeMethod(m_janela, acao.toLatin1().constData()));
        QCOMPARE(m_amb->mensagens().textos(), QStringList({kAcesso}));
        QVERIFY(m_amb->abertas.isEmpty());
        QCOMPARE(baterias().estado(), Dataset::Estado::Navegando);
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from baterias"), 3);
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from pilotosbateria"), 3);
    }

    void novaBateriaComVoltaMinima()
    {
        const QString descricao = "Bateria d'Ouro \"2\" \\ '; drop table baterias; --";
        bool gradeVaziaDurante = false;
        noEditor([&](TFrmCadBaterias* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Cadastro de baterias"));
            gradeVaziaDurante = inscritos().isEmpty();
            QCOMPARE(filho<CampoMascara>(d, "voltaMinimaEdit")->displayText(), QStringLiteral("  :  "));
            QCOMPARE(filho<CampoMascara>(d, "inicioEdit")->displayText(), QStringLiteral("  /  /       :  "));
            QCOMPARE(d->focusWidget(), filho<QWidget>(d, "descricaoEdit"));
            QTest::keyClicks(filho<QLineEdit>(d, "descricaoEdit"), descricao);
            QTest::keyClicks(filho<CampoMascara>(d, "inicioEdit"), "251220061430");
            QTest::keyClicks(filho<QLineEdit>(d, "duracaoTempoEdit"), "0");
            QTest::keyClicks(filho<QLineEdit>(d, "duracaoVoltasEdit"), "5");
            QTest::keyClicks(filho<QLineEdit>(d, "tamanhoPistaEdit"), "1200,5");
            QTest::keyClicks(filho<CampoMascara>(d, "voltaMinimaEdit"), "0130");
            d->botaoConfirma()->click();
            QVERIFY(!d->isVisible());
        });
        Cancelou = true;
        tecla(Qt::Key_F1);
        QCOMPARE(m_amb->abertas, QStringList({"TFrmCadBaterias"}));
        QVERIFY(gradeVaziaDurante);
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QVERIFY(Cancelou); // saving a heat leaves the flag alone

        QSqlQuery q =
            m_amb->db().executa("select idevento, inicioprogramado, duracaotempo, duracaovoltas, "
                                "tamanhopista, tempominimo, idcampeonato from baterias where descricao=?",
                                {descricao});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), m_copaB);
        QCOMPARE(DeDataHora(q.value(1).toDouble()), em(25, 12, 2006, 14, 30));
        QCOMPARE(q.value(2).toDouble(), 0.0);
        QCOMPARE(q.value(3).toDouble(), 5.0);
        QCOMPARE(q.value(4).toDouble(), 1200.5);
        QCOMPARE(q.value(5).toInt(), 90000);
        QVERIFY(q.value(6).isNull());
        QCOMPARE(baterias().asString("descricao"), descricao);
        QCOMPARE(baterias().estado(), Dataset::Estado::Navegando);
        QVERIFY(inscritos().isOpen() && inscritos().isEmpty());
    }

    void checagensDoEditor_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("voltas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("no description") << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "Informe a descrição da bateria!"
                                        << "descricaoEdit";
        QTest::newRow("start without time") << "Nova"
                                            << "25122006"
                                            << "10"
                                            << ""
                                            << "Informe a data / hora prevista para o início da bateria!"
                                            << "inicioEdit";
        QTest::newRow("impossible date") << "Nova"
                                         << "310220061000"
                                         << "10"
                                         << ""
                                         << "Informe a data / hora prevista para o início da bateria!"
                                         << "inicioEdit";
        QTest::newRow("no duration")
            << "Nova"
            << "251220061430"
            << ""
            << ""
            << "Você deve informar a duração da bateria ao menos em um dos dois campos, "
               "por \"tempo\" ou por \"voltas\"!"
            << "duracaoTempoEdit";
        QTest::newRow("same description in the event, other case")
            << "FINAL"
            << "251220061430"
            << "10"
            << ""
            << "Já existe uma bateria cadastarda para este evento com esta mesma descrição!"
            << "descricaoEdit";
    }
    void checagensDoEditor()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, inicio);
        QFETCH(QString, tempo);
        QFETCH(QString, voltas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        bool abertaDepois = false;
        QString focado;
        noEditor([&](TFrmCadBaterias* d) {
            QTest::keyClicks(filho<QLineEdit>(d, "descricaoEdit"), descricao);
            QTest::keyClicks(filho<CampoMascara>(d, "inicioEdit"), inicio);
            QTest::keyClicks(filho<QLineEdit>(d, "duracaoTempoEdit"), tempo);
            QTest::keyClicks(filho<QLineEdit>(d, "duracaoVoltasEdit"), voltas);
            d->botaoConfirma()->click();
            abertaDepois = d->isVisible();
            focado = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        });
        tecla(Qt::Key_F1);
        QCOMPARE(m_amb->mensagens().textos(), QStringList({mensagem}));
        QCOMPARE(m_amb->mensagens().registros.first().tipo, Tipo::Informacao);
        QVERIFY(abertaDepois);
        QCOMPARE(focado, foco);
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from baterias"), 3);
        QCOMPARE(baterias().estado(), Dataset::Estado::Navegando);
    }

    void descricaoDeOutroEventoEDuracaoSoPorVoltas()
    {
        noEditor([&](TFrmCadBaterias* d) {
            QTest::keyClicks(filho<QLineEdit>(d, "descricaoEdit"), "Tomada");
            QTest::keyClicks(filho<CampoMascara>(d, "inicioEdit"), "251220061430");
            QTest::keyClicks(filho<QLineEdit>(d, "duracaoVoltasEdit"), "3");
            d->botaoConfirma()->click();
        });
        tecla(Qt::Key_F1);
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from baterias where descricao='Tomada'"), 2);
        QCOMPARE(bt::conta(m_amb->db(),
                           "select tempominimo from baterias where idevento=? and descricao='Tomada'",
                           {m_copaB}),
                 0);
    }

    void alterarMostraOsCamposEGuardaSemMudar()
    {
        // Final: minimum lap 01:30, then Bateria 1 without one.
        QStringList mostrados;
        noEditor([&](TFrmCadBaterias* d) {
            mostrados << filho<CampoMascara>(d, "voltaMinimaEdit")->displayText()
                      << filho<CampoMascara>(d, "inicioEdit")->displayText()
                      << filho<ComboLookup>(d, "campeonatoCombo")->currentText();
            d->botaoConfirma()->click();
        });
        tecla(Qt::Key_F2);
        selecionaBateria("Bateria 1");
        auto* grade = filho<Grade>(m_janela, "bateriasGrade");
        const QPoint ponto = grade->visualRect(grade->currentIndex()).center();
        // Qt's test double click sends only the double-click event: a click comes first.
        QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(mostrados,
                 QStringList({"01:30", "10/01/2007 10:00", "Estadual", "  :  ", "10/01/2007 14:30", ""}));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QCOMPARE(bt::conta(m_amb->db(), "select tempominimo from baterias where id=?", {m_final}), 90000);
        QCOMPARE(bt::conta(m_amb->db(), "select tempominimo from baterias where id=?", {m_bateria1}), 0);
        QCOMPARE(bt::conta(m_amb->db(), "select idcampeonato from baterias where id=?", {m_final}),
                 int(m_campeonato));
        // The saved heat's inscriptions are shown.
        QCOMPARE(coluna(inscritos(), "piloto"), QStringList({"Ana", "Beto"}));
    }

    void campeonatoEscolhidoEEsvaziado()
    {
        noEditor([&](TFrmCadBaterias* d) {
            auto* combo = filho<ComboLookup>(d, "campeonatoCombo");
            QTest::keyClick(combo, Qt::Key_Delete);
            QCOMPARE(combo->currentIndex(), -1);
            d->botaoConfirma()->click();
        });
        tecla(Qt::Key_F2); // Final
        QVERIFY(m_amb->db().valor("select idcampeonato from baterias where id=?", {m_final}).isNull());

        noEditor([&](TFrmCadBaterias* d) {
            auto* combo = filho<ComboLookup>(d, "campeonatoCombo");
            combo->setCurrentIndex(combo->findText("Estadual"));
            d->botaoConfirma()->click();
        });
        selecionaBateria("Bateria 1");
        tecla(Qt::Key_F2);
        QCOMPARE(m_amb->db().valor("select idcampeonato from baterias where id=?", {m_bateria1}).toLongLong(),
                 m_campeonato);
    }

    void cadastrarCampeonato()
    {
        QVERIFY(Janelas::obtem<TFrmCadCampeonato>());
        m_amb->acoes.insert("TFrmCadCampeonato", [](QDialog* d) {
            auto* descricao = static_cast<JanelaEdicao*>(d)->campos().campo("descricao");
            QTest::keyClicks(qobject_cast<QLineEdit*>(descricao), "Copa Sul");
            static_cast<JanelaEdicao*>(d)->Confirma();
        });
        QString mostrado;
        noEditor([&](TFrmCadBaterias* d) {
            auto* combo = filho<ComboLookup>(d, "campeonatoCombo");
            // Below "Acesso total" the button refuses and changes nothing.
            Sessao::AtualizaUsuario("operador", Sessao::LeituraEGravacao);
            QTest::keyClick(combo, Qt::Key_F1);
            QCOMPARE(m_amb->abertas, QStringList({"TFrmCadBaterias"}));
            Sessao::AtualizaUsuario("operador", Sessao::AcessoTotal);
            d->CadastrarCampeonato();
            mostrado = combo->currentText();
            d->botaoConfirma()->click();
        });
        tecla(Qt::Key_F2); // Final
        QCOMPARE(m_amb->mensagens().textos(), QStringList({kAcesso}));
        QCOMPARE(m_amb->abertas, QStringList({"TFrmCadBaterias", "TFrmCadCampeonato"}));
        QCOMPARE(mostrado, QStringLiteral("Copa Sul"));
        QCOMPARE(m_amb->db()
                     .valor("select c.descricao from baterias b join campeonatos c on c.id=b.idcampeonato "
                            "where b.id=?",
                            {m_final})
                     .toString(),
                 QStringLiteral("Copa Sul"));
    }

    void excluirAvisaConfirmaELevaInscricoesETempos()
    {
        selecionaBateria("Bateria 1");
        m_amb->mensagens().responde(Resposta::Nao);
        tecla(Qt::Key_F3);
        QCOMPARE(m_amb->mensagens().textos(), QStringList({kAviso, kConfirma}));
        QCOMPARE(m_amb->mensagens().registros.at(0).tipo, Tipo::Aviso);
        QCOMPARE(m_amb->mensagens().registros.at(1).tipo, Tipo::Confirmacao);
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from baterias where id=?", {m_bateria1}), 1);

        m_amb->mensagens().registros.clear();
        m_amb->mensagens().responde(Resposta::Sim);
        tecla(Qt::Key_F3);
        QCOMPARE(m_amb->mensagens().textos(), QStringList({kAviso, kConfirma}));
        Database& db = m_amb->db();
        QCOMPARE(bt::conta(db, "select count(*) from baterias where id=?", {m_bateria1}), 0);
        QCOMPARE(bt::conta(db, "select count(*) from pilotosbateria where idbateria=?", {m_bateria1}), 0);
        QCOMPARE(bt::conta(db, "select count(*) from tempos where idpilotobateria is not null"), 0);
        QCOMPARE(bt::conta(db, "select count(*) from tempos"), 1);
        QCOMPARE(coluna(baterias(), "descricao"), QStringList({"Final"}));
        QCOMPARE(coluna(inscritos(), "piloto"), QStringList({"Beto"}));
    }

    void excluirInscricaoPeloHub()
    {
        selecionaBateria("Bateria 1");
        m_amb->mensagens().responde(Resposta::Nao);
        m_janela->ExcluirInscricao();
        QCOMPARE(coluna(inscritos(), "piloto"), QStringList({"Ana", "Beto"}));
        m_janela->ExcluirInscricao();
        QCOMPARE(m_amb->mensagens().textos(),
                 QStringList(2, "Confirma a exclusão da participação do piloto nesta bateria?"));
        QCOMPARE(coluna(inscritos(), "piloto"), QStringList({"Beto"}));
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from tempos where idpilotobateria=?", {m_inscAna}),
                 0);
    }

    void iniciarVerificaBateriaEInscritosEAbreACronometragem()
    {
        if (QWidget* display = CriaJanelaCronometragem("TFrmDisplay"))
            Janelas::registra(display);
        selecionaBateria("Bateria 1");
        tecla(Qt::Key_F6);
        QCOMPARE(m_amb->abertas, QStringList({"TFrmDisplay"}));
        QVERIFY(m_amb->mensagens().registros.isEmpty());

        m_amb->db().executa("delete from pilotosbateria where idbateria=?", {m_final});
        m_janela->Carregar();
        tecla(Qt::Key_F6); // Final, now without drivers
        auto* eventos = filho<ComboLookup>(m_janela, "eventoCombo");
        eventos->setCurrentIndex(eventos->findText("Copa C"));
        tecla(Qt::Key_F6);
        QCOMPARE(m_amb->mensagens().textos(), QStringList({"Não existem pilotos cadastrados nesta bateria!",
                                                           "Não existem baterias cadastradas!"}));
        QCOMPARE(m_amb->abertas, QStringList({"TFrmDisplay"}));
    }

    void escFechaECancelaPendente()
    {
        baterias().edit();
        baterias().setField("descricao", "Mudada");
        tecla(Qt::Key_Escape);
        QVERIFY(!m_janela->isVisible());
        QCOMPARE(baterias().estado(), Dataset::Estado::Navegando);
        QCOMPARE(bt::conta(m_amb->db(), "select count(*) from baterias where descricao='Mudada'"), 0);
    }
};

QTEST_MAIN(TestJanelaBaterias)
#include "tst_baterias_janela.moc"
