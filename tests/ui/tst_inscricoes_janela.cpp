// The inscription window, opened from the heats window as the operator does:
// the proposed start position, the driver picked by letter, the checks of
// "Salvar" in their order, staying open after a save, the driver's grid with
// "Adicionar" and "Excluir", and the "Cadastrar" buttons.

#include "core/common/Globais.h"
#include "ui/BateriasJanelasTeste.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/Grade.h"
#include "ui/registrations/JanelaLocaliza.h"
#include "ui/registrations/TFrmBaterias.h"
#include "ui/registrations/TFrmCadCategorias.h"
#include "ui/registrations/TFrmCadPilotoBateria.h"
#include "ui/registrations/TFrmCadPilotos.h"
#include "ui/registrations/TFrmCadVeiculos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using Mensagens::Resposta;
namespace bt = BateriasTeste;

namespace {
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

QString foco(QWidget* janela)
{
    return janela->focusWidget() ? janela->focusWidget()->objectName() : QString();
}
} // namespace

class TestJanelaInscricoes : public QObject {
    Q_OBJECT
    std::unique_ptr<bt::AmbienteJanelas> m_amb;
    TFrmBaterias* m_hub = nullptr;
    qint64 m_b1 = 0, m_b2 = 0, m_b3 = 0;
    qint64 m_ana = 0, m_beto = 0, m_dani = 0;
    qint64 m_am29 = 0, m_ry30 = 0, m_junior = 0, m_senior = 0;
    qint64 m_anaB1 = 0;

    Database& db() { return m_amb->db(); }
    TDM& dm() { return m_amb->dm(); }

    void selecionaBateria(const QString& descricao)
    {
        auto* grade = filho<Grade>(m_hub, "bateriasGrade");
        const int linha = int(coluna(dm().TBaterias, "descricao").indexOf(descricao));
        QVERIFY(linha >= 0);
        grade->setCurrentIndex(grade->model()->index(linha, 1));
    }
    void selecionaInscrito(const QString& piloto)
    {
        auto* grade = filho<Grade>(m_hub, "inscritosGrade");
        const int linha = int(coluna(dm().QPilotosBateria, "piloto").indexOf(piloto));
        QVERIFY(linha >= 0);
        grade->setCurrentIndex(grade->model()->index(linha, 1));
    }
    // What the user does in the inscription window.
    void naJanela(std::function<void(TFrmCadPilotoBateria*)> f)
    {
        m_amb->acoes.insert("TFrmCadPilotoBateria",
                            [f](QDialog* d) { f(static_cast<TFrmCadPilotoBateria*>(d)); });
    }
    // Picks by `coluna` in a pick window; remembers the preset search text.
    void escolheEm(const char* classe, const QString& colunaBusca, const QString& valor,
                   QString* busca = nullptr)
    {
        m_amb->acoes.insert(QString::fromLatin1(classe), [=](QDialog* d) {
            auto* loc = static_cast<JanelaLocaliza*>(d);
            if (busca)
                *busca = loc->campoBusca()->text();
            QVERIFY(loc->dataset()->locate(colunaBusca, valor));
            loc->Confirma();
        });
    }
    void escolheCombo(TFrmCadPilotoBateria* d, const char* nome, const QString& texto)
    {
        auto* combo = filho<ComboLookup>(d, nome);
        combo->setCurrentIndex(combo->findText(texto));
    }
    void digita(TFrmCadPilotoBateria* d, const char* nome, const QString& texto)
    {
        auto* e = filho<QLineEdit>(d, nome);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<bt::AmbienteJanelas>();
        Database& d = db();
        const qint64 copaA = bt::evento(d, "Copa A", QDate(2006, 12, 25));
        const qint64 copaB = bt::evento(d, "Copa B", QDate(2007, 1, 10));
        m_b1 = bt::bateria(d, copaB, "Bateria 1", QDateTime(QDate(2007, 1, 10), QTime(14, 0)));
        m_b2 = bt::bateria(d, copaB, "Bateria 2", QDateTime(QDate(2007, 1, 10), QTime(15, 0)));
        m_b3 = bt::bateria(d, copaB, "Bateria 3", QDateTime(QDate(2007, 1, 10), QTime(16, 0)));
        const qint64 outra = bt::bateria(d, copaA, "Outra");
        m_ana = bt::piloto(d, "Ana");
        m_beto = bt::piloto(d, "Beto");
        const qint64 caio = bt::piloto(d, "Caio");
        m_dani = bt::piloto(d, "Dani");
        const qint64 marca = bt::marca(d, "Birel");
        m_am29 = bt::veiculo(d, marca, "AM29");
        m_ry30 = bt::veiculo(d, marca, "RY30");
        m_junior = bt::categoria(d, "Júnior");
        m_senior = bt::categoria(d, "Sênior");
        m_anaB1 = bt::inscricao(d, m_b1, m_ana, m_am29, "7", 1, m_junior, "Equipe 'A'");
        bt::inscricao(d, m_b1, m_beto, m_am29, "12", 2);
        bt::inscricao(d, m_b1, caio, m_ry30, "3", 5);
        for (int p = 1; p <= 4; ++p)
            bt::inscricao(d, m_b3, bt::piloto(d, QStringLiteral("Outro %1").arg(p)), m_ry30,
                          QString::number(40 + p), p);
        bt::inscricao(d, outra, m_ana, m_am29, "70", 1);

        m_hub = Janelas::obtem<TFrmBaterias>();
        QVERIFY(m_hub);
        m_hub->show();
        QCOMPARE(m_hub->windowTitle(), QStringLiteral("Baterias [Copa B]"));
    }
    void cleanup()
    {
        if (m_hub)
            m_hub->hide();
        m_hub = nullptr;
        m_amb.reset();
    }

