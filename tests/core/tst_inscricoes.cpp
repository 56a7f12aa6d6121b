// Inscriptions: the proposed start position, the checks of "Salvar" in their
// order, adding a driver to another heat of the event, and removing one.

#include "core/registrations/Inscricao.h"
#include "support/TestSupport.h"
#include "support/BateriasTeste.h"

#include <QSqlRecord>
#include <QtTest>

using Inscricao::Campo;
namespace bt = BateriasTeste;

class TestInscricoes : public QObject {
    Q_OBJECT
    std::unique_ptr<PastaTeste> m_pasta;
    std::unique_ptr<Database> m_db;
    qint64 m_evento = 0, m_bateria = 0, m_outra = 0, m_vazia = 0;
    qint64 m_ana = 0, m_beto = 0, m_caio = 0;
    qint64 m_kart = 0, m_kart2 = 0, m_cat = 0;
    qint64 m_inscAna = 0;

    Inscricao::Dados nova(qint64 piloto, const QString& numero, qint64 posicao) const
    {
        Inscricao::Dados d;
        d.idbateria = m_bateria;
        d.idpiloto = piloto;
        d.idveiculo = m_kart;
        d.numero = numero;
        d.posicaolargada = posicao;
        return d;
    }

private Q_SLOTS:
    void init()
    {
        m_pasta = std::make_unique<PastaTeste>();
        m_db = std::make_unique<Database>(QStringLiteral("teste"));
        m_db->abre(m_pasta->banco());
        auto& db = *m_db;
        m_evento = bt::evento(db, "Copa de Verão");
        m_bateria = bt::bateria(db, m_evento, "Bateria 1");
        m_outra = bt::bateria(db, m_evento, "Bateria 2");
        m_vazia = bt::bateria(db, m_evento, "Bateria 3");
        m_ana = bt::piloto(db, "Ana d'Ávila");
        m_beto = bt::piloto(db, "Beto");
        m_caio = bt::piloto(db, "Caio");
        const qint64 marca = bt::marca(db, "Birel");
        m_kart = bt::veiculo(db, marca, "AM29");
        m_kart2 = bt::veiculo(db, marca, "RY30");
        m_cat = bt::categoria(db, "Júnior");
        // Bateria 1: Ana 1 (#7a), Beto 2 (#12), and nobody at 3 and 4, Caio 5 (#3).
        m_inscAna = bt::inscricao(db, m_bateria, m_ana, m_kart, "7a", 1, m_cat, "Equipe \"Azul\"");
        bt::inscricao(db, m_bateria, m_beto, m_kart, "12", 2);
        bt::inscricao(db, m_bateria, m_caio, m_kart2, "3", 5);
    }
    void cleanup()
    {
        m_db.reset();
        m_pasta.reset();
    }

    void posicaoProposta()
    {
        QCOMPARE(Inscricao::ProximaPosicaoLargada(*m_db, m_vazia), qint64(1));
        QCOMPARE(Inscricao::ProximaPosicaoLargada(*m_db, m_bateria), qint64(6));
        // Only zeros in use: one more than 0.
        bt::inscricao(*m_db, m_outra, m_ana, m_kart, "7", 0);
        QCOMPARE(Inscricao::ProximaPosicaoLargada(*m_db, m_outra), qint64(1));
    }

    void leInteiro()
    {
        QVERIFY(Inscricao::LeInteiro("").isNull());
        QVERIFY(Inscricao::LeInteiro("2,5").isNull());
        QVERIFY(Inscricao::LeInteiro("x").isNull());
        QCOMPARE(Inscricao::LeInteiro(" 6 ").toLongLong(), 6);
        QCOMPARE(Inscricao::LeInteiro("-1").toLongLong(), -1);
    }

