// The heat editor's logic: the minimum-lap and start texts, and the checks of
// "Confirma" in their order, with the description unique within the event.

#include "core/registrations/Baterias.h"
#include "support/TestSupport.h"
#include "support/BateriasTeste.h"

#include <QtTest>

using Baterias::Campo;
namespace bt = BateriasTeste;

class TestBaterias : public QObject {
    Q_OBJECT
    std::unique_ptr<PastaTeste> m_pasta;
    std::unique_ptr<Database> m_db;
    qint64 m_evento = 0;
    qint64 m_outroEvento = 0;
    qint64 m_final = 0;

    Baterias::Dados valida() const
    {
        Baterias::Dados d;
        d.idevento = m_evento;
        d.descricao = QStringLiteral("Bateria 2");
        d.inicio = QStringLiteral("25/12/2006 14:30");
        d.duracaotempo = 10.0;
        d.duracaovoltas = 2.0;
        d.voltaMinima = QStringLiteral("  :  ");
        return d;
    }

private Q_SLOTS:
    void init()
    {
        m_pasta = std::make_unique<PastaTeste>();
        m_db = std::make_unique<Database>(QStringLiteral("teste"));
        m_db->abre(m_pasta->banco());
        m_evento = bt::evento(*m_db, QStringLiteral("Copa de Verão"));
        m_outroEvento = bt::evento(*m_db, QStringLiteral("Copa de Inverno"));
        m_final = bt::bateria(*m_db, m_evento, QStringLiteral("Final Única"));
        bt::bateria(*m_db, m_outroEvento, QStringLiteral("Tomada de tempo"));
    }
    void cleanup()
    {
        m_db.reset();
        m_pasta.reset();
    }