    void posicaoPropostaESairNaoGravaNada_data()
    {
        QTest::addColumn<QString>("bateria");
        QTest::addColumn<QString>("posicao");
        QTest::newRow("empty heat") << "Bateria 2"
                                    << "1";
        QTest::newRow("positions 1, 2 and 5 in use") << "Bateria 1"
                                                     << "6";
    }
    void posicaoPropostaESairNaoGravaNada()
    {
        QFETCH(QString, bateria);
        QFETCH(QString, posicao);
        selecionaBateria(bateria);
        QString proposta, focado;
        naJanela([&](TFrmCadPilotoBateria* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Pilotos inscritos na bateria"));
            proposta = filho<QLineEdit>(d, "ordemEdit")->text();
            focado = foco(d);
            // A driver picked and then "Sair": nothing is written.
            escolheEm("TFrmLocPiloto", "nome", "Dani");
            filho<QAbstractButton>(d, "localizarButton")->click();
            QCOMPARE(filho<QLineEdit>(d, "pilotoEdit")->text(), QStringLiteral("Dani"));
            d->botaoCancela()->click();
        });
        const int antes = bt::conta(db(), "select count(*) from pilotosbateria");
        QTest::keyClick(filho<Grade>(m_hub, "bateriasGrade"), Qt::Key_F5);
        QCOMPARE(m_amb->abertas, QStringList({"TFrmCadPilotoBateria", "TFrmLocPiloto"}));
        QCOMPARE(proposta, posicao);
        QCOMPARE(focado, QStringLiteral("pilotoEdit"));
        QCOMPARE(bt::conta(db(), "select count(*) from pilotosbateria"), antes);
        QVERIFY(m_amb->mensagens().registros.isEmpty());
        QCOMPARE(dm().TPilotosBateria.estado(), Dataset::Estado::Navegando);
    }