    // A new inscription in Bateria 1, broken one way per row.
    void checagensEmOrdem_data()
    {
        QTest::addColumn<QVariant>("posicao");
        QTest::addColumn<QString>("piloto");
        QTest::addColumn<bool>("comVeiculo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mensagem");
        const QVariant nulo;

        QTest::newRow("nothing filled")
            << nulo << "" << false << "" << int(Campo::Ordem) << "Informe a ordem de largada do piloto!";
        QTest::newRow("negative position") << QVariant(-1) << "" << false << "" << int(Campo::Ordem)
                                           << "Informe a ordem de largada do piloto!";
        QTest::newRow("no driver") << QVariant(6) << "" << false << "" << int(Campo::Piloto)
                                   << "Informe o nome do piloto!";
        QTest::newRow("no vehicle") << QVariant(6) << "new" << false << "" << int(Campo::Veiculo)
                                    << "Informe o veículo utilizado pelo piloto!";
        QTest::newRow("no number") << QVariant(6) << "new" << true << "" << int(Campo::Numero)
                                   << "Informe o número do piloto!";
        QTest::newRow("position taken, and driver and number too")
            << QVariant(2) << "Ana" << true << "12" << int(Campo::Ordem)
            << "Já existe um outro piloto (Beto) usando a mesma posicaolargada de largada '2'!";
        QTest::newRow("driver already in the heat, number taken too")
            << QVariant(6) << "Ana" << true << "12" << int(Campo::Piloto)
            << "O piloto já foi cadastrado anteriormente para esta bateria!";
        QTest::newRow("number taken") << QVariant(6) << "new" << true << "12" << int(Campo::Numero)
                                      << "Já existe um outro piloto (Beto) usando o número '12'!";
        QTest::newRow("number taken in another letter case")
            << QVariant(6) << "new" << true << "7A" << int(Campo::Numero)
            << "Já existe um outro piloto (Ana d'Ávila) usando o número '7A'!";
        QTest::newRow("position 0 never collides")
            << QVariant(0) << "new" << true << "8" << int(Campo::Nenhum) << "";
        QTest::newRow("gap position free") << QVariant(3) << "new" << true << "8" << int(Campo::Nenhum) << "";
    }
    void checagensEmOrdem()
    {
        QFETCH(QVariant, posicao);
        QFETCH(QString, piloto);
        QFETCH(bool, comVeiculo);
        QFETCH(QString, numero);
        QFETCH(int, campo);
        QFETCH(QString, mensagem);

        Inscricao::Dados d;
        d.idbateria = m_bateria;
        d.posicaolargada = posicao;
        if (piloto == "Ana")
            d.idpiloto = m_ana;
        else if (piloto == "new")
            d.idpiloto = bt::piloto(*m_db, "Dani");
        if (comVeiculo)
            d.idveiculo = m_kart;
        d.numero = numero;
        const Inscricao::Checagem c = Inscricao::Checa(*m_db, d);
        QCOMPARE(int(c.campo), campo);
        QCOMPARE(c.mensagem, mensagem);
    }

    void zeroPodeRepetirTresNao()
    {
        const qint64 dani = bt::piloto(*m_db, "Dani");
        bt::inscricao(*m_db, m_bateria, dani, m_kart, "20", 0);
        QVERIFY(Inscricao::Checa(*m_db, nova(bt::piloto(*m_db, "Edu"), "21", 0)).ok());

        bt::inscricao(*m_db, m_bateria, bt::piloto(*m_db, "Fábio"), m_kart, "22", 3);
        const Inscricao::Checagem c = Inscricao::Checa(*m_db, nova(bt::piloto(*m_db, "Gil"), "23", 3));
        QCOMPARE(c.campo, Campo::Ordem);
        QCOMPARE(c.mensagem,
                 QStringLiteral("Já existe um outro piloto (Fábio) usando a mesma posicaolargada de "
                                "largada '3'!"));
    }

    void mesmoNumeroEmOutraBateriaPode()
    {
        Inscricao::Dados d = nova(m_ana, "12", 1);
        d.idbateria = m_outra;
        QVERIFY(Inscricao::Checa(*m_db, d).ok());
    }

    void alterarSemMudarNadaDeixaOProprioIdDeFora()
    {
        Inscricao::Dados d = nova(m_ana, "7a", 1);
        d.id = m_inscAna;
        QVERIFY(Inscricao::Checa(*m_db, d).ok());
        // Changing it to Beto's number or position is still refused.
        d.numero = "12";
        QCOMPARE(Inscricao::Checa(*m_db, d).campo, Campo::Numero);
        d.numero = "7a";
        d.posicaolargada = 2;
        QCOMPARE(Inscricao::Checa(*m_db, d).campo, Campo::Ordem);
        d.posicaolargada = 1;
        d.idpiloto = m_beto;
        QCOMPARE(Inscricao::Checa(*m_db, d).campo, Campo::Piloto);
    }

