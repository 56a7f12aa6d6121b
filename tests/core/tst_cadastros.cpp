// The logic behind the registration windows: duplicate lookups (own record
// left out, letter case ignored, typed text taken as typed), the list order
// and incremental search, and the checks of events and drivers.

#include "core/registrations/Baterias.h"
#include "core/registrations/Cadastros.h"
#include "core/registrations/Eventos.h"
#include "core/registrations/Inscricao.h"
#include "core/registrations/Pilotos.h"
#include "core/registrations/Veiculos.h"
#include "support/TestSupport.h"

#include <QtTest>

namespace {
qint64 insere(Database& db, const QString& sql, const QVariantList& valores)
{
    return db.executa(sql, valores).lastInsertId().toLongLong();
}
} // namespace

class TestCadastros : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void duplicadoDeDescricao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("proprio"); // description of the record being edited; empty for a new one
        QTest::addColumn<bool>("encontra");

        QTest::newRow("igual") << "Élite" << "" << true;
        QTest::newRow("maiúsculas com acento") << "ÉLITE" << "" << true;
        QTest::newRow("minúsculas") << "élite" << "" << true;
        QTest::newRow("o próprio registro") << "Élite" << "Élite" << false;
        QTest::newRow("o próprio em outra caixa") << "ÉLITE" << "Élite" << false;
        QTest::newRow("igual a outro registro") << "Élite" << "Kart's" << true;
        QTest::newRow("outra descrição") << "Elitex" << "" << false;
        QTest::newRow("apóstrofo") << "KART'S" << "" << true;
        QTest::newRow("barra invertida e aspas") << "a\\b \"c\"" << "" << true;
        QTest::newRow("fragmento de SQL") << "x' or '1'='1" << "" << false;
        QTest::newRow("comentário de SQL") << "Élite' --" << "" << false;
    }

    void duplicadoDeDescricao()
    {
        QFETCH(QString, texto);
        QFETCH(QString, proprio);
        QFETCH(bool, encontra);

        AmbienteDM amb;
        Database& db = amb.dm->db;
        QHash<QString, qint64> ids;
        for (const QString& d : {QStringLiteral("Élite"), QStringLiteral("Kart's"), QStringLiteral("a\\b \"c\"")})
            ids[d] = insere(db, "insert into marcas (descricao) values (?)", {d});

        const QVariant id = proprio.isEmpty() ? QVariant() : QVariant(ids.value(proprio));
        const Consulta c = ConsultaDuplicado(db.dialeto(), "marcas", "descricao", texto, {}, id);
        QCOMPARE(Encontra(amb.dm->QAux, c), encontra);
        // The text never reaches the statement: it is bound.
        QVERIFY(!c.sql.contains(texto));
    }

    void veiculoDeMesmaDescricaoEmOutraMarca()
    {
        AmbienteDM amb;
        Database& db = amb.dm->db;
        const qint64 honda = insere(db, "insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 yamaha = insere(db, "insert into marcas (descricao) values (?)", {"Yamaha"});
        const qint64 cg = insere(db, "insert into veiculos (idmarca, descricao) values (?, ?)", {honda, "CG 125"});
        const Dialeto& d = db.dialeto();

        auto existe = [&](qint64 idmarca, const QString& texto, const QVariant& proprio = {}) {
            return Encontra(amb.dm->QAux,
                            ConsultaDuplicado(d, "veiculos", "descricao", texto, {{"idmarca", idmarca}}, proprio));
        };
        QVERIFY(existe(honda, "cg 125"));
        QVERIFY(!existe(yamaha, "CG 125"));
        QVERIFY(!existe(honda, "CG 125", cg));
        // The scratch query keeps the last statement and its rows.
        existe(honda, "CG 125");
        QCOMPARE(amb.dm->QAux.rowCount(), 1);
        QCOMPARE(amb.dm->QAux.asInt("id"), cg);
    }

    // The vehicle's record for its edit window, and its deletion with its
    // inscriptions (and nothing else).
    void veiculoAbertoEExcluido()
    {
        BancoTeste b;
        Database& db = b.db;
        const qint64 marca = insere(db, "insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 cg = insere(db, "insert into veiculos (idmarca, descricao) values (?, ?)", {marca, "CG 125"});
        const qint64 xr = insere(db, "insert into veiculos (idmarca, descricao) values (?, ?)", {marca, "XR 250"});
        const qint64 evento = insere(db, "insert into eventos (descricao) values (?)", {"Copa"});
        const qint64 bateria = insere(db, "insert into baterias (idevento, descricao) values (?, ?)", {evento, "Final"});
        const qint64 piloto = insere(db, "insert into pilotos (nome) values (?)", {"Ana"});
        for (qint64 v : {cg, xr})
            insere(db, "insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero) values (?, ?, ?, ?)",
                   {bateria, piloto, v, QString::number(v)});

        Dataset veiculo(&db, "TVeiculos");
        Veiculos::Abre(veiculo, xr);
        QCOMPARE(veiculo.rowCount(), 1);
        QCOMPARE(veiculo.asString("descricao"), QStringLiteral("XR 250"));
        Veiculos::AbreVazio(veiculo);
        QVERIFY(veiculo.isOpen());
        QVERIFY(veiculo.isEmpty());

        Veiculos::Exclui(db, cg);
        QCOMPARE(db.valor("select count(*) from veiculos").toInt(), 1);
        QCOMPARE(db.valor("select count(*) from veiculos where id=?", {xr}).toInt(), 1);
        QCOMPARE(db.valor("select count(*) from pilotosbateria").toInt(), 1);
        QCOMPARE(db.valor("select count(*) from pilotosbateria where idveiculo=?", {xr}).toInt(), 1);
    }

    // What the windows open: a list in its order ignoring letter case, the
    // heats of one event only, an inscription and its driver's name.
    void aberturasDasJanelas()
    {
        BancoTeste b;
        Database& db = b.db;
        for (const char* m : {"Honda", "bmw", "Audi"})
            insere(db, "insert into marcas (descricao) values (?)", {m});
        Dataset marcas(&db, "TMarcas");
        AbreMarcas(marcas);
        QStringList ordem;
        for (int i = 0; i < marcas.rowCount(); ++i)
            ordem << marcas.valor(i, "descricao").toString();
        QCOMPARE(ordem, QStringList({"Audi", "bmw", "Honda"}));

        const qint64 copa = insere(db, "insert into eventos (descricao) values (?)", {"Copa"});
        const qint64 outro = insere(db, "insert into eventos (descricao) values (?)", {"Outro"});
        insere(db, "insert into baterias (idevento, descricao) values (?, ?)", {copa, "final"});
        const qint64 treino = insere(db, "insert into baterias (idevento, descricao) values (?, ?)", {copa, "Treino"});
        insere(db, "insert into baterias (idevento, descricao) values (?, ?)", {outro, "Alheia"});
        Dataset baterias(&db, "QBaterias");
        Baterias::AbreDoEvento(baterias, copa);
        QCOMPARE(baterias.rowCount(), 2);
        QCOMPARE(baterias.valor(0, "descricao").toString(), QStringLiteral("final"));

        const qint64 veiculo = insere(db, "insert into veiculos (idmarca, descricao) values (?, ?)", {1, "CG"});
        const qint64 ana = insere(db, "insert into pilotos (nome) values (?)", {"Ana"});
        const qint64 inscricao = insere(db, "insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero) "
                                            "values (?, ?, ?, ?)", {treino, ana, veiculo, "7"});
        Dataset t(&db, "TPilotosBateria");
        Inscricao::Abre(t, inscricao);
        QCOMPARE(t.asString("numero"), QStringLiteral("7"));
        QVERIFY(Inscricao::Existe(db, inscricao));
        QCOMPARE(Inscricao::NomePiloto(db, inscricao), QStringLiteral("Ana"));
        Inscricao::AbreVazia(t);
        QVERIFY(t.isEmpty());
        QVERIFY(!Inscricao::Existe(db, inscricao + 1));
        QCOMPARE(Inscricao::NomePiloto(db, inscricao + 1), QString());
    }

    void colunaChaveEOrdem_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("decrescente");

        QTest::newRow("crescente") << "descricao" << "descricao" << false;
        QTest::newRow("decrescente") << "descricao desc" << "descricao" << true;
        QTest::newRow("data decrescente") << "datainicio desc" << "datainicio" << true;
        QTest::newRow("desc no nome fica") << "desconto" << "desconto" << false;
        QTest::newRow("DESC maiúsculo") << "nome DESC" << "nome" << true;
    }

    void colunaChaveEOrdem()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, chave);
        QFETCH(bool, decrescente);
        QCOMPARE(ColunaChave(ordem), chave);
        QCOMPARE(OrdemDecrescente(ordem), decrescente);
    }

    void ordemDeTextoIgnoraCaixaEDeValorNao()
    {
        AmbienteDM amb;
        Database& db = amb.dm->db;
        for (const char* d : {"beta", "Alfa", "gama", "Delta"})
            insere(db, "insert into marcas (descricao) values (?)", {QString::fromUtf8(d)});
        auto lista = [&](const QString& ordem) {
            Dataset& ds = amb.dm->TMarcas;
            ds.setSqlEAbre("select * from marcas order by " + ClausulaOrdem(db.dialeto(), ordem));
            QStringList r;
            for (int i = 0; i < ds.rowCount(); ++i)
                r << ds.valor(i, "descricao").toString();
            return r;
        };
        QCOMPARE(lista("descricao"), QStringList({"Alfa", "beta", "Delta", "gama"}));
        QCOMPARE(lista("descricao desc"), QStringList({"gama", "Delta", "beta", "Alfa"}));

        QCOMPARE(ClausulaOrdem(db.dialeto(), "datainicio desc", {"datainicio", "datafinal"}),
                 QStringLiteral("datainicio desc"));
    }

    void prefixo_data()
    {
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<int>("linha");

        QTest::newRow("vazio: a primeira") << "" << 0;
        QTest::newRow("uma letra") << "K" << 1;
        QTest::newRow("minúscula") << "k" << 1;
        QTest::newRow("estreita") << "Kaw" << 2;
        QTest::newRow("acento em outra caixa") << "é" << 3;
        QTest::newRow("nenhuma") << "Z" << -1;
        QTest::newRow("só no meio do texto") << "saki" << -1;
    }

    void prefixo()
    {
        QFETCH(QString, prefixo);
        QFETCH(int, linha);
        const QStringList textos{"Honda", "KTM", "Kawasaki", "Élite"};
        QCOMPARE(PrimeiraComPrefixo(int(textos.size()), [&](int i) { return textos.at(i); }, prefixo), linha);
    }

    void evento_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QVariant>("inicio");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");

        const QVariant natal(ParaDataHora(QDate(2006, 12, 25)));
        QTest::newRow("completo") << "Copa" << natal << "" << "";
        QTest::newRow("sem descrição") << "" << natal << "Informe a descrição do evento!" << "descricao";
        QTest::newRow("descrição em branco") << "   " << QVariant() << "Informe a descrição do evento!"
                                             << "descricao";
        QTest::newRow("sem data") << "Copa" << QVariant() << "Informe a data de início do evento!" << "datainicio";
    }

    void evento()
    {
        QFETCH(QString, descricao);
        QFETCH(QVariant, inicio);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        const auto f = VerificaEvento(descricao, inicio);
        if (mensagem.isEmpty())
            QVERIFY(!f);
        else
            QCOMPARE(f, std::optional<Falha>(Falha{mensagem, campo}));
    }

    void menorDeIdade_data()
    {
        QTest::addColumn<QDate>("nascimento");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<bool>("menor");

        QTest::newRow("18 anos hoje") << QDate(2008, 6, 15) << QDate(2026, 6, 15) << false;
        QTest::newRow("18 anos amanhã") << QDate(2008, 6, 16) << QDate(2026, 6, 15) << true;
        QTest::newRow("18 anos ontem") << QDate(2008, 6, 14) << QDate(2026, 6, 15) << false;
        QTest::newRow("29/02, ano comum, 28/02") << QDate(2008, 2, 29) << QDate(2026, 2, 28) << true;
        QTest::newRow("29/02, ano comum, 01/03") << QDate(2008, 2, 29) << QDate(2026, 3, 1) << false;
        QTest::newRow("17 anos") << QDate(2009, 1, 1) << QDate(2026, 12, 31) << true;
        QTest::newRow("adulto") << QDate(1980, 5, 10) << QDate(2026, 1, 1) << false;
    }

    void menorDeIdade()
    {
        QFETCH(QDate, nascimento);
        QFETCH(QDate, hoje);
        QFETCH(bool, menor);
        QCOMPARE(MenorDeIdade(nascimento, hoje), menor);
    }

    void piloto_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QDate>("nascimento");
        QTest::addColumn<QStringList>("responsaveis"); // pai, mae, nome, RG, CPF do outro responsável
        QTest::addColumn<bool>("duplicado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");

        const QDate adulto(1980, 5, 10);
        const QDate menor(2015, 3, 1);
        const QStringList nenhum{"", "", "", "", ""};
        const QString semNome = "O piloto tem menos de 18 anos, o nome de ao menos um responsável deve ser "
                                "preenchido!!";
        QTest::newRow("adulto sem responsáveis") << "Ana" << adulto << nenhum << false << "" << "";
        QTest::newRow("sem nome") << "" << adulto << nenhum << true << "Informe o nome do piloto!" << "nome";
        QTest::newRow("sem nascimento") << "Ana" << QDate() << nenhum << true
                                        << "Informe a data de nascimento do piloto!" << "nascimento";
        QTest::newRow("duplicado")
            << "Ana" << adulto << nenhum << true
            << "Já existe um piloto cadastrado anteriormente com este mesmo nome e data de nascimento!" << "nome";
        QTest::newRow("duplicado antes dos responsáveis")
            << "Ana" << menor << nenhum << true
            << "Já existe um piloto cadastrado anteriormente com este mesmo nome e data de nascimento!" << "nome";
        QTest::newRow("menor sem ninguém") << "Ana" << menor << nenhum << false << semNome << "pai";
        QTest::newRow("menor só com brancos") << "Ana" << menor << QStringList{" ", "  ", " ", "", ""} << false
                                              << semNome << "pai";
        QTest::newRow("menor com a mãe") << "Ana" << menor << QStringList{"", "Maria", "", "", ""} << false << ""
                                         << "";
        QTest::newRow("menor com o pai") << "Ana" << menor << QStringList{"João", "", "", "", ""} << false << ""
                                         << "";
        QTest::newRow("outro responsável sem RG")
            << "Ana" << menor << QStringList{"", "", "Tio", "", ""} << false
            << "O RG do responsável deve ser preenchido!!" << "rgresponsavel";
        QTest::newRow("outro responsável sem CPF")
            << "Ana" << menor << QStringList{"", "", "Tio", "123", ""} << false
            << "O CPF do responsável deve ser preenchido!!" << "cpfresponsavel";
        QTest::newRow("outro responsável completo")
            << "Ana" << menor << QStringList{"", "", "Tio", "123", "111.222.333-44"} << false << "" << "";
        QTest::newRow("RG e CPF sem o nome") << "Ana" << menor << QStringList{"", "", "", "123", "111.222.333-44"}
                                             << false << semNome << "pai";
    }

    void piloto()
    {
        QFETCH(QString, nome);
        QFETCH(QDate, nascimento);
        QFETCH(QStringList, responsaveis);
        QFETCH(bool, duplicado);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);

        const DadosPiloto dados{nome,
                                nascimento.isValid() ? QVariant(ParaDataHora(nascimento)) : QVariant(),
                                responsaveis.at(0),
                                responsaveis.at(1),
                                responsaveis.at(2),
                                responsaveis.at(3),
                                responsaveis.at(4)};
        int perguntas = 0;
        const auto f = VerificaPiloto(dados, QDate(2026, 6, 15), [&] {
            ++perguntas;
            return duplicado;
        });
        if (mensagem.isEmpty())
            QVERIFY(!f);
        else
            QCOMPARE(f, std::optional<Falha>(Falha{mensagem, campo}));
        // The duplicate lookup runs only for a name with a valid birth date.
        QCOMPARE(perguntas, (!nome.isEmpty() && nascimento.isValid()) ? 1 : 0);
    }

    void pilotoDuplicadoPorNomeEDia()
    {
        AmbienteDM amb;
        Database& db = amb.dm->db;
        const QDate nasc(1980, 5, 10);
        const qint64 jose = insere(db, "insert into pilotos (nome, nascimento) values (?, ?)",
                                   {"José D'Ávila", ParaDataHora(nasc)});
        const qint64 outro = insere(db, "insert into pilotos (nome, nascimento) values (?, ?)",
                                    {"Outro", ParaDataHora(nasc)});
        auto existe = [&](const QString& nome, const QDate& d, const QVariant& proprio = {}) {
            return Encontra(amb.dm->QAux, ConsultaPilotoDuplicado(db.dialeto(), nome, ParaDataHora(d), proprio));
        };
        QVERIFY(existe("José D'Ávila", nasc));
        QVERIFY(existe("JOSÉ D'ÁVILA", nasc));
        QVERIFY(!existe("José D'Ávila", nasc.addDays(1)));
        QVERIFY(!existe("José D'Ávila", nasc.addDays(-1)));
        QVERIFY(!existe("José D'Ávila", nasc, jose));
        QVERIFY(existe("José D'Ávila", nasc, outro));
        // A time of day carried by the value does not hide the same day.
        QVERIFY(existe("José D'Ávila", nasc) &&
                Encontra(amb.dm->QAux, ConsultaPilotoDuplicado(db.dialeto(), "José D'Ávila",
                                                               ParaDataHora(QDateTime(nasc, QTime(15, 0))))));
    }
};

QTEST_GUILESS_MAIN(TestCadastros)
#include "tst_cadastros.moc"