    void salvarChecagensEmOrdem_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("piloto");
        QTest::addColumn<QString>("veiculo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");
        QTest::newRow("no start position") << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "Informe a ordem de largada do piloto!"
                                           << "ordemEdit";
        QTest::newRow("no driver") << "6"
                                   << ""
                                   << ""
                                   << ""
                                   << "Informe o nome do piloto!"
                                   << "pilotoEdit";
        QTest::newRow("no vehicle") << "6"
                                    << "Dani"
                                    << ""
                                    << ""
                                    << "Informe o veículo utilizado pelo piloto!"
                                    << "veiculoCombo";
        QTest::newRow("no number") << "6"
                                   << "Dani"
                                   << "RY30"
                                   << ""
                                   << "Informe o número do piloto!"
                                   << "numeroEdit";
        QTest::newRow("position taken")
            << "2"
            << "Dani"
            << "RY30"
            << "12"
            << "Já existe um outro piloto (Beto) usando a mesma posicaolargada de largada '2'!"
            << "ordemEdit";
        QTest::newRow("driver already in the heat")
            << "6"
            << "Ana"
            << "RY30"
            << "12"
            << "O piloto já foi cadastrado anteriormente para esta bateria!"
            << "pilotoEdit";
        QTest::newRow("number taken") << "6"
                                      << "Dani"
                                      << "RY30"
                                      << "12"
                                      << "Já existe um outro piloto (Beto) usando o número '12'!"
                                      << "numeroEdit";
    }
    void salvarChecagensEmOrdem()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, piloto);
        QFETCH(QString, veiculo);
        QFETCH(QString, numero);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        selecionaBateria("Bateria 1");
        bool aberta = false;
        QString focado;
        naJanela([&](TFrmCadPilotoBateria* d) {
            digita(d, "ordemEdit", ordem);
            if (!piloto.isEmpty()) {
                escolheEm("TFrmLocPiloto", "nome", piloto);
                filho<QAbstractButton>(d, "localizarButton")->click();
            }
            if (!veiculo.isEmpty())
                escolheCombo(d, "veiculoCombo", veiculo);
            digita(d, "numeroEdit", numero);
            d->botaoConfirma()->click();
            aberta = d->isVisible();
            focado = foco(d);
        });
        const int antes = bt::conta(db(), "select count(*) from pilotosbateria");
        m_hub->IncluirInscricao();
        QCOMPARE(m_amb->mensagens().textos(), QStringList({mensagem}));
        QCOMPARE(m_amb->mensagens().registros.first().tipo, Mensagens::Tipo::Informacao);
        QVERIFY(aberta);
        QCOMPARE(focado, campo);
        QCOMPARE(bt::conta(db(), "select count(*) from pilotosbateria"), antes);
    }

    void salvarFicaAbertoComTextosComoDigitados()
    {
        selecionaBateria("Bateria 1");
        const QString numero = "9'\"\\;--";
        const QString equipe = "d'Ouro \"X\" \\ '; drop table pilotos; --";
        QString busca;
        bool aberta = false;
        naJanela([&](TFrmCadPilotoBateria* d) {
            escolheEm("TFrmLocPiloto", "nome", "Dani", &busca);
            // A letter typed in the driver field opens the pick with it; a digit does not.
            QTest::keyClick(filho<QLineEdit>(d, "pilotoEdit"), '1');
            QCOMPARE(m_amb->abertas.size(), 1);
            QTest::keyClick(filho<QLineEdit>(d, "pilotoEdit"), 'd');
            escolheCombo(d, "veiculoCombo", "RY30");
            escolheCombo(d, "categoriaCombo", "Sênior");
            digita(d, "numeroEdit", numero);
            digita(d, "equipeEdit", equipe);
            d->botaoConfirma()->click();
            aberta = d->isVisible();
            QCOMPARE(dm().TPilotosBateria.estado(), Dataset::Estado::Editando);
            QCOMPARE(coluna(dm().QBateriasPiloto, "bateria"), QStringList({"Bateria 1"}));
            QVERIFY(d->salvou());
        });
        Cancelou = true;
        m_amb->mensagens().responde(Mensagens::Resposta::Nao);
        QTest::keyClick(filho<Grade>(m_hub, "bateriasGrade"), Qt::Key_F5);
        QVERIFY(aberta);
        QCOMPARE(busca, QStringLiteral("d"));
        // After a saved inscription the hub offers the liability term.
        QCOMPARE(m_amb->mensagens().textos(), QStringList({"Emitir termo de responsabilidade?"}));
        QVERIFY(!Cancelou);
        QSqlQuery q = db().executa("select idbateria, posicaolargada, idveiculo, idcategoria, numero, equipe "
                                   "from pilotosbateria where idpiloto=?",
                                   {m_dani});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), m_b1);
        QCOMPARE(q.value(1).toInt(), 6);
        QCOMPARE(q.value(2).toLongLong(), m_ry30);
        QCOMPARE(q.value(3).toLongLong(), m_senior);
        QCOMPARE(q.value(4).toString(), numero);
        QCOMPARE(q.value(5).toString(), equipe);
        // The heats window shows the saved inscription as current.
        QCOMPARE(dm().QPilotosBateria.asString("piloto"), QStringLiteral("Dani"));
        QCOMPARE(coluna(dm().QPilotosBateria, "piloto"), QStringList({"Ana", "Beto", "Caio", "Dani"}));
    }

    // A new inscription is offered the driver's previous transponder; a
    // transponder another car of the heat carries is refused.
    void transponderPropostoEUnicoNaBateria()
    {
        db().executa("update pilotosbateria set transponder=7001 where idpiloto=? and idbateria<>?", {m_ana, m_b1});
        db().executa("update pilotosbateria set transponder=5001 where idpiloto=? and idbateria=?", {m_beto, m_b1});
        selecionaBateria("Bateria 2");
        QString proposto;
        naJanela([&](TFrmCadPilotoBateria* d) {
            escolheEm("TFrmLocPiloto", "nome", "Ana");
            filho<QAbstractButton>(d, "localizarButton")->click();
            proposto = filho<QLineEdit>(d, "transponderEdit")->text();
            escolheCombo(d, "veiculoCombo", "AM29");
            digita(d, "numeroEdit", "8");
            d->botaoConfirma()->click();
            d->reject();
        });
        m_amb->mensagens().responde(Mensagens::Resposta::Nao);
        m_hub->IncluirInscricao();
        QCOMPARE(proposto, QStringLiteral("7001"));
        QCOMPARE(db().valor("select transponder from pilotosbateria where idpiloto=? and idbateria=?", {m_ana, m_b2})
                     .toLongLong(),
                 7001);
        selecionaBateria("Bateria 2");
        QCOMPARE(coluna(dm().QPilotosBateria, "transponder"), QStringList({"7001"}));

        selecionaBateria("Bateria 1");
        QString focado;
        naJanela([&](TFrmCadPilotoBateria* d) {
            escolheEm("TFrmLocPiloto", "nome", "Dani");
            filho<QAbstractButton>(d, "localizarButton")->click();
            escolheCombo(d, "veiculoCombo", "AM29");
            digita(d, "numeroEdit", "8");
            digita(d, "transponderEdit", "5001");
            d->botaoConfirma()->click();
            focado = foco(d);
            d->reject();
        });
        m_hub->IncluirInscricao();
        QCOMPARE(m_amb->mensagens().textos().last(),
                 QStringLiteral("Já existe um outro piloto (Beto) usando o transponder '5001'!"));
        QCOMPARE(focado, QStringLiteral("transponderEdit"));
        QVERIFY(!db().existe("select id from pilotosbateria where idpiloto=? and idbateria=?", {m_dani, m_b1}));
    }

    void alterarMostraAInscricaoESalvaSemMudar()
    {
        selecionaBateria("Bateria 1");
        selecionaInscrito("Ana");
        QStringList mostrado;
        naJanela([&](TFrmCadPilotoBateria* d) {
            mostrado << filho<QLineEdit>(d, "ordemEdit")->text() << filho<QLineEdit>(d, "pilotoEdit")->text()
                     << filho<ComboLookup>(d, "veiculoCombo")->currentText()
                     << filho<ComboLookup>(d, "categoriaCombo")->currentText()
                     << filho<QLineEdit>(d, "numeroEdit")->text() << filho<QLineEdit>(d, "equipeEdit")->text()
                     << coluna(dm().QBateriasPiloto, "bateria").join("|")
                     << dm().QBateriasPiloto.asString("bateria");
            d->botaoConfirma()->click();
            QVERIFY(d->isVisible());
        });
        auto* inscritos = filho<Grade>(m_hub, "inscritosGrade");
        const QPoint ponto = inscritos->visualRect(inscritos->currentIndex()).center();
        // Qt's test double click sends only the double-click event: a click comes first.
        QTest::mousePress(inscritos->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(inscritos->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(inscritos->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(inscritos->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(mostrado,
                 QStringList({"1", "Ana", "AM29", "Júnior", "7", "Equipe 'A'", "Bateria 1", "Bateria 1"}));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
    }

    void adicionarRecusadoEnquantoNova()
    {
        selecionaBateria("Bateria 2");
        naJanela([&](TFrmCadPilotoBateria* d) { filho<QPushButton>(d, "adicionarButton")->click(); });
        m_hub->IncluirInscricao();
        QCOMPARE(m_amb->mensagens().textos(),
                 QStringList({"Confirme o cadastro do piloto na bateria atual antes de adicioná-lo em outras "
                              "baterias"}));
        QCOMPARE(m_amb->abertas, QStringList({"TFrmCadPilotoBateria"}));
    }

    void adicionarCopiaNumeroVeiculoEquipeSemCategoria()
    {
        selecionaBateria("Bateria 1");
        selecionaInscrito("Ana");
        QString numeroMostrado;
        QStringList grade;
        naJanela([&](TFrmCadPilotoBateria* d) {
            // The number as it stands in the editor, not yet saved.
            digita(d, "numeroEdit", "77");
            escolheEm("TFrmLocBateria", "descricao", "Bateria 3");
            filho<QPushButton>(d, "adicionarButton")->click();
            grade = coluna(dm().QBateriasPiloto, "bateria");
            numeroMostrado = filho<QLineEdit>(d, "numeroEdit")->text();
            // Into a heat where she already is: refused.
            escolheEm("TFrmLocBateria", "descricao", "Bateria 1");
            filho<QPushButton>(d, "adicionarButton")->click();
        });
        m_hub->AlterarInscricao();
        QCOMPARE(
            m_amb->mensagens().textos(),
            QStringList({"O piloto selecionado já foi cadastrado anteriormente na bateria selecionada!"}));
        QCOMPARE(grade, QStringList({"Bateria 1", "Bateria 3"}));
        QSqlQuery q =
            db().executa("select posicaolargada, numero, idveiculo, equipe, idcategoria from pilotosbateria "
                         "where idpiloto=? and idbateria=?",
                         {m_ana, m_b3});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 5);
        QCOMPARE(q.value(1).toString(), QStringLiteral("77"));
        QCOMPARE(q.value(2).toLongLong(), m_am29);
        QCOMPARE(q.value(3).toString(), QStringLiteral("Equipe 'A'"));
        QVERIFY(q.value(4).isNull());
        // The refresh loaded the first row (Bateria 1), whose pending number was kept as it stood.
        QCOMPARE(numeroMostrado, QStringLiteral("77"));
        QCOMPARE(db().valor("select numero from pilotosbateria where id=?", {m_anaB1}).toString(),
                 QStringLiteral("77"));
    }

    void moverNaGradeDoPilotoCarregaOutraInscricao()
    {
        const qint64 anaB2 = bt::inscricao(db(), m_b2, m_ana, m_ry30, "8", 3, QVariant(), "Outra equipe");
        selecionaBateria("Bateria 1");
        selecionaInscrito("Ana");
        QStringList mostrado;
        naJanela([&](TFrmCadPilotoBateria* d) {
            digita(d, "equipeEdit", "Equipe nova");
            auto* g = filho<Grade>(d, "bateriasGrade");
            g->setCurrentIndex(g->model()->index(1, 0));
            mostrado << filho<QLineEdit>(d, "numeroEdit")->text() << filho<QLineEdit>(d, "equipeEdit")->text()
                     << filho<ComboLookup>(d, "veiculoCombo")->currentText()
                     << filho<ComboLookup>(d, "categoriaCombo")->currentText()
                     << filho<QLineEdit>(d, "pilotoEdit")->text();
            QCOMPARE(dm().TPilotosBateria.asInt("id"), anaB2);
        });
        m_hub->AlterarInscricao();
        QCOMPARE(mostrado, QStringList({"8", "Outra equipe", "RY30", "", "Ana"}));
        QCOMPARE(db().valor("select equipe from pilotosbateria where id=?", {m_anaB1}).toString(),
                 QStringLiteral("Equipe nova"));
        QVERIFY(m_amb->mensagens().registros.isEmpty());
    }

    void excluirNaGradeDoPilotoFechaNaUltima()
    {
        bt::inscricao(db(), m_b2, m_ana, m_ry30, "8", 3);
        selecionaBateria("Bateria 1");
        selecionaInscrito("Ana");
        QStringList depois;
        bool abertaDepoisDaPrimeira = false;
        bool abertaNoFim = true;
        naJanela([&](TFrmCadPilotoBateria* d) {
            auto* excluir = filho<QPushButton>(d, "excluirButton");
            m_amb->mensagens().responde(Resposta::Nao);
            excluir->click();
            m_amb->mensagens().responde(Resposta::Sim);
            excluir->click();
            abertaDepoisDaPrimeira = d->isVisible();
            depois = coluna(dm().QBateriasPiloto, "bateria");
            depois << filho<QLineEdit>(d, "numeroEdit")->text();
            m_amb->mensagens().responde(Resposta::Sim);
            excluir->click();
            abertaNoFim = d->isVisible();
        });
        m_hub->AlterarInscricao();
        QCOMPARE(m_amb->mensagens().textos(),
                 QStringList({"Confirma a exclusão do piloto selecionado da bateria 'Bateria 1'?",
                              "Confirma a exclusão do piloto selecionado da bateria 'Bateria 1'?",
                              "Confirma a exclusão do piloto selecionado da bateria 'Bateria 2'?"}));
        QVERIFY(abertaDepoisDaPrimeira);
        QCOMPARE(depois, QStringList({"Bateria 2", "8"}));
        QVERIFY(!abertaNoFim);
        // The heats window's list no longer has her; her other event is untouched.
        QCOMPARE(coluna(dm().QPilotosBateria, "piloto"), QStringList({"Beto", "Caio"}));
        QCOMPARE(bt::conta(db(), "select count(*) from pilotosbateria where idpiloto=?", {m_ana}), 1);
    }

    void cadastrarVeiculoECategoriaFicamEscolhidos()
    {
        QVERIFY(Janelas::obtem<TFrmCadVeiculos>());
        QVERIFY(Janelas::obtem<TFrmCadCategorias>());
        m_amb->acoes.insert("TFrmCadVeiculos", [](QDialog* d) {
            auto* marca = d->findChild<ComboLookup*>();
            marca->setCurrentIndex(marca->findText("Birel"));
            QTest::keyClicks(
                qobject_cast<QLineEdit*>(static_cast<JanelaEdicao*>(d)->campos().campo("descricao")), "Zeta");
            static_cast<JanelaEdicao*>(d)->Confirma();
        });
        m_amb->acoes.insert("TFrmCadCategorias", [](QDialog* d) {
            QTest::keyClicks(
                qobject_cast<QLineEdit*>(static_cast<JanelaEdicao*>(d)->campos().campo("descricao")),
                "Aspirante");
            static_cast<JanelaEdicao*>(d)->Confirma();
        });
        selecionaBateria("Bateria 1");
        selecionaInscrito("Beto");
        QStringList mostrado;
        naJanela([&](TFrmCadPilotoBateria* d) {
            auto* veiculos = filho<ComboLookup>(d, "veiculoCombo");
            auto* categorias = filho<ComboLookup>(d, "categoriaCombo");
            // Below "Acesso total" the buttons refuse and nothing changes.
            Sessao::AtualizaUsuario("operador", Sessao::LeituraEGravacao);
            QTest::keyClick(veiculos, Qt::Key_F1);
            QTest::keyClick(categorias, Qt::Key_F1);
            QCOMPARE(veiculos->currentText(), QStringLiteral("AM29"));
            Sessao::AtualizaUsuario("operador", Sessao::AcessoTotal);
            QTest::keyClick(veiculos, Qt::Key_F1);
            QTest::keyClick(categorias, Qt::Key_F1);
            mostrado << veiculos->currentText() << categorias->currentText() << foco(d);
            d->botaoConfirma()->click();
        });
        m_hub->AlterarInscricao();
        QCOMPARE(m_amb->mensagens().textos(),
                 QStringList({"Você não tem acesso a este nível!", "Você não tem acesso a este nível!"}));
        QCOMPARE(mostrado, QStringList({"Zeta", "Aspirante", "categoriaCombo"}));
        QSqlQuery q =
            db().executa("select v.descricao, c.descricao from pilotosbateria pb join veiculos v on "
                         "v.id=pb.idveiculo join categorias c on c.id=pb.idcategoria where pb.idpiloto=?",
                         {m_beto});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Zeta"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Aspirante"));
    }

    void cadastrarPilotoCanceladoNaoMudaNada()
    {
        QVERIFY(Janelas::obtem<TFrmCadPilotos>());
        selecionaBateria("Bateria 2");
        QString piloto = "x";
        naJanela([&](TFrmCadPilotoBateria* d) {
            QTest::keyClick(filho<QLineEdit>(d, "pilotoEdit"), Qt::Key_F1);
            piloto = filho<QLineEdit>(d, "pilotoEdit")->text();
            QVERIFY(dm().TPilotosBateria.isNull("idpiloto"));
        });
        m_hub->IncluirInscricao();
        QCOMPARE(m_amb->abertas, QStringList({"TFrmCadPilotoBateria", "TFrmCadPilotos"}));
        QCOMPARE(piloto, QString());
    }
};

QTEST_MAIN(TestJanelaInscricoes)
#include "tst_inscricoes_janela.moc"