    void voltaMinima_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ms");
        QTest::newRow("untouched mask") << "  :  " << 0;
        QTest::newRow("empty text") << "" << 0;
        QTest::newRow("one minute thirty") << "01:30" << 90000;
        QTest::newRow("seconds past 59") << "01:75" << 135000;
        QTest::newRow("blanks count as zero") << "1 :3 " << 630000;
        QTest::newRow("leading blanks") << " 1: 5" << 65000;
        QTest::newRow("only seconds") << "00:45" << 45000;
    }
    void voltaMinima()
    {
        QFETCH(QString, texto);
        QFETCH(int, ms);
        QCOMPARE(Baterias::LeVoltaMinima(texto), ms);
    }

    void voltaMinimaMostrada_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("texto");
        QTest::newRow("none") << qint64(0) << "";
        QTest::newRow("negative is none") << qint64(-5) << "";
        QTest::newRow("90 s") << qint64(90000) << "01:30";
        QTest::newRow("milliseconds dropped") << qint64(65432) << "01:05";
        QTest::newRow("past an hour keeps minutes") << qint64(3600000 + 61000) << "01:01";
    }
    void voltaMinimaMostrada()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, texto);
        QCOMPARE(Baterias::TextoVoltaMinima(ms), texto);
        if (!texto.isEmpty() && ms < 3600000)
            QCOMPARE(qint64(Baterias::LeVoltaMinima(texto)), ms / 1000 * 1000);
    }

    void inicioProgramado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("date and time") << "25/12/2006 14:30" << true;
        QTest::newRow("single-digit time") << "25/12/2006 9:05" << true;
        QTest::newRow("date without time") << "25/12/2006" << false;
        QTest::newRow("mask with blank time") << "25/12/2006   :  " << false;
        QTest::newRow("half a time") << "25/12/2006 14:  " << false;
        QTest::newRow("empty mask") << "  /  /       :  " << false;
        QTest::newRow("impossible date") << "31/02/2006 10:00" << false;
        QTest::newRow("impossible hour") << "25/12/2006 24:00" << false;
        QTest::newRow("time only") << "14:30" << false;
    }
    void inicioProgramado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        DataHora t = 0;
        QCOMPARE(Baterias::LeInicioProgramado(texto, &t), aceito);
        if (aceito) {
            // What the editor shows again reads back to the same instant.
            DataHora deNovo = 0;
            QVERIFY(Baterias::LeInicioProgramado(Baterias::TextoInicioProgramado(t), &deNovo));
            QCOMPARE(deNovo, t);
        }
    }

    void inicioVoltaComoFoiDigitado()
    {
        DataHora t = 0;
        QVERIFY(Baterias::LeInicioProgramado("25/12/2006 14:30", &t));
        QCOMPARE(DeDataHora(t), QDateTime(QDate(2006, 12, 25), QTime(14, 30)));
        QCOMPARE(Baterias::TextoInicioProgramado(t), QStringLiteral("25/12/2006 14:30"));
        QCOMPARE(Baterias::TextoInicioProgramado(QVariant()), QString());
    }

    void numeros()
    {
        QVERIFY(Baterias::LeNumero("").isNull());
        QVERIFY(Baterias::LeNumero("abc").isNull());
        QCOMPARE(Baterias::LeNumero(" 12 ").toDouble(), 12.0);
        QCOMPARE(Baterias::LeNumero("1,5").toDouble(), 1.5);
        QCOMPARE(Baterias::LeNumero("1.5").toDouble(), 1.5);
        QCOMPARE(Baterias::TextoNumero(QVariant(10.0)), QStringLiteral("10"));
        QCOMPARE(Baterias::TextoNumero(QVariant()), QString());
    }

    // Each row breaks the heat in one way; the first failing check wins.
    void checagensEmOrdem_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QVariant>("tempo");
        QTest::addColumn<QVariant>("voltas");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mensagem");

        const QString semDescricao = "Informe a descrição da bateria!";
        const QString semInicio = "Informe a data / hora prevista para o início da bateria!";
        const QString semDuracao =
            "Você deve informar a duração da bateria ao menos em um dos dois campos, por "
            "\"tempo\" ou por \"voltas\"!";
        const QString repetida =
            "Já existe uma bateria cadastarda para este evento com esta mesma descrição!";
        const QVariant nulo;

        QTest::newRow("everything missing") << ""
                                            << "" << nulo << nulo << int(Campo::Descricao) << semDescricao;
        QTest::newRow("no start, no duration")
            << "Bateria 2"
            << "25/12/2006" << nulo << nulo << int(Campo::Inicio) << semInicio;
        QTest::newRow("both durations empty")
            << "Bateria 2"
            << "25/12/2006 14:30" << nulo << nulo << int(Campo::Duracao) << semDuracao;
        QTest::newRow("both durations zero")
            << "Bateria 2"
            << "25/12/2006 14:30" << QVariant(0.0) << QVariant(0.0) << int(Campo::Duracao) << semDuracao;
        QTest::newRow("negative time, empty laps")
            << "Bateria 2"
            << "25/12/2006 14:30" << QVariant(-3.0) << nulo << int(Campo::Duracao) << semDuracao;
        QTest::newRow("same description, other case and accent")
            << "FINAL ÚNICA"
            << "25/12/2006 14:30" << QVariant(10.0) << nulo << int(Campo::Descricao) << repetida;
        QTest::newRow("duplicate wins over nothing after it")
            << "Final Única"
            << "25/12/2006 14:30" << nulo << QVariant(5.0) << int(Campo::Descricao) << repetida;
        QTest::newRow("laps only") << "Bateria 2"
                                   << "25/12/2006 14:30" << QVariant(0.0) << QVariant(5.0)
                                   << int(Campo::Nenhum) << "";
        QTest::newRow("time only") << "Bateria 2"
                                   << "25/12/2006 14:30" << QVariant(15.0) << nulo << int(Campo::Nenhum)
                                   << "";
        QTest::newRow("description of another event")
            << "Tomada de tempo"
            << "25/12/2006 14:30" << QVariant(15.0) << nulo << int(Campo::Nenhum) << "";
    }
    void checagensEmOrdem()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, inicio);
        QFETCH(QVariant, tempo);
        QFETCH(QVariant, voltas);
        QFETCH(int, campo);
        QFETCH(QString, mensagem);
        Baterias::Dados d = valida();
        d.descricao = descricao;
        d.inicio = inicio;
        d.duracaotempo = tempo;
        d.duracaovoltas = voltas;
        const Baterias::Checagem c = Baterias::Checa(*m_db, d);
        QCOMPARE(int(c.campo), campo);
        QCOMPARE(c.mensagem, mensagem);
    }

    void aceitaComOsValoresAGravar()
    {
        Baterias::Dados d = valida();
        d.voltaMinima = "01:30";
        const Baterias::Checagem c = Baterias::Checa(*m_db, d);
        QVERIFY(c.ok());
        QCOMPARE(c.tempominimo, 90000);
        QCOMPARE(DeDataHora(c.inicioprogramado), QDateTime(QDate(2006, 12, 25), QTime(14, 30)));
    }

    void alterarSemMudarADescricaoDeixaOProprioIdDeFora()
    {
        Baterias::Dados d = valida();
        d.id = m_final;
        d.descricao = "Final Única";
        QVERIFY(Baterias::Checa(*m_db, d).ok());
        // Another heat of the event renamed to it is still refused.
        const qint64 outra = bt::bateria(*m_db, m_evento, "Classificatória");
        d.id = outra;
        QCOMPARE(Baterias::Checa(*m_db, d).campo, Campo::Descricao);
    }

    void textosComAspasESqlSaoProcuradosComoDigitados()
    {
        const QString estranha = "Bateria d'Ouro \"A\" \\ '; delete from baterias; --";
        bt::bateria(*m_db, m_evento, estranha);
        Baterias::Dados d = valida();
        d.descricao = estranha;
        QCOMPARE(Baterias::Checa(*m_db, d).campo, Campo::Descricao);
        d.descricao = "Bateria d'Ouro";
        QVERIFY(Baterias::Checa(*m_db, d).ok());
        QCOMPARE(bt::conta(*m_db, "select count(*) from baterias"), 3);
    }

    // A title click names a column of the list; anything else sorts by the start.
    void ordemDaColuna_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("ordem");
        QTest::newRow("start") << "inicioprogramado" << "inicioprogramado";
        QTest::newRow("upper case") << "DESCRICAO" << "descricao";
        QTest::newRow("time") << "duracaotempo" << "duracaotempo";
        QTest::newRow("laps") << "duracaovoltas" << "duracaovoltas";
        QTest::newRow("another table's column") << "datainicio" << "inicioprogramado";
        QTest::newRow("statement text") << "descricao; delete from baterias" << "inicioprogramado";
        QTest::newRow("empty") << "" << "inicioprogramado";
    }
    void ordemDaColuna()
    {
        QFETCH(QString, campo);
        QFETCH(QString, ordem);
        QCOMPARE(Baterias::OrdemDaColuna(campo), ordem);
    }

    // The heats list of an event in each order a title click gives: texts
    // ignoring letter case, dates and numbers by value (12 laps after 2).
    void listaDoEventoNaOrdem_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QStringList>("baterias");
        QTest::newRow("start") << "inicioprogramado" << QStringList{"bravo", "Final Única", "Alfa"};
        QTest::newRow("description") << "descricao" << QStringList{"Alfa", "bravo", "Final Única"};
        QTest::newRow("time") << "duracaotempo" << QStringList{"Alfa", "Final Única", "bravo"};
        QTest::newRow("laps") << "duracaovoltas" << QStringList{"bravo", "Final Única", "Alfa"};
        QTest::newRow("unknown column sorts by start")
            << "descricao desc, (select 1)" << QStringList{"bravo", "Final Única", "Alfa"};
    }
    void listaDoEventoNaOrdem()
    {
        QFETCH(QString, ordem);
        QFETCH(QStringList, baterias);
        bt::bateria(*m_db, m_evento, "bravo", QDateTime(QDate(2006, 12, 25), QTime(10, 0)), 30, 1);
        bt::bateria(*m_db, m_evento, "Alfa", QDateTime(QDate(2006, 12, 25), QTime(16, 0)), 5, 12);
        Dataset lista(m_db.get(), QStringLiteral("TBaterias"));
        Baterias::AbreBateriasDoEvento(lista, m_evento, ordem);
        QStringList lidas;
        for (int i = 0; i < lista.rowCount(); ++i)
            lidas << lista.valor(i, QStringLiteral("descricao")).toString();
        QCOMPARE(lidas, baterias);

        Baterias::AbreBateriasDoEvento(lista, -1, ordem);
        QVERIFY(lista.isOpen());
        QCOMPARE(lista.rowCount(), 0);
    }

    void inscritosEmOrdemDeLargadaEPorNome()
    {
        const qint64 kart = bt::veiculo(*m_db, bt::marca(*m_db, "Marca"), "Kart");
        bt::inscricao(*m_db, m_final, bt::piloto(*m_db, "Ana"), kart, "3", 2);
        bt::inscricao(*m_db, m_final, bt::piloto(*m_db, "Rui"), kart, "1", 1);
        bt::inscricao(*m_db, m_final, bt::piloto(*m_db, "Bia"), kart, "2", 1);
        const qint64 outra = bt::bateria(*m_db, m_evento, "Outra");
        bt::inscricao(*m_db, outra, bt::piloto(*m_db, "Caio"), kart, "4", 1);
        Dataset inscritos(m_db.get(), QStringLiteral("QPilotosBateria"));
        Baterias::AbreInscritos(inscritos, m_final);
        QStringList nomes;
        for (int i = 0; i < inscritos.rowCount(); ++i)
            nomes << inscritos.valor(i, QStringLiteral("piloto")).toString();
        QCOMPARE(nomes, QStringList({"Bia", "Rui", "Ana"}));

        Baterias::AbreInscritos(inscritos, -1);
        QVERIFY(inscritos.isOpen());
        QCOMPARE(inscritos.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBaterias)
#include "tst_baterias.moc"
