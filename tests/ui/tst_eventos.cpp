// The events windows: the list sorted newest first, the edit window's masks,
// upper-case state, lenient date entry and checks, and the cascading delete
// announced by its warning.

#include "CadastrosTeste.h"

#include "core/common/Formatos.h"
#include "ui/common/CampoMascara.h"
#include "ui/common/JanelaLista.h"
#include "ui/registrations/TFrmCadEventos.h"
#include "ui/registrations/TFrmEventos.h"

#include <QLabel>
#include <QPushButton>

using namespace CadastrosTeste;
using Mensagens::Resposta;

namespace {
QVariant dia(int d, int m, int a) { return ParaDataHora(QDate(a, m, d)); }
} // namespace

class TestEventos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listaDoMaisNovoAoMaisAntigoAteUmClique()
    {
        Ambiente amb;
        amb.insere("insert into eventos (descricao, cidade, datainicio) values (?, ?, ?)",
                   {"Abertura", "Londrina", dia(10, 3, 2006)});
        amb.insere("insert into eventos (descricao, cidade, datainicio) values (?, ?, ?)",
                   {"Final", "curitiba", dia(25, 12, 2006)});
        amb.insere("insert into eventos (descricao, cidade, datainicio) values (?, ?, ?)",
                   {"Meio", "Maringá", dia(1, 7, 2006)});
        auto* j = amb.janela<TFrmEventos>();
        QCOMPARE(j->windowTitle(), QStringLiteral("Cadastro de eventos"));
        QVERIFY(Ativa(j));
        QCOMPARE(Coluna(*j->dataset(), "descricao"), QStringList({"Final", "Meio", "Abertura"}));
        QCOMPARE(j->grade()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data inicial"));
        QCOMPARE(j->grade()->model()->index(0, 3).data().toString(), QStringLiteral("25/12/2006"));

        // F4 and the search by the shown date, while the field has the focus.
        QTest::keyClick(j->grade(), Qt::Key_F4);
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por :"));
        QTest::keyClicks(j->campoBusca(), "01/07");
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Meio"));

        j->OrdenaPorColuna(1); // "Cidade"
        QCOMPARE(j->rotuloBusca()->text(), QStringLiteral("Localizar por cidade:"));
        QCOMPARE(Coluna(*j->dataset(), "cidade"), QStringList({"curitiba", "Londrina", "Maringá"}));
        QTest::keyClick(j->campoBusca(), Qt::Key_Escape);
        QTest::keyClick(j->grade(), Qt::Key_Escape);
        QVERIFY(!j->isVisible());
        QVERIFY(Ativa(j));
        QCOMPARE(Coluna(*j->dataset(), "cidade"), QStringList({"curitiba", "Londrina", "Maringá"}));
    }

    void dataDigitada_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("gravado");

        QTest::newRow("dia primeiro") << "25122006" << dia(25, 12, 2006);
        QTest::newRow("mês primeiro") << "12252006" << QVariant();
        QTest::newRow("31 de fevereiro") << "31022006" << QVariant();
        QTest::newRow("só a máscara") << "" << QVariant();
        QTest::newRow("incompleta") << "2512" << QVariant();
        QTest::newRow("ano com dois dígitos") << "251206" << dia(25, 12, 2006);
    }

    // The start date typed: a date is stored, anything else empties the field
    // without a message, and "Confirma" then asks for the start date.
    void dataDigitada()
    {
        QFETCH(QString, digitado);
        QFETCH(QVariant, gravado);
        Ambiente amb;
        RoteiroModal roteiro;
        auto* j = amb.janela<TFrmEventos>();
        QVERIFY(Ativa(j));
        roteiro.quando("TFrmCadEventos", [&](QDialog* d) {
            auto* e = qobject_cast<TFrmCadEventos*>(d);
            QCOMPARE(QApplication::focusWidget(), e->descricaoEdit());
            QTest::keyClicks(e->descricaoEdit(), "Copa");
            e->dataInicioEdit()->setFocus();
            e->dataInicioEdit()->home(false);
            QTest::keyClicks(e->dataInicioEdit(), digitado);
            QTest::keyClick(e->dataInicioEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->dataFinalEdit());
            QVERIFY(amb.mensagens().registros.isEmpty());
            QCOMPARE(DM().TEventos.field("datainicio"), gravado);
            if (gravado.isNull())
                QCOMPARE(e->dataInicioEdit()->textoCompleto(), QStringLiteral("  /  /    "));
            e->Confirma();
            if (gravado.isNull()) {
                QCOMPARE(amb.mensagens().textos(), QStringList{"Informe a data de início do evento!"});
                QCOMPARE(QApplication::focusWidget(), e->dataInicioEdit());
                QVERIFY(e->isVisible());
            }
        });
        j->Novo();
        QCOMPARE(amb.conta("select count(*) from eventos"), gravado.isNull() ? 0 : 1);
        if (!gravado.isNull()) {
            QCOMPARE(amb.db().valor("select datainicio from eventos"), gravado);
            QVERIFY(amb.db().valor("select datafinal from eventos").isNull());
        }
    }

    void camposComMascaraEUfMaiuscula()
    {
        Ambiente amb;
        RoteiroModal roteiro;
        auto* j = amb.janela<TFrmEventos>();
        QVERIFY(Ativa(j));
        Cancelou = true;
        roteiro.quando("TFrmCadEventos", [&](QDialog* d) {
            auto* e = qobject_cast<TFrmCadEventos*>(d);
            // Enter walks the fields in order.
            QTest::keyClicks(e->descricaoEdit(), "Copa D'Ouro");
            QTest::keyClick(e->descricaoEdit(), Qt::Key_Return);
            QTest::keyClicks(e->cidadeEdit(), "  Curitiba ");
            QTest::keyClick(e->cidadeEdit(), Qt::Key_Down);
            QCOMPARE(e->cidadeEdit()->text(), QStringLiteral("Curitiba"));
            QTest::keyClicks(e->ufEdit(), "pr");
            QCOMPARE(e->ufEdit()->text(), QStringLiteral("PR"));
            QTest::keyClick(e->ufEdit(), Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), e->cidadeEdit());
            e->dataInicioEdit()->setFocus();
            e->dataInicioEdit()->home(false);
            QTest::keyClicks(e->dataInicioEdit(), "01052006");
            QTest::keyClick(e->dataInicioEdit(), Qt::Key_Return);
            QTest::keyClick(e->dataFinalEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->telefoneEdit());
            e->telefoneEdit()->home(false);
            QTest::keyClicks(e->telefoneEdit(), "4133334444");
            e->celularEdit()->setFocus();
            e->celularEdit()->home(false);
            QTest::keyClicks(e->celularEdit(), "41999");
            QTest::keyClick(e->celularEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->botaoConfirma());
            QTest::keyClick(e->botaoConfirma(), Qt::Key_Return);
        });
        j->Novo();
        QVERIFY(amb.mensagens().registros.isEmpty());
        // Saving an event leaves Cancelou alone.
        QVERIFY(Cancelou);
        QSqlQuery q = amb.db().executa("select descricao, cidade, uf, telefone, fax, celular from eventos");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Copa D'Ouro"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Curitiba"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("PR"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("(41) 3333 4444"));
        QVERIFY(q.value(4).isNull());
        QCOMPARE(q.value(5).toString(), QStringLiteral("(41) 999"));

        // Shown again for editing, with the stored texts; a second event of
        // the same description saves without a message.
        roteiro.quando("TFrmCadEventos", [&](QDialog* d) {
            auto* e = qobject_cast<TFrmCadEventos*>(d);
            QCOMPARE(e->telefoneEdit()->textoCompleto(), QStringLiteral("(41) 3333 4444"));
            QCOMPARE(e->dataInicioEdit()->textoCompleto(), QStringLiteral("01/05/2006"));
            QCOMPARE(e->faxEdit()->textoCompleto(), QStringLiteral("(  )          "));
            // An end date typed and then cleared is stored empty; the event saves.
            e->dataFinalEdit()->setFocus();
            e->dataFinalEdit()->home(false);
            QTest::keyClicks(e->dataFinalEdit(), "05052006");
            QTest::keyClick(e->dataFinalEdit(), Qt::Key_Return);
            QCOMPARE(DM().TEventos.field("datafinal"), dia(5, 5, 2006));
            Redigita(e->dataFinalEdit(), "");
            QTest::keyClick(e->dataFinalEdit(), Qt::Key_Return);
            QVERIFY(DM().TEventos.field("datafinal").isNull());
            e->Confirma();
        });
        j->Alterar();
        QVERIFY(amb.db().valor("select datafinal from eventos").isNull());
        roteiro.quando("TFrmCadEventos", [&](QDialog* d) {
            auto* e = qobject_cast<TFrmCadEventos*>(d);
            QTest::keyClicks(e->descricaoEdit(), "Copa D'Ouro");
            e->dataInicioEdit()->setFocus();
            e->dataInicioEdit()->home(false);
            QTest::keyClicks(e->dataInicioEdit(), "02052006");
            e->Confirma();
        });
        j->Novo();
        QVERIFY(amb.mensagens().registros.isEmpty());
        QCOMPARE(amb.conta("select count(*) from eventos where descricao=?", {"Copa D'Ouro"}), 2);
        QCOMPARE(j->dataset()->asString("descricao"), QStringLiteral("Copa D'Ouro"));
    }

    void descricaoAntesDaData()
    {
        Ambiente amb;
        RoteiroModal roteiro;
        auto* j = amb.janela<TFrmEventos>();
        QVERIFY(Ativa(j));
        roteiro.quando("TFrmCadEventos", [&](QDialog* d) {
            auto* e = qobject_cast<TFrmCadEventos*>(d);
            QTest::keyClicks(e->descricaoEdit(), "   ");
            e->Confirma();
            QCOMPARE(QApplication::focusWidget(), e->descricaoEdit());
            QCOMPARE(e->descricaoEdit()->text(), QString());
        });
        j->Novo();
        QCOMPARE(amb.mensagens().textos(), QStringList{"Informe a descrição do evento!"});
        QCOMPARE(DM().TEventos.estado(), Dataset::Estado::Navegando);
        QCOMPARE(amb.conta("select count(*) from eventos"), 0);
    }

    void exclusaoAvisaQueLevaAsBaterias()
    {
        Ambiente amb;
        const qint64 e = amb.insere("insert into eventos (descricao, datainicio) values (?, ?)",
                                    {"Copa", dia(1, 1, 2006)});
        amb.inscricaoComVolta(e);
        auto* j = amb.janela<TFrmEventos>();
        QVERIFY(Ativa(j));
        amb.mensagens().responde(Resposta::Nao);
        QTest::keyClick(j->grade(), Qt::Key_F3);
        QCOMPARE(amb.conta("select count(*) from eventos"), 1);
        QTest::keyClick(j->grade(), Qt::Key_F3);
        const QStringList textos{"ATENÇÃO: a exclusão deste evento irá excluir também todas as baterias "
                                 "relacionadas assim como as os tempos de voltas dos pilotos participantes!",
                                 "Confirma a exclusão do evento selecionado?"};
        QCOMPARE(amb.mensagens().textos(), textos + textos);
        for (const char* t : {"eventos", "baterias", "pilotosbateria", "tempos"})
            QCOMPARE(amb.conta(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)), 0);
        QCOMPARE(amb.conta("select count(*) from pilotos"), 1);
    }
};

QTEST_MAIN(TestEventos)
#include "tst_eventos.moc"