    void numeroComAspasEhProcuradoComoDigitado()
    {
        const QString numero = "1'; --";
        bt::inscricao(*m_db, m_bateria, bt::piloto(*m_db, "O'Hara"), m_kart, numero, 7);
        const Inscricao::Checagem c = Inscricao::Checa(*m_db, nova(bt::piloto(*m_db, "Dani"), numero, 8));
        QCOMPARE(c.mensagem, QStringLiteral("Já existe um outro piloto (O'Hara) usando o número '1'; --'!"));
        QVERIFY(Inscricao::Checa(*m_db, nova(bt::piloto(*m_db, "Edu"), "1'", 9)).ok());
    }

    // Beto carries transponder 5001 in Bateria 1; Caio 6001 in Bateria 2.
    void transponderLivreNaBateria_data()
    {
        QTest::addColumn<QString>("quem");
        QTest::addColumn<QString>("transponder");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("none") << "new" << "" << "";
        QTest::newRow("free") << "new" << "5002" << "";
        QTest::newRow("taken") << "new" << " 5001 " << "Já existe um outro piloto (Beto) usando o transponder '5001'!";
        QTest::newRow("taken in another heat only") << "new" << "6001" << "";
        QTest::newRow("own, unchanged") << "Beto" << "5001" << "";
        const QString invalido = "Informe o transponder somente com números (de 1 a 4294967295)!";
        QTest::newRow("zero") << "new" << "0" << invalido;
        QTest::newRow("beyond 32 bits") << "new" << "4294967296" << invalido;
        QTest::newRow("largest") << "new" << "4294967295" << "";
        QTest::newRow("letters") << "new" << "12a" << invalido;
    }
    void transponderLivreNaBateria()
    {
        QFETCH(QString, quem);
        QFETCH(QString, transponder);
        QFETCH(QString, mensagem);
        const qint64 beto = m_db->valor("select id from pilotosbateria where idpiloto=? and idbateria=?",
                                        {m_beto, m_bateria}).toLongLong();
        m_db->executa("update pilotosbateria set transponder=5001 where id=?", {beto});
        const qint64 caio = bt::inscricao(*m_db, m_outra, m_caio, m_kart, "3", 1);
        m_db->executa("update pilotosbateria set transponder=6001 where id=?", {caio});

        Inscricao::Dados d = quem == "Beto" ? nova(m_beto, "12", 2) : nova(bt::piloto(*m_db, "Dani"), "44", 6);
        if (quem == "Beto")
            d.id = beto;
        d.transponder = transponder;
        const Inscricao::Checagem c = Inscricao::Checa(*m_db, d);
        QCOMPARE(c.mensagem, mensagem);
        QCOMPARE(int(c.campo), int(mensagem.isEmpty() ? Campo::Nenhum : Campo::Transponder));
    }

    // A new inscription is offered the transponder of the driver's latest
    // inscription that has one; adding the driver to another heat copies it
    // when nobody there carries it.
    void transponderAnteriorEAdicionar()
    {
        QVERIFY(Inscricao::TransponderAnterior(*m_db, m_ana).isNull());
        m_db->executa("update pilotosbateria set transponder=7001 where id=?", {m_inscAna});
        const qint64 segunda = bt::inscricao(*m_db, m_outra, m_ana, m_kart, "7a", 1);
        QCOMPARE(Inscricao::TransponderAnterior(*m_db, m_ana).toLongLong(), 7001);
        m_db->executa("update pilotosbateria set transponder=7002 where id=?", {segunda});
        QCOMPARE(Inscricao::TransponderAnterior(*m_db, m_ana).toLongLong(), 7002);
        bt::inscricao(*m_db, bt::bateria(*m_db, m_evento, "Bateria 4"), m_ana, m_kart, "7a", 1);
        QCOMPARE(Inscricao::TransponderAnterior(*m_db, m_ana).toLongLong(), 7002);

        const Inscricao::Origem o{m_ana, m_kart, "7a", {}, 7002};
        const Inscricao::Adicao livre = Inscricao::Adiciona(*m_db, o, m_vazia);
        QCOMPARE(m_db->valor("select transponder from pilotosbateria where id=?", {livre.id}).toLongLong(), 7002);
        const qint64 b5 = bt::bateria(*m_db, m_evento, "Bateria 5");
        const qint64 beto = bt::inscricao(*m_db, b5, m_beto, m_kart, "12", 1);
        m_db->executa("update pilotosbateria set transponder=7002 where id=?", {beto});
        const Inscricao::Adicao ocupado = Inscricao::Adiciona(*m_db, o, b5);
        QVERIFY(ocupado.ok());
        QVERIFY(m_db->valor("select transponder from pilotosbateria where id=?", {ocupado.id}).isNull());
    }

