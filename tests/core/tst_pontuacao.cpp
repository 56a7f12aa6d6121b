// Points per position of a heat: the standard tables as they are written into
// a heat, the question asked before an existing table is replaced, the
// replacement being all or nothing, the position proposed for a new row, the
// checks of the row editor, and the championship standings that sum the
// points of the final positions.

#include "core/scoring/Pontuacao.h"
#include "support/TestSupport.h"
#include "support/BateriasTeste.h"

#include <QtTest>

using Mensagens::Resposta;
namespace bt = BateriasTeste;

namespace {

const QString kConfirmaAdocao = QStringLiteral(
    "Ao adotar este padrão a pontuação existente será excluída! Confirma a adoção da pontuação selecionada?");

const Pontuacao::TabelaPadrao& tabela(const QString& nome)
{
    for (const auto& t : Pontuacao::TabelasPadrao())
        if (t.nome == nome)
            return t;
    qFatal("tabela padrão ausente");
}

} // namespace

class TestPontuacao : public QObject {
    Q_OBJECT
    std::unique_ptr<PastaTeste> m_pasta;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Mensagens::MensagensRoteiro> m_mensagens;
    qint64 m_evento = 0;
    qint64 m_bateria = 0;
    qint64 m_outra = 0;

    void linha(qint64 idbateria, int posicao, int pontos)
    {
        bt::insere(*m_db, "insert into pontuacaobateria (idbateria, posicao, pontos) values (?, ?, ?)",
                   {idbateria, posicao, pontos});
    }
    qint64 idDaPosicao(qint64 idbateria, int posicao)
    {
        return m_db->valor("select id from pontuacaobateria where idbateria=? and posicao=?", {idbateria, posicao})
            .toLongLong();
    }
    // "posição:pontos" of the heat's rows, by position.
    QStringList tabelaDa(qint64 idbateria)
    {
        QStringList r;
        QSqlQuery q = m_db->executa(
            "select posicao, pontos from pontuacaobateria where idbateria=? order by posicao", {idbateria});
        while (q.next())
            r << q.value(0).toString() + ":" + q.value(1).toString();
        return r;
    }
    static QStringList esperada(const QList<int>& pontos)
    {
        QStringList r;
        for (int i = 0; i < pontos.size(); ++i)
            r << QStringLiteral("%1:%2").arg(i + 1).arg(pontos.at(i));
        return r;
    }

private Q_SLOTS:
    void init()
    {
        m_pasta = std::make_unique<PastaTeste>();
        m_db = std::make_unique<Database>(QStringLiteral("teste"));
        m_db->abre(m_pasta->banco());
        m_mensagens = std::make_unique<Mensagens::MensagensRoteiro>();
        m_evento = bt::evento(*m_db, QStringLiteral("Copa de Verão"));
        m_bateria = bt::bateria(*m_db, m_evento, QStringLiteral("Final"));
        m_outra = bt::bateria(*m_db, m_evento, QStringLiteral("Classificatória"));
        linha(m_outra, 1, 3);
    }
    void cleanup()
    {
        m_mensagens.reset();
        m_db.reset();
        m_pasta.reset();
    }

