// The catalogue windows: brands, vehicles, categories and championships, the
// list pattern they share (sort, search, keys, access, deletes), their edit
// windows (checks, duplicates, Cancelou), the brand's "Cadastrar" of the
// vehicle editor, and the two pick windows.

#include "CadastrosTeste.h"

#include "core/registrations/Cadastros.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/JanelaLista.h"
#include "ui/registrations/CadastroDescricao.h"
#include "ui/registrations/TFrmCadVeiculos.h"
#include "ui/registrations/TFrmCampeonatos.h"
#include "ui/registrations/TFrmCategorias.h"
#include "ui/registrations/TFrmLocBateria.h"
#include "ui/registrations/TFrmLocPiloto.h"
#include "ui/registrations/TFrmMarcas.h"
#include "ui/registrations/TFrmPilotos.h"
#include "ui/registrations/TFrmVeiculos.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace CadastrosTeste;
using Mensagens::Resposta;
using Mensagens::Tipo;

namespace {
const QString kSemAcesso = QStringLiteral("Você não tem acesso a este nível!");

// A catalogue made of descriptions alone.
struct Catalogo {
    QString lista;
    QString edicao;
    QString tabela;
    QString informe;
    QString duplicadoAntes; // duplicate message: antes + descricao + depois
    QString duplicadoDepois;
    QString aviso;
    QString confirmacao;
};

QList<Catalogo> catalogos()
{
    return {
        {"TFrmMarcas", "TFrmCadMarcas", "marcas", "Informe a descrição da marca!", "A marca '",
         "' já foi cadastrada anteriormente!",
         "ATENÇÃO: a exclusão desta marca irá excluir também todas os veículos relacionados e suas participações em "
         "baterias de eventos!",
         "Confirma a exclusão da marca selecionada?"},
        {"TFrmCategorias", "TFrmCadCategorias", "categorias", "Informe a descrição da categoria!", "A categoria '",
         "' já foi cadastrada anteriormente!", "", "Confirma a exclusão da categorias selecionada?"},
        {"TFrmCampeonatos", "TFrmCadCampeonato", "campeonatos", "Informe a descrição do campeonato!",
         "O campeonato '", "' já foi cadastrada anteriormente!", "", "Confirma a exclusão do campeonato selecionado?"},
    };
}

JanelaLista* lista(const QString& classe) { return qobject_cast<JanelaLista*>(Janelas::obtemPorNome(classe)); }

// Types a description in the edit window shown and confirms it.
std::function<void(QDialog*)> confirmaDescricao(const QString& texto)
{
    return [texto](QDialog* d) {
        auto* j = qobject_cast<JanelaCadastroDescricao*>(d);
        QVERIFY(j);
        QCOMPARE(QApplication::focusWidget(), j->descricaoEdit());
        Redigita(j->descricaoEdit(), texto);
        QTest::keyClick(j->descricaoEdit(), Qt::Key_Return); // leaves the field, reaching "Confirma"
        QCOMPARE(QApplication::focusWidget(), j->botaoConfirma());
        QTest::keyClick(j->botaoConfirma(), Qt::Key_Return);
    };
}
} // namespace

class TestCadastrosJanelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each command is one action: its button, its menu entries and its key
    // are enabled together, and only while the action is.
    void comandoEhUmaSoAcao()
    {
        Ambiente amb;
        RoteiroModal roteiro;
        JanelaLista* j = lista("TFrmMarcas");
        QVERIFY(Ativa(j));
        QToolButton* botao = j->botao("Novo [F1]");
        QVERIFY(botao);
        QAction* novo = botao->defaultAction();
        QCOMPARE(novo->text(), QStringLiteral("Novo"));
        QCOMPARE(novo->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(j->menuCadastro()->actions().at(0), novo);
        QCOMPARE(j->grade()->actions().at(0), novo);

        novo->setEnabled(false);
        QVERIFY(!botao->isEnabled());
        QTest::keyClick(j->grade(), Qt::Key_F1);
        QTest::keyClick(j->campoBusca(), Qt::Key_F1); // through the window's key preview
        QVERIFY(roteiro.exibidas.isEmpty());

        novo->setEnabled(true);
        QVERIFY(botao->isEnabled());
        QTest::keyClick(j->grade(), Qt::Key_F1);
        QCOMPARE(roteiro.exibidas, QStringList{"TFrmCadMarcas"});
        j->reject();
    }

    void catalogoIncluiAlteraERecusa_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < catalogos().size(); ++i)
            QTest::newRow(qPrintable(catalogos().at(i).tabela)) << i;
    }

    // Novo, duplicates (case ignored, own record left out), empty description,
    // trimming, values typed with quotes, and Cancelou.
    void catalogoIncluiAlteraERecusa()
    {
        QFETCH(int, indice);
        const Catalogo c = catalogos().at(indice);
        Ambiente amb;
        RoteiroModal roteiro;
        JanelaLista* j = lista(c.lista);
        QVERIFY(Ativa(j));

        // A new record, typed with blanks around it.
        Cancelou = true;
        roteiro.quando(c.edicao, confirmaDescricao("  Élite Kart  "));
        QTest::keyClick(j->grade(), Qt::Key_F1);
        QCOMPARE(roteiro.exibidas, QStringList{c.edicao});
        QVERIFY(!Cancelou);
        QCOMPARE(amb.db().valor("select descricao from " + c.tabela).toString(), QStringLiteral("Élite Kart"));
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Élite Kart"));
        QVERIFY(amb.mensagens().registros.isEmpty());

        // The same description in other letters is refused; the window stays
        // open with the focus on the description, and cancelling keeps Cancelou.
        Cancelou = true;
        roteiro.quando(c.edicao, [&](QDialog* d) {
            auto* e = qobject_cast<JanelaCadastroDescricao*>(d);
            Redigita(e->descricaoEdit(), "ÉLITE KART");
            e->Confirma();
            QVERIFY(d->isVisible());
            QCOMPARE(QApplication::focusWidget(), e->descricaoEdit());
            QCOMPARE(e->descricaoEdit()->text(), QStringLiteral("ÉLITE KART"));
            Redigita(e->descricaoEdit(), "");
            e->Confirma();
            QVERIFY(d->isVisible());
            QTest::keyClick(e->descricaoEdit(), Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        j->Novo();
        QVERIFY(!roteiro.pendente());
        QCOMPARE(amb.mensagens().textos(),
                 QStringList({c.duplicadoAntes + "ÉLITE KART" + c.duplicadoDepois, c.informe}));
        QVERIFY(Cancelou);
        QCOMPARE(amb.conta("select count(*) from " + c.tabela), 1);
        QCOMPARE(j->dataset()->estado(), Dataset::Estado::Navegando);

        // Saving the record unchanged finds no duplicate: its own id is left out.
        amb.mensagens().registros.clear();
        roteiro.quando(c.edicao, [](QDialog* d) { qobject_cast<JanelaEdicao*>(d)->Confirma(); });
        QTest::keyClick(j->grade(), Qt::Key_F2);
        QVERIFY(amb.mensagens().registros.isEmpty());
        QVERIFY(!Cancelou);

        // Quotes, backslashes and SQL are stored and found as typed.
        const QString estranho = QStringLiteral("O'Neil \"GP\" \\ x' or '1'='1");
        roteiro.quando(c.edicao, confirmaDescricao(estranho));
        j->Novo();
        QCOMPARE(amb.conta("select count(*) from " + c.tabela + " where descricao=?", {estranho}), 1);
        roteiro.quando(c.edicao, confirmaDescricao(estranho));
        j->Novo();
        QCOMPARE(amb.mensagens().textos(), QStringList{c.duplicadoAntes + estranho + c.duplicadoDepois});
        QCOMPARE(amb.conta("select count(*) from " + c.tabela), 2);
    }

    void excluiComAvisoEConfirmacao_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < catalogos().size(); ++i)
            QTest::newRow(qPrintable(catalogos().at(i).tabela)) << i;
    }

    void excluiComAvisoEConfirmacao()
    {
        QFETCH(int, indice);
        const Catalogo c = catalogos().at(indice);
        Ambiente amb;
        amb.insere("insert into " + c.tabela + " (descricao) values (?)", {"Primeiro"});
        JanelaLista* j = lista(c.lista);
        QVERIFY(Ativa(j));

        QStringList esperadas;
        QList<Tipo> tipos;
        if (!c.aviso.isEmpty()) {
            esperadas << c.aviso;
            tipos << Tipo::Aviso;
        }
        esperadas << c.confirmacao;
        tipos << Tipo::Confirmacao;

        amb.mensagens().responde(Resposta::Nao);
        QTest::keyClick(j->grade(), Qt::Key_F3);
        QCOMPARE(amb.mensagens().textos(), esperadas);
        for (int i = 0; i < tipos.size(); ++i)
            QCOMPARE(amb.mensagens().registros.at(i).tipo, tipos.at(i));
        QCOMPARE(amb.conta("select count(*) from " + c.tabela), 1);

        amb.mensagens().registros.clear();
        amb.mensagens().responde(Resposta::Sim);
        j->Excluir();
        QCOMPARE(amb.mensagens().textos(), esperadas);
        QCOMPARE(amb.conta("select count(*) from " + c.tabela), 0);
        QVERIFY(j->dataset()->isEmpty());

        // An empty list: nothing to ask.
        amb.mensagens().registros.clear();
        j->Excluir();
        QVERIFY(amb.mensagens().registros.isEmpty());
    }

    void marcaExcluidaLevaVeiculosEInscricoes()
    {
        Ambiente amb;
        const qint64 marca = amb.insere("insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 veiculo =
            amb.insere("insert into veiculos (idmarca, descricao) values (?, ?)", {marca, "CG 125"});
        const qint64 evento = amb.insere("insert into eventos (descricao) values (?)", {"Copa"});
        const qint64 bateria =
            amb.insere("insert into baterias (idevento, descricao) values (?, ?)", {evento, "Final"});
        const qint64 piloto = amb.insere("insert into pilotos (nome) values (?)", {"Ana"});
        amb.insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero) values (?, ?, ?, ?)",
                   {bateria, piloto, veiculo, "7"});
        JanelaLista* j = lista("TFrmMarcas");
        QVERIFY(Ativa(j));
        j->Excluir();
        QCOMPARE(amb.conta("select count(*) from veiculos"), 0);
        QCOMPARE(amb.conta("select count(*) from pilotosbateria"), 0);
        QCOMPARE(amb.conta("select count(*) from pilotos"), 1);
    }

    void acessoRecusadoAbaixoDeAcessoTotal_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("classe");
        for (int nivel : {Sessao::SomenteLeitura, Sessao::LeituraEGravacao})
            for (const char* classe : {"TFrmMarcas", "TFrmVeiculos", "TFrmCategorias", "TFrmCampeonatos",
                                       "TFrmEventos", "TFrmPilotos"})
                QTest::addRow("%s nível %d", classe, nivel) << nivel << QString::fromLatin1(classe);
    }

    void acessoRecusadoAbaixoDeAcessoTotal()
    {
        QFETCH(int, nivel);
        QFETCH(QString, classe);
        Ambiente amb(nivel);
        amb.insere("insert into marcas (descricao) values (?)", {"Honda"});
        amb.insere("insert into veiculos (idmarca, descricao) values (1, ?)", {"CG"});
        amb.insere("insert into categorias (descricao) values (?)", {"Livre"});
        amb.insere("insert into campeonatos (descricao) values (?)", {"Estadual"});
        amb.insere("insert into eventos (descricao) values (?)", {"Copa"});
        amb.insere("insert into pilotos (nome) values (?)", {"Ana"});
        RoteiroModal roteiro;
        JanelaLista* j = lista(classe);
        QVERIFY(Ativa(j));
        QVERIFY(!j->dataset()->isEmpty());

        QTest::keyClick(j->grade(), Qt::Key_F1);
        QTest::keyClick(j->grade(), Qt::Key_F2);
        QTest::keyClick(j->grade(), Qt::Key_F3);
        j->menuCadastro()->actions().at(1)->trigger(); // "Alterar"
        QCOMPARE(amb.mensagens().textos(), QStringList(4, kSemAcesso));
        QVERIFY(roteiro.exibidas.isEmpty());
        QCOMPARE(j->dataset()->estado(), Dataset::Estado::Navegando);
        QCOMPARE(j->dataset()->rowCount(), 1);

        // Showing, sorting and searching need no level.
        j->OrdenaPorColuna(0);
        QTest::keyClick(j->grade(), Qt::Key_A);
        QVERIFY(j->painelBusca()->isVisible());
        QCOMPARE(amb.mensagens().registros.size(), 4);
    }

    void ordemDoTituloValeNaProximaExibicao()
    {
        Ambiente amb;
        const qint64 zeta = amb.insere("insert into marcas (descricao) values (?)", {"Zeta"});
        const qint64 alfa = amb.insere("insert into marcas (descricao) values (?)", {"alfa"});
        amb.insere("insert into veiculos (idmarca, descricao, categoria) values (?, ?, ?)", {zeta, "Alpha", "B"});
        amb.insere("insert into veiculos (idmarca, descricao, categoria) values (?, ?, ?)", {alfa, "Beta", "A"});
        JanelaLista* j = lista("TFrmVeiculos");
        QVERIFY(Ativa(j));
        QCOMPARE(j->ordem(), QStringLiteral("descricao"));
        QCOMPARE(Coluna(*j->dataset(), "descricao"), QStringList({"Alpha", "Beta"}));

        // A click on the title "Marca".
        QHeaderView* titulos = j->grade()->horizontalHeader();
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2));
        QCOMPARE(j->ordem(), QStringLiteral("marca"));
        QCOMPARE(j->tituloBusca(), QStringLiteral("marca"));
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por marca:"));
        QCOMPARE(Coluna(*j->dataset(), "marca"), QStringList({"alfa", "Zeta"}));

        QTest::keyClick(j->grade(), Qt::Key_Escape);
        QVERIFY(!j->isVisible());
        j->dataset()->close();
        QVERIFY(Ativa(j));
        QCOMPARE(j->ordem(), QStringLiteral("marca"));
        QCOMPARE(Coluna(*j->dataset(), "marca"), QStringList({"alfa", "Zeta"}));
    }

    void buscaDigitandoEEscDuasVezes()
    {
        Ambiente amb;
        for (const char* d : {"Yamaha", "Honda", "KTM", "Kawasaki", "Suzuki"})
            amb.insere("insert into marcas (descricao) values (?)", {QString::fromLatin1(d)});
        JanelaLista* j = lista("TFrmMarcas");
        QVERIFY(Ativa(j));
        QCOMPARE(Coluna(*j->dataset(), "descricao"), QStringList({"Honda", "Kawasaki", "KTM", "Suzuki", "Yamaha"}));

        QTest::keyClick(j->grade(), 'K');
        QVERIFY(j->painelBusca()->isVisible());
        QCOMPARE(j->campoBusca()->text(), QStringLiteral("K"));
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por descricao:"));
        QCOMPARE(QApplication::focusWidget(), j->campoBusca());
        QCOMPARE(j->campoBusca()->cursorPosition(), 1);
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Kawasaki"));

        QTest::keyClicks(j->campoBusca(), "t");
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("KTM"));
        // No match: the current row stays.
        QTest::keyClicks(j->campoBusca(), "x");
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("KTM"));
        QCOMPARE(j->dataset()->rowCount(), 5);

        QTest::keyClick(j->campoBusca(), Qt::Key_Escape);
        QVERIFY(!j->painelBusca()->isVisible());
        QVERIFY(j->isVisible());
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("KTM"));
        QTest::keyClick(j->grade(), Qt::Key_Escape);
        QVERIFY(!j->isVisible());
    }

    // The championships list: descending by default, F4, and a search that
    // runs only while the search field has the focus.
    void campeonatosDecrescentesComLocalizar()
    {
        Ambiente amb;
        for (const char* d : {"Copa Sul", "Brasileiro", "Estadual", "Citadino"})
            amb.insere("insert into campeonatos (descricao) values (?)", {QString::fromLatin1(d)});
        auto* j = qobject_cast<TFrmCampeonatos*>(lista("TFrmCampeonatos"));
        QVERIFY(Ativa(j));
        QVERIFY(j->botao("Localizar [F4]"));
        QVERIFY(!lista("TFrmMarcas")->botao("Localizar [F4]"));
        QCOMPARE(Coluna(*j->dataset(), "descricao"),
                 QStringList({"Estadual", "Copa Sul", "Citadino", "Brasileiro"}));
        QVERIFY(j->pontuacaoCampeonato());
        QCOMPARE(j->pontuacaoCampeonato()->text(), QStringLiteral("Pontuação no campeonato"));

        // The character that opens the panel is not searched...
        QTest::keyClick(j->grade(), 'C');
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por descricao desc:"));
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Estadual"));
        // ...the next change is, in the list's (descending) order.
        QTest::keyClicks(j->campoBusca(), "i");
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Citadino"));
        QTest::keyClick(j->campoBusca(), Qt::Key_Backspace);
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Copa Sul"));
        QCOMPARE(j->ordem(), QStringLiteral("descricao desc"));

        // F4 before any title click: an empty search title.
        QTest::keyClick(j->campoBusca(), Qt::Key_Escape);
        QTest::keyClick(j->grade(), Qt::Key_F4);
        QVERIFY(j->painelBusca()->isVisible());
        QCOMPARE(j->campoBusca()->text(), QString());
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por :"));
        // A title click with the panel open sorts ascending and clears the field.
        QTest::keyClicks(j->campoBusca(), "B");
        j->OrdenaPorColuna(0);
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por descrição:"));
        QCOMPARE(j->campoBusca()->text(), QString());
        QCOMPARE(QApplication::focusWidget(), j->campoBusca());
        QCOMPARE(Coluna(*j->dataset(), "descricao"),
                 QStringList({"Brasileiro", "Citadino", "Copa Sul", "Estadual"}));
    }

    void alterarComListaVazia()
    {
        Ambiente amb;
        RoteiroModal roteiro;
        // Brands and categories start a new record instead...
        roteiro.quando("TFrmCadMarcas", confirmaDescricao("Honda"));
        QVERIFY(Ativa(lista("TFrmMarcas")));
        lista("TFrmMarcas")->Alterar();
        QCOMPARE(amb.conta("select count(*) from marcas"), 1);
        // ...the others do nothing.
        QVERIFY(Ativa(lista("TFrmCampeonatos")));
        lista("TFrmCampeonatos")->Alterar();
        QVERIFY(Ativa(lista("TFrmVeiculos")));
        lista("TFrmVeiculos")->Alterar();
        QCOMPARE(roteiro.exibidas, QStringList{"TFrmCadMarcas"});
    }

    void veiculoDeMesmaDescricaoEmDuasMarcas()
    {
        Ambiente amb;
        const qint64 honda = amb.insere("insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 yamaha = amb.insere("insert into marcas (descricao) values (?)", {"Yamaha"});
        RoteiroModal roteiro;
        JanelaLista* j = lista("TFrmVeiculos");
        QVERIFY(Ativa(j));

        auto cadastra = [&](const QString& marca, const QString& descricao) {
            return [=](QDialog* d) {
                auto* v = qobject_cast<TFrmCadVeiculos*>(d);
                QCOMPARE(QApplication::focusWidget(), v->marcaCombo());
                QCOMPARE(v->marcaCombo()->currentIndex(), -1);
                if (!marca.isEmpty())
                    v->marcaCombo()->setCurrentIndex(v->marcaCombo()->findText(marca));
                Digita(v->descricaoEdit(), descricao);
                Digita(v->categoriaEdit(), "Street");
                v->Confirma();
            };
        };
        roteiro.quando("TFrmCadVeiculos", cadastra("Honda", "CG 125"));
        QTest::keyClick(j->grade(), Qt::Key_F1);
        roteiro.quando("TFrmCadVeiculos", cadastra("Yamaha", "CG 125"));
        j->Novo();
        QVERIFY(amb.mensagens().registros.isEmpty());
        QCOMPARE(amb.conta("select count(*) from veiculos where descricao='CG 125'"), 2);
        const qint64 daYamaha = amb.db().valor("select id from veiculos where idmarca=?", {yamaha}).toLongLong();
        // The list stands on the vehicle saved last.
        QCOMPARE(j->dataset()->asInt("id"), daYamaha);
        QCOMPARE(j->dataset()->asString("marca"), QStringLiteral("Yamaha"));

        roteiro.quando("TFrmCadVeiculos", cadastra("Honda", "cg 125"));
        roteiro.quando("TFrmCadVeiculos", cadastra("", "XT 600"));
        j->Novo();
        j->Novo();
        QCOMPARE(amb.mensagens().textos(), QStringList({"O veículo 'cg 125' já foi cadastrado anteriormente!",
                                                        "Informe a marca do veículo!"}));
        QCOMPARE(amb.conta("select count(*) from veiculos"), 2);

        // Editing shows the vehicle's brand; saving it unchanged succeeds.
        amb.mensagens().registros.clear();
        roteiro.quando("TFrmCadVeiculos", [&](QDialog* d) {
            auto* v = qobject_cast<TFrmCadVeiculos*>(d);
            QCOMPARE(v->marcaCombo()->currentText(), QStringLiteral("Yamaha"));
            QCOMPARE(v->descricaoEdit()->text(), QStringLiteral("CG 125"));
            QCOMPARE(v->categoriaEdit()->text(), QStringLiteral("Street"));
            v->Confirma();
        });
        j->Alterar();
        QVERIFY(amb.mensagens().registros.isEmpty());
        QVERIFY(!roteiro.pendente());
        Q_UNUSED(honda)
    }

    // Enter in the brand box's open list takes the highlighted brand and moves on.
    void enterNaListaDeMarcasEscolheEAvanca()
    {
        Ambiente amb;
        amb.insere("insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 yamaha = amb.insere("insert into marcas (descricao) values (?)", {"Yamaha"});
        RoteiroModal roteiro;
        roteiro.quando("TFrmCadVeiculos", [&](QDialog* d) {
            auto* v = qobject_cast<TFrmCadVeiculos*>(d);
            v->marcaCombo()->showPopup();
            QAbstractItemView* lista = v->marcaCombo()->view();
            QTRY_VERIFY(lista->isVisible());
            lista->setCurrentIndex(lista->model()->index(1, 0));
            // Enter reaches the open list as the platform delivers it: a
            // shortcut override first.
            QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(lista, &enter);
            QVERIFY(!lista->isVisible());
            QTRY_COMPARE(v->focusWidget(), v->descricaoEdit());
            QCOMPARE(v->marcaCombo()->currentText(), QStringLiteral("Yamaha"));
            QCOMPARE(DM().TVeiculos.asInt("idmarca"), yamaha);
            QCOMPARE(DM().TMarcas.asInt("id"), yamaha);
        });
        QVERIFY(Ativa(lista("TFrmVeiculos")));
        lista("TFrmVeiculos")->Novo();
        QVERIFY(!roteiro.pendente());
    }

    void veiculoExcluidoPorSql()
    {
        Ambiente amb;
        const qint64 honda = amb.insere("insert into marcas (descricao) values (?)", {"Honda"});
        amb.insere("insert into veiculos (idmarca, descricao) values (?, ?)", {honda, "Biz"});
        amb.insere("insert into veiculos (idmarca, descricao) values (?, ?)", {honda, "CG"});
        JanelaLista* j = lista("TFrmVeiculos");
        QVERIFY(Ativa(j));
        j->dataset()->last();
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("CG"));
        j->Excluir();
        QCOMPARE(amb.mensagens().textos(),
                 QStringList({"ATENÇÃO: a exclusão deste veículo irá excluir também todas as suas participações em "
                              "baterias de eventos!",
                              "Confirma a exclusão do veículo selecionado?"}));
        QCOMPARE(Coluna(*j->dataset(), "descricao"), QStringList{"Biz"});
        QCOMPARE(j->dataset()->linhaAtual(), 0);
    }

    // "Cadastrar" next to the brand box (F1 in the box): a new brand through
    // the brands list, taken over on return.
    void cadastrarMarcaDoEditorDeVeiculos()
    {
        Ambiente amb;
        amb.insere("insert into marcas (descricao) values (?)", {"Zeta"});
        RoteiroModal roteiro;
        roteiro.quando("TFrmCadVeiculos", [&](QDialog* d) {
            auto* v = qobject_cast<TFrmCadVeiculos*>(d);
            QCOMPARE(v->cadastrarMarcaButton()->toolTip(), QStringLiteral("Cadastrar"));
            // Cancelled: nothing taken over.
            QTest::keyClick(v->marcaCombo(), Qt::Key_F1);
            QCOMPARE(v->marcaCombo()->currentIndex(), -1);
            QVERIFY(v->isVisible());
            roteiro.quando("TFrmCadMarcas", confirmaDescricao("Agrale"));
            v->cadastrarMarcaButton()->click();
            QCOMPARE(v->marcaCombo()->currentText(), QStringLiteral("Agrale"));
            QCOMPARE(QApplication::focusWidget(), v->marcaCombo());
            Digita(v->descricaoEdit(), "Marruá");
            v->Confirma();
        });
        Ativa(lista("TFrmVeiculos"));
        lista("TFrmVeiculos")->Novo();
        QCOMPARE(roteiro.exibidas, QStringList({"TFrmCadVeiculos", "TFrmCadMarcas", "TFrmCadMarcas"}));
        QCOMPARE(amb.db().valor("select m.descricao from veiculos v join marcas m on m.id=v.idmarca").toString(),
                 QStringLiteral("Agrale"));
        QCOMPARE(DM().QVeiculos.asString("descricao"), QStringLiteral("Marruá"));
    }

    void cadastrarSemAcessoTotal()
    {
        Ambiente amb;
        const qint64 honda = amb.insere("insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 cg = amb.insere("insert into veiculos (idmarca, descricao) values (?, ?)", {honda, "CG"});
        RoteiroModal roteiro;
        roteiro.quando("TFrmCadVeiculos", [&](QDialog* d) {
            auto* v = qobject_cast<TFrmCadVeiculos*>(d);
            Sessao::Entra("leitor", Sessao::LeituraEGravacao, "terminal");
            v->CadastrarMarca();
            QCOMPARE(amb.mensagens().textos(), QStringList{kSemAcesso});
            QCOMPARE(v->marcaCombo()->currentText(), QStringLiteral("Honda"));
            QCOMPARE(DM().TVeiculos.estado(), Dataset::Estado::Editando);
            QCOMPARE(DM().TVeiculos.asInt("idmarca"), honda);
        });
        Ativa(lista("TFrmVeiculos"));
        lista("TFrmVeiculos")->Alterar();
        QCOMPARE(roteiro.exibidas, QStringList{"TFrmCadVeiculos"});
        QCOMPARE(DM().TVeiculos.asInt("id"), cg);
    }

    void locPilotoProcuraSoAoDigitar()
    {
        Ambiente amb;
        for (const char* n : {"Ana", "João", "Joaquim", "Bruno"})
            amb.insere("insert into pilotos (nome) values (?)", {QString::fromUtf8(n)});
        DM().TPilotos.setSqlEAbre("select * from pilotos order by nome");
        auto* loc = Janelas::obtem<TFrmLocPiloto>();
        QCOMPARE(loc->windowTitle(), QStringLiteral("Localizar piloto"));

        // A preset text is not searched; Enter goes to the grid, Enter there picks.
        RoteiroModal roteiro;
        roteiro.quando("TFrmLocPiloto", [&](QDialog*) {
            QCOMPARE(QApplication::focusWidget(), loc->campoBusca());
            QCOMPARE(loc->campoBusca()->cursorPosition(), 1);
            QCOMPARE(DM().TPilotos.asString("nome"), QStringLiteral("Ana"));
            QTest::keyClicks(loc->campoBusca(), "oa");
            QCOMPARE(DM().TPilotos.asString("nome"), QStringLiteral("Joaquim"));
            QTest::keyClick(loc->campoBusca(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), loc->grade());
            QTest::keyClick(loc->grade(), Qt::Key_F1);
            QCOMPARE(QApplication::focusWidget(), loc->campoBusca());
            QTest::keyClick(loc->campoBusca(), Qt::Key_Return);
            QTest::keyClick(loc->grade(), Qt::Key_Return);
            QVERIFY(!loc->isVisible());
        });
        Cancelou = true;
        loc->setTextoBusca("J");
        QCOMPARE(Modal::exibe(loc), int(QDialog::Accepted));
        QVERIFY(!Cancelou);
        QCOMPARE(DM().TPilotos.asString("nome"), QStringLiteral("Joaquim"));
        QCOMPARE(loc->campoBusca()->text(), QString());

        // Esc cancels; the close box leaves Cancelou as the caller set it.
        roteiro.quando("TFrmLocPiloto", [&](QDialog*) { QTest::keyClick(loc->campoBusca(), Qt::Key_Escape); });
        Cancelou = false;
        Modal::exibe(loc);
        QVERIFY(Cancelou);
        roteiro.quando("TFrmLocPiloto", [&](QDialog* d) { d->close(); });
        Cancelou = false;
        Modal::exibe(loc);
        QVERIFY(!Cancelou);
    }

    void locBateriaMostraAsBateriasDoEvento()
    {
        Ambiente amb;
        const qint64 copa = amb.insere("insert into eventos (descricao, datainicio) values (?, 2)", {"Copa"});
        const qint64 outro = amb.insere("insert into eventos (descricao, datainicio) values (?, 1)", {"Outro"});
        amb.insere("insert into baterias (idevento, descricao) values (?, ?)", {copa, "Final"});
        amb.insere("insert into baterias (idevento, descricao) values (?, ?)", {copa, "classificação"});
        amb.insere("insert into baterias (idevento, descricao) values (?, ?)", {outro, "Treino"});
        DM().TEventos.setSqlEAbre("select * from eventos order by datainicio desc");
        QCOMPARE(DM().TEventos.asInt("id"), copa);
        auto* loc = Janelas::obtem<TFrmLocBateria>();
        RoteiroModal roteiro;
        roteiro.quando("TFrmLocBateria", [&](QDialog*) {
            QCOMPARE(Coluna(DM().QBaterias, "descricao"), QStringList({"classificação", "Final"}));
            QTest::keyClicks(loc->campoBusca(), "f");
            loc->botaoConfirma()->click();
        });
        Cancelou = true;
        Modal::exibe(loc);
        QVERIFY(!Cancelou);
        QCOMPARE(DM().QBaterias.asString("descricao"), QStringLiteral("Final"));
    }
};

QTEST_MAIN(TestCadastrosJanelas)
#include "tst_cadastros_janelas.moc"