    void adicionarCopiaNumeroVeiculoEEquipeSemCategoria()
    {
        // Bateria 2 has positions 1 to 4 in use.
        for (int p = 1; p <= 4; ++p)
            bt::inscricao(*m_db, m_outra, bt::piloto(*m_db, QStringLiteral("Outro %1").arg(p)), m_kart2,
                          QString::number(100 + p), p);
        // The number of the editor is copied as it stands, even when another
        // driver of that heat has it.
        bt::inscricao(*m_db, m_vazia, m_beto, m_kart, "7a", 1);

        Inscricao::Origem o{m_ana, m_kart, "7a", "Equipe \"Azul\"", {}};
        const Inscricao::Adicao a = Inscricao::Adiciona(*m_db, o, m_outra);
        QVERIFY(a.ok());
        QSqlQuery q = m_db->executa("select idbateria, idpiloto, idveiculo, numero, equipe, posicaolargada, "
                                    "idcategoria from pilotosbateria where id=?",
                                    {a.id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), m_outra);
        QCOMPARE(q.value(1).toLongLong(), m_ana);
        QCOMPARE(q.value(2).toLongLong(), m_kart);
        QCOMPARE(q.value(3).toString(), QStringLiteral("7a"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("Equipe \"Azul\""));
        QCOMPARE(q.value(5).toLongLong(), qint64(5));
        QVERIFY(q.value(6).isNull());

        const Inscricao::Adicao b = Inscricao::Adiciona(*m_db, o, m_vazia);
        QVERIFY(b.ok());
        QCOMPARE(m_db->valor("select posicaolargada from pilotosbateria where id=?", {b.id}).toLongLong(), 2);
    }

    void adicionarRecusaBateriaOndeOPilotoJaEsta()
    {
        const int antes = bt::conta(*m_db, "select count(*) from pilotosbateria");
        const Inscricao::Adicao a = Inscricao::Adiciona(*m_db, {m_ana, m_kart, "99", QVariant(), {}}, m_bateria);
        QCOMPARE(
            a.mensagem,
            QStringLiteral("O piloto selecionado já foi cadastrado anteriormente na bateria selecionada!"));
        QCOMPARE(bt::conta(*m_db, "select count(*) from pilotosbateria"), antes);
    }

    void inscricoesDoPilotoNoEvento()
    {
        const qint64 outroEvento = bt::evento(*m_db, "Outra copa");
        bt::inscricao(*m_db, bt::bateria(*m_db, outroEvento, "A"), m_ana, m_kart, "7", 1);
        bt::inscricao(*m_db, m_vazia, m_ana, m_kart, "7", 1);
        QSqlQuery q = m_db->executa(Inscricao::SqlInscricoesDoPiloto(), {m_ana, m_evento});
        QStringList baterias;
        while (q.next())
            baterias << q.value(q.record().indexOf("bateria")).toString();
        QCOMPARE(baterias, QStringList({"Bateria 1", "Bateria 3"}));
        QVERIFY(!m_db->executa(Inscricao::SqlNenhumaInscricao()).next());
    }

    void excluirLevaAsPassagens()
    {
        bt::passagem(*m_db, m_inscAna, 0);
        bt::passagem(*m_db, m_inscAna, 1);
        Inscricao::Exclui(*m_db, m_inscAna);
        QCOMPARE(bt::conta(*m_db, "select count(*) from pilotosbateria where id=?", {m_inscAna}), 0);
        QCOMPARE(bt::conta(*m_db, "select count(*) from tempos"), 0);
    }
};

QTEST_GUILESS_MAIN(TestInscricoes)
#include "tst_inscricoes.moc"