    void tabelaPadraoNumaBateriaSemLinhasNaoPergunta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QList<int>>("pontos");
        QTest::newRow("F1") << "Fórmula 1" << QList<int>{10, 8, 6, 5, 4, 3, 2, 1};
        QTest::newRow("Moto GP") << "Mundial de Moto GP"
                                 << QList<int>{25, 20, 16, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("Motocross") << "Mundial de Motocross"
                                   << QList<int>{25, 22, 20, 18, 16, 15, 14, 13, 12, 11,
                                                 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
        QTest::newRow("Stock Car") << "Stock Car" << QList<int>{25, 20, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    }
    void tabelaPadraoNumaBateriaSemLinhasNaoPergunta()
    {
        QFETCH(QString, nome);
        QFETCH(QList<int>, pontos);
        m_mensagens->padrao = Resposta::Nao; // a question would stop the adoption
        QVERIFY(Pontuacao::AdotaPadrao(*m_db, m_bateria, tabela(nome)));
        QVERIFY(m_mensagens->registros.isEmpty());
        QCOMPARE(tabelaDa(m_bateria), esperada(pontos));
        QCOMPARE(tabelaDa(m_outra), QStringList{"1:3"});
    }

    void menuNaOrdemDasTabelas()
    {
        QStringList nomes;
        for (const auto& t : Pontuacao::TabelasPadrao())
            nomes << t.nome;
        QCOMPARE(nomes, QStringList({"Fórmula 1", "Mundial de Moto GP", "Mundial de Motocross", "Stock Car"}));
    }

    void tabelaPadraoSobreTabelaPropriaPergunta_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("yes replaces") << true;
        QTest::newRow("no keeps") << false;
    }
    void tabelaPadraoSobreTabelaPropriaPergunta()
    {
        QFETCH(bool, sim);
        linha(m_bateria, 1, 50);
        linha(m_bateria, 2, 30);
        linha(m_bateria, 20, 1);
        m_mensagens->responde(sim ? Resposta::Sim : Resposta::Nao);

        QCOMPARE(Pontuacao::AdotaPadrao(*m_db, m_bateria, tabela("Stock Car")), sim);
        QCOMPARE(m_mensagens->textos(), QStringList{kConfirmaAdocao});
        QCOMPARE(m_mensagens->registros.first().tipo, Mensagens::Tipo::Confirmacao);
        QCOMPARE(m_mensagens->registros.first().botoes, Mensagens::Botoes::SimNao);
        if (sim)
            QCOMPARE(tabelaDa(m_bateria), QStringList({"1:25", "2:20", "3:16", "4:14", "5:12", "6:10", "7:9", "8:8",
                                                       "9:7", "10:6", "11:5", "12:4", "13:3", "14:2", "15:1"}));
        else
            QCOMPARE(tabelaDa(m_bateria), QStringList({"1:50", "2:30", "20:1"}));
        QCOMPARE(tabelaDa(m_outra), QStringList{"1:3"});
    }

    // A statement that fails half way leaves the heat with its old table.
    void falhaNoMeioMantemATabelaAntiga()
    {
        linha(m_bateria, 1, 50);
        linha(m_bateria, 2, 30);
        if (BancoDeTeste::postgres()) {
            m_db->executa("create function recusa_quinta() returns trigger language plpgsql as $$ begin "
                          "if new.posicao = 5 then raise exception 'posição recusada'; end if; return new; end $$");
            m_db->executa("create trigger recusa_quinta before insert on pontuacaobateria "
                          "for each row execute function recusa_quinta()");
        } else {
            m_db->executa("create trigger recusa_quinta before insert on pontuacaobateria when new.posicao = 5 "
                          "begin select raise(abort, 'posição recusada'); end");
        }
        QVERIFY_THROWS_EXCEPTION(DbError, Pontuacao::SubstituiPelaTabela(*m_db, m_bateria, tabela("Fórmula 1")));
        QCOMPARE(tabelaDa(m_bateria), QStringList({"1:50", "2:30"}));
        // The connection is usable afterwards, outside any transaction.
        linha(m_bateria, 3, 10);
        QCOMPARE(tabelaDa(m_bateria), QStringList({"1:50", "2:30", "3:10"}));
    }

    void posicaoProposta_data()
    {
        QTest::addColumn<QList<int>>("posicoes");
        QTest::addColumn<int>("proposta");
        QTest::newRow("empty heat") << QList<int>{} << 1;
        QTest::newRow("three rows") << QList<int>{1, 2, 3} << 4;
        // The proposal counts rows; it does not look for a gap or the highest position.
        QTest::newRow("rows with a gap") << QList<int>{1, 2, 5} << 4;
    }
    void posicaoProposta()
    {
        QFETCH(QList<int>, posicoes);
        QFETCH(int, proposta);
        for (int p : posicoes)
            linha(m_bateria, p, 10 - p);
        QCOMPARE(Pontuacao::PosicaoProposta(*m_db, m_bateria), proposta);
    }

    // The heat's own rows, by position.
    void tabelaDaBateriaAberta()
    {
        linha(m_bateria, 2, 30);
        linha(m_outra, 1, 99);
        linha(m_bateria, 1, 50);
        Dataset pontuacao(m_db.get(), QStringLiteral("TPontuacaoBateria"));
        Pontuacao::AbreDaBateria(pontuacao, m_bateria);
        QCOMPARE(pontuacao.rowCount(), 2);
        QCOMPARE(pontuacao.valor(0, QStringLiteral("pontos")).toInt(), 50);
        QCOMPARE(pontuacao.valor(1, QStringLiteral("pontos")).toInt(), 30);
    }

    void verificaPontuacao_data()
    {
        QTest::addColumn<int>("posicaoPropria"); // position of the row being edited; 0 for a new row
        QTest::addColumn<QVariant>("posicao");
        QTest::addColumn<QVariant>("pontos");
        QTest::addColumn<QString>("mensagem"); // empty: accepted
        QTest::addColumn<QString>("campo");
        const QString informePosicao = QStringLiteral("Informe a posição!");
        const QString informePontos = QStringLiteral("Informe a pontuação!");
        const QString duplicada = QStringLiteral("Já existe uma pontação cadastrada para esta posição!");
        QTest::newRow("no position") << 0 << QVariant() << QVariant(10) << informePosicao << "posicao";
        QTest::newRow("nothing at all: position first")
            << 0 << QVariant() << QVariant() << informePosicao << "posicao";
        QTest::newRow("empty position text") << 0 << QVariant(QString()) << QVariant(10) << informePosicao
                                             << "posicao";
        QTest::newRow("no points") << 0 << QVariant(4) << QVariant() << informePontos << "pontos";
        QTest::newRow("empty points text") << 0 << QVariant(4) << QVariant(QString()) << informePontos << "pontos";
        QTest::newRow("empty points before duplicate")
            << 0 << QVariant(3) << QVariant() << informePontos << "pontos";
        QTest::newRow("new at a taken position") << 0 << QVariant(3) << QVariant(6) << duplicada << "posicao";
        QTest::newRow("new, position typed as text") << 0 << QVariant(QStringLiteral("3")) << QVariant(6)
                                                     << duplicada << "posicao";
        QTest::newRow("new at a free position") << 0 << QVariant(4) << QVariant(5) << QString() << QString();
        QTest::newRow("position taken only in another heat")
            << 0 << QVariant(7) << QVariant(5) << QString() << QString();
        QTest::newRow("zero points is a value") << 0 << QVariant(4) << QVariant(0) << QString() << QString();
        QTest::newRow("edit keeping its own position")
            << 3 << QVariant(3) << QVariant(7) << QString() << QString();
        QTest::newRow("edit onto another row's position")
            << 2 << QVariant(3) << QVariant(7) << duplicada << "posicao";
        QTest::newRow("edit to a free position") << 2 << QVariant(9) << QVariant(7) << QString() << QString();
    }
    void verificaPontuacao()
    {
        QFETCH(int, posicaoPropria);
        QFETCH(QVariant, posicao);
        QFETCH(QVariant, pontos);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        for (int p = 1; p <= 3; ++p)
            linha(m_bateria, p, 10 - p);
        // Only the heat's own rows count.
        linha(m_outra, 7, 2);
        const QVariant idProprio =
            posicaoPropria > 0 ? QVariant(idDaPosicao(m_bateria, posicaoPropria)) : QVariant();
        Dataset aux(m_db.get(), QStringLiteral("QAux"));

        const auto falha = Pontuacao::VerificaPontuacao(aux, m_bateria, idProprio, posicao, pontos);
        if (mensagem.isEmpty()) {
            QVERIFY2(!falha, qPrintable(falha ? falha->mensagem : QString()));
        } else {
            QVERIFY(falha);
            QCOMPARE(falha->mensagem, mensagem);
            QCOMPARE(falha->campo, campo);
        }
        QVERIFY(m_mensagens->registros.isEmpty());
    }

    // Two heats of a championship scored with "Fórmula 1": 2nd twice gives
    // 10 x 0 + 8 + 8 = 16; 9th twice gives nothing and no row. A heat of
    // another championship does not count.
    void campeonatoSomaOsPontosDasPosicoesFinais()
    {
        Database& db = *m_db;
        const qint64 estadual = bt::campeonato(db, QStringLiteral("Estadual"));
        const qint64 outro = bt::campeonato(db, QStringLiteral("Regional"));
        const qint64 categoria = bt::categoria(db, QStringLiteral("Graduados"));
        const qint64 kart = bt::veiculo(db, bt::marca(db, QStringLiteral("Birel")), QStringLiteral("AM29"));
        const qint64 segundo = bt::piloto(db, QStringLiteral("Segundo"));
        const qint64 nono = bt::piloto(db, QStringLiteral("Nono"));

        auto bateriaCom = [&](const QString& descricao, qint64 campeonato, int posSegundo, int posNono) {
            const qint64 b = bt::bateria(db, m_evento, descricao);
            db.executa("update baterias set idcampeonato=? where id=?", {campeonato, b});
            QVERIFY(Pontuacao::AdotaPadrao(db, b, tabela("Fórmula 1")));
            const qint64 i1 = bt::inscricao(db, b, segundo, kart, "2", 1, categoria);
            const qint64 i2 = bt::inscricao(db, b, nono, kart, "9", 2, categoria);
            for (const auto& [insc, pos] : {std::pair{i1, posSegundo}, std::pair{i2, posNono}})
                db.executa("update pilotosbateria set posicaofinal=?, posicaofinalcategoria=? where id=?",
                           {pos, pos, insc});
        };
        bateriaCom(QStringLiteral("Primeira"), estadual, 2, 9);
        bateriaCom(QStringLiteral("Segunda"), estadual, 2, 9);
        bateriaCom(QStringLiteral("Outra"), outro, 1, 9);

        QSqlQuery q = db.executa(
            "select * from cpontuacaocampeonato where idcampeonato=? order by categoria, pontos desc", {estadual});
        QVERIFY(q.next());
        QCOMPARE(q.value("piloto").toString(), QStringLiteral("Segundo"));
        QCOMPARE(q.value("pontos").toInt(), 16);
        QCOMPARE(q.value("categoria").toString(), QStringLiteral("Graduados"));
        QCOMPARE(q.value("descricao").toString(), QStringLiteral("Estadual"));
        QVERIFY(!q.next());
        QVERIFY(m_mensagens->registros.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPontuacao)
#include "tst_pontuacao.moc"
