// The drivers windows: the three tabs, masks and marital status, the strict
// birth date, the duplicate on name and birth date, the guardians of a driver
// under 18, and the delete announced by its warning.

#include "CadastrosTeste.h"

#include "core/common/Formatos.h"
#include "ui/common/CampoMascara.h"
#include "ui/common/JanelaLista.h"
#include "ui/registrations/TFrmCadPilotos.h"
#include "ui/registrations/TFrmPilotos.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace CadastrosTeste;
using Mensagens::Resposta;
using Mensagens::Tipo;

namespace {
// Types a birth date into the masked field and leaves it with Enter.
void digitaNascimento(TFrmCadPilotos* p, const QString& digitos)
{
    Redigita(p->nascimentoEdit(), "");
    p->nascimentoEdit()->home(false);
    QTest::keyClicks(p->nascimentoEdit(), digitos);
    QTest::keyClick(p->nascimentoEdit(), Qt::Key_Return);
}

QString digitosDe(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }
} // namespace

class TestPilotos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void responsaveisDoMenor_data()
    {
        QTest::addColumn<int>("anos");      // age on the birthday, counted from today
        QTest::addColumn<int>("diasAntes"); // the birthday is this many days from today (negative: past)
        QTest::addColumn<QStringList>("preenchidos"); // pai, mae, nome, RG, CPF do outro responsável
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("aba");

        const QStringList nada{"", "", "", "", ""};
        const QString semNome = "O piloto tem menos de 18 anos, o nome de ao menos um responsável deve ser "
                                "preenchido!!";
        QTest::newRow("18 anos hoje") << 18 << 0 << nada << "" << 0;
        QTest::newRow("18 anos amanhã") << 18 << 1 << nada << semNome << 1;
        QTest::newRow("menor só com a mãe") << 17 << 0 << QStringList{"", "Maria", "", "", ""} << "" << 0;
        QTest::newRow("menor só com o outro nome")
            << 16 << 0 << QStringList{"", "", "Tio Zé", "", ""} << "O RG do responsável deve ser preenchido!!" << 1;
        QTest::newRow("menor com nome e RG")
            << 16 << 0 << QStringList{"", "", "Tio Zé", "12.345", ""} << "O CPF do responsável deve ser preenchido!!"
            << 1;
        QTest::newRow("menor com nome, RG e CPF")
            << 16 << 0 << QStringList{"", "", "Tio Zé", "12.345", "11122233344"} << "" << 0;
    }

    void responsaveisDoMenor()
    {
        QFETCH(int, anos);
        QFETCH(int, diasAntes);
        QFETCH(QStringList, preenchidos);
        QFETCH(QString, mensagem);
        QFETCH(int, aba);
        const QDate nascimento = QDate::currentDate().addYears(-anos).addDays(diasAntes);

        Ambiente amb;
        RoteiroModal roteiro;
        auto* lista = amb.janela<TFrmPilotos>();
        QVERIFY(Ativa(lista));
        Cancelou = true;
        roteiro.quando("TFrmCadPilotos", [&](QDialog* d) {
            auto* p = qobject_cast<TFrmCadPilotos*>(d);
            QCOMPARE(p->abas()->currentIndex(), 0);
            QCOMPARE(QApplication::focusWidget(), p->nomeEdit());
            Teclas(p->nomeEdit(), "Júnior");
            digitaNascimento(p, digitosDe(nascimento));
            Digita(p->paiEdit(), preenchidos.at(0));
            Digita(p->maeEdit(), preenchidos.at(1));
            Digita(p->nomeResponsavelEdit(), preenchidos.at(2));
            Digita(p->rgResponsavelEdit(), preenchidos.at(3));
            p->cpfResponsavelEdit()->setFocus();
            p->cpfResponsavelEdit()->home(false);
            QTest::keyClicks(p->cpfResponsavelEdit(), preenchidos.at(4));
            p->abas()->setCurrentIndex(0);
            p->Confirma();
            if (!mensagem.isEmpty()) {
                QCOMPARE(p->abas()->currentIndex(), aba);
                QWidget* foco = mensagem.startsWith("O piloto") ? static_cast<QWidget*>(p->paiEdit())
                                : mensagem.startsWith("O RG")   ? static_cast<QWidget*>(p->rgResponsavelEdit())
                                                                : static_cast<QWidget*>(p->cpfResponsavelEdit());
                QCOMPARE(QApplication::focusWidget(), foco);
                QVERIFY(p->isVisible());
            }
        });
        lista->Novo();
        QVERIFY(!roteiro.pendente());
        if (mensagem.isEmpty()) {
            QVERIFY(amb.mensagens().registros.isEmpty());
            QVERIFY(!Cancelou);
            QCOMPARE(amb.conta("select count(*) from pilotos"), 1);
            QCOMPARE(amb.db().valor("select nascimento from pilotos").toDouble(), ParaDataHora(nascimento));
            if (!preenchidos.at(4).isEmpty())
                QCOMPARE(amb.db().valor("select cpfresponsavel from pilotos").toString(),
                         QStringLiteral("111.222.333-44"));
        } else {
            QCOMPARE(amb.mensagens().textos(), QStringList{mensagem});
            QCOMPARE(amb.mensagens().registros.first().tipo, Tipo::Informacao);
            QVERIFY(Cancelou);
            QCOMPARE(amb.conta("select count(*) from pilotos"), 0);
        }
    }

    void nascimentoEstrito()
    {
        Ambiente amb;
        RoteiroModal roteiro;
        auto* lista = amb.janela<TFrmPilotos>();
        QVERIFY(Ativa(lista));
        roteiro.quando("TFrmCadPilotos", [&](QDialog* d) {
            auto* p = qobject_cast<TFrmCadPilotos*>(d);
            Teclas(p->nomeEdit(), "Ana");
            // An impossible date is refused when the field is left; the focus stays.
            digitaNascimento(p, "31022000");
            QTRY_COMPARE(amb.mensagens().textos(), QStringList{"'31/02/2000' não é uma data válida"});
            QCOMPARE(amb.mensagens().registros.first().tipo, Tipo::Erro);
            QTRY_COMPARE(QApplication::focusWidget(), p->nascimentoEdit());
            // "Confirma" refuses it too, without posting.
            p->Confirma();
            QCOMPARE(amb.mensagens().registros.size(), 2);
            QCOMPARE(QApplication::focusWidget(), p->nascimentoEdit());
            // Left blank: no error there; "Confirma" asks for the date.
            Redigita(p->nascimentoEdit(), "");
            QTest::keyClick(p->nascimentoEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->rgEdit());
            QVERIFY(DM().TPilotos.field("nascimento").isNull());
            p->Confirma();
            QCOMPARE(amb.mensagens().textos().last(), QStringLiteral("Informe a data de nascimento do piloto!"));
            QCOMPARE(QApplication::focusWidget(), p->nascimentoEdit());
            QCOMPARE(amb.mensagens().registros.size(), 3);
        });
        lista->Novo();
        QCOMPARE(amb.conta("select count(*) from pilotos"), 0);
    }

    void duplicadoPorNomeENascimento()
    {
        Ambiente amb;
        const QDate nasc(1980, 5, 10);
        const qint64 ana = amb.insere("insert into pilotos (nome, nascimento) values (?, ?)",
                                      {"Ana D'Ávila", ParaDataHora(nasc)});
        RoteiroModal roteiro;
        auto* lista = amb.janela<TFrmPilotos>();
        QVERIFY(Ativa(lista));
        auto novo = [&](const QString& nome, const QDate& d) {
            roteiro.quando("TFrmCadPilotos", [=](QDialog* dlg) {
                auto* p = qobject_cast<TFrmCadPilotos*>(dlg);
                Teclas(p->nomeEdit(), nome);
                digitaNascimento(p, digitosDe(d));
                p->Confirma();
            });
            lista->Novo();
        };
        novo("ANA D'ÁVILA", nasc);
        QCOMPARE(amb.mensagens().textos(),
                 QStringList{"Já existe um piloto cadastrado anteriormente com este mesmo nome e data de nascimento!"});
        novo("Ana D'Ávila", nasc.addDays(1));
        QCOMPARE(amb.mensagens().registros.size(), 1);
        QCOMPARE(amb.conta("select count(*) from pilotos"), 2);

        // Saving a driver unchanged leaves his own record out.
        lista->dataset()->locate("id", ana);
        roteiro.quando("TFrmCadPilotos", [](QDialog* d) { qobject_cast<JanelaEdicao*>(d)->Confirma(); });
        lista->Alterar();
        QCOMPARE(amb.mensagens().registros.size(), 1);
        QVERIFY(!roteiro.pendente());
    }

    void camposDasTresAbas()
    {
        Ambiente amb;
        RoteiroModal roteiro;
        auto* lista = amb.janela<TFrmPilotos>();
        QVERIFY(Ativa(lista));
        roteiro.quando("TFrmCadPilotos", [&](QDialog* d) {
            auto* p = qobject_cast<TFrmCadPilotos*>(d);
            QCOMPARE(p->abas()->tabText(0), QStringLiteral("Dados do piloto"));
            QCOMPARE(p->abas()->tabText(1), QStringLiteral("Filiação / dados dos responsáveis"));
            QCOMPARE(p->abas()->tabText(2), QStringLiteral("Patrocinio"));
            Teclas(p->nomeEdit(), "Bruno \"Bala\" O'Hara");
            QTest::keyClick(p->nomeEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->apelidoEdit());
            QTest::keyClicks(p->apelidoEdit(), "Bala");
            QTest::keyClick(p->apelidoEdit(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), p->nascimentoEdit());
            p->nascimentoEdit()->home(false);
            QTest::keyClicks(p->nascimentoEdit(), "10051980");
            QTest::keyClick(p->nascimentoEdit(), Qt::Key_Return);
            QTest::keyClicks(p->rgEdit(), "1234567");
            QTest::keyClick(p->rgEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->cpfEdit());
            p->cpfEdit()->home(false);
            QTest::keyClicks(p->cpfEdit(), "11122233344");
            QTest::keyClick(p->cpfEdit(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->estadoCivilCombo());
            p->estadoCivilCombo()->setCurrentIndex(0);
            QTest::keyClick(p->estadoCivilCombo(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->cidadeEdit());
            Digita(p->ufEdit(), "sc");
            p->cepEdit()->setFocus();
            p->cepEdit()->home(false);
            QTest::keyClicks(p->cepEdit(), "88000123");
            p->telefoneContatoEdit()->setFocus();
            p->telefoneContatoEdit()->home(false);
            QTest::keyClicks(p->telefoneContatoEdit(), "4899998888");
            Digita(p->tipoSangueEdit(), "o+");
            // The parents' tab starts at "Pai:".
            p->abas()->setCurrentIndex(1);
            QCOMPARE(QApplication::focusWidget(), p->paiEdit());
            // The sponsors take several lines and no more than 250 characters.
            p->abas()->setCurrentIndex(2);
            Digita(p->patrocinioEdit(), "Oficina");
            QTest::keyClick(p->patrocinioEdit(), Qt::Key_Return);
            QTest::keyClicks(p->patrocinioEdit(), QString(300, u'x'));
            QCOMPARE(p->patrocinioEdit()->toPlainText().size(), 250);
            p->Confirma();
        });
        lista->Novo();
        QVERIFY(amb.mensagens().registros.isEmpty());
        QSqlQuery q = amb.db().executa("select nome, apelido, rg, cpf, estadocivil, uf, cep, telefonecontato, "
                                       "tiposangue, patrocinio, telefone from pilotos");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Bruno \"Bala\" O'Hara"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Bala"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("1234567"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("111.222.333-44"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("Casado"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("SC"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("88.000-123"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("(48) 9999 8888"));
        QCOMPARE(q.value(8).toString(), QStringLiteral("O+"));
        QVERIFY(q.value(9).toString().startsWith(QStringLiteral("Oficina\nxxx")));
        QVERIFY(q.value(10).isNull());

        // Shown again: the stored texts, and the first tab in front.
        roteiro.quando("TFrmCadPilotos", [&](QDialog* d) {
            auto* p = qobject_cast<TFrmCadPilotos*>(d);
            QCOMPARE(p->abas()->currentIndex(), 0);
            QCOMPARE(p->nascimentoEdit()->textoCompleto(), QStringLiteral("10/05/1980"));
            QCOMPARE(p->cpfEdit()->textoCompleto(), QStringLiteral("111.222.333-44"));
            QCOMPARE(p->estadoCivilCombo()->currentText(), QStringLiteral("Casado"));
            p->estadoCivilCombo()->setCurrentIndex(1);
            p->Confirma();
        });
        lista->Alterar();
        QCOMPARE(amb.db().valor("select estadocivil from pilotos").toString(), QStringLiteral("Solteiro"));
    }

    void exclusaoAvisaQueLevaAsParticipacoes()
    {
        Ambiente amb;
        const qint64 e = amb.insere("insert into eventos (descricao) values (?)", {"Copa"});
        amb.inscricaoComVolta(e);
        auto* lista = amb.janela<TFrmPilotos>();
        QVERIFY(Ativa(lista));
        QVERIFY(lista->listaPilotos());
        QCOMPARE(lista->listaPilotos()->text(), QStringLiteral("Lista de pilotos (e-mail e telefone)"));
        QTest::keyClick(lista->grade(), Qt::Key_F3);
        QCOMPARE(amb.mensagens().textos(),
                 QStringList({"ATENÇÃO: a exclusão do piloto selecionado irá excluir também todas suas "
                              "participações em baterias de eventos!",
                              "Confirma a exclusão do piloto selecionado?"}));
        QCOMPARE(amb.mensagens().registros.at(0).tipo, Tipo::Aviso);
        QCOMPARE(amb.conta("select count(*) from pilotos"), 0);
        QCOMPARE(amb.conta("select count(*) from pilotosbateria"), 0);
        QCOMPARE(amb.conta("select count(*) from tempos"), 0);
        QCOMPARE(amb.conta("select count(*) from baterias"), 1);
    }
};

QTEST_MAIN(TestPilotos)
#include "tst_pilotos.moc"
