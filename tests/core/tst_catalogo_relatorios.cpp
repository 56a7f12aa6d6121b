// The reports on a small meeting: the checks before printing, the statements,
// the header lines and the titles.

#include "core/common/Formatos.h"
#include "core/data/Dataset.h"
#include "core/registrations/Cadastros.h"
#include "core/reports/Catalogo.h"
#include "support/TestSupport.h"
#include "support/BateriasTeste.h"

#include <QtTest>

using namespace Catalogo;
namespace BT = BateriasTeste;

namespace {

// One event, one heat of a 1000 m track scheduled at 14:30 and started at
// 14:31, three drivers in two categories, laps and final positions.
//   Ana (Graduados, #10): 60.000, 58.000, 61.000 -> 3 laps, 179.000
//   Bruno (Graduados, #20): 59.000, 62.000, 60.000 -> 3 laps, 181.000
//   Carlos (Novatos, #30): 59.000, 66.000 -> 2 laps, 125.000
struct Reuniao {
    Database& db;
    qint64 evento, bateria, campeonato, ana, bruno, carlos, iAna, iBruno, iCarlos;

    explicit Reuniao(Database& d)
        : db(d)
    {
        evento = BT::evento(db, "Copa de Verão");
        bateria = BT::bateria(db, evento, "Bateria 1");
        campeonato = BT::campeonato(db, "Estadual 2006");
        const qint64 marca = BT::marca(db, "Birel");
        const qint64 veiculo = BT::veiculo(db, marca, "Kart 125");
        const qint64 graduados = BT::categoria(db, "Graduados");
        const qint64 novatos = BT::categoria(db, "Novatos");
        ana = BT::piloto(db, "Ana");
        bruno = BT::piloto(db, "Bruno");
        carlos = BT::piloto(db, " Carlos");
        db.executa("update pilotos set uf=?, email=? where id=?", {"PR", "ana@x.com", ana});
        iAna = BT::inscricao(db, bateria, ana, veiculo, "10", 1, graduados);
        iBruno = BT::inscricao(db, bateria, bruno, veiculo, "20", 2, graduados);
        iCarlos = BT::inscricao(db, bateria, carlos, veiculo, "30", 3, novatos);
    }

    void largada()
    {
        db.executa("update baterias set inicio=? where id=?",
                   {ParaDataHora(QDateTime(QDate(2006, 12, 25), QTime(14, 31))), bateria});
        for (qint64 i : {iAna, iBruno, iCarlos})
            db.executa("insert into tempos (data, idpilotobateria, volta, tempo) values (?, ?, 0, 0)", {45000.0, i});
    }
    void voltas()
    {
        const QVector<QPair<qint64, QVector<int>>> v = {
            {iBruno, {59000}}, {iCarlos, {59000}}, {iAna, {60000}}, {iAna, {58000}}, {iBruno, {62000}},
            {iCarlos, {66000}}, {iAna, {61000}}, {iBruno, {60000}}};
        QHash<qint64, int> n;
        for (const auto& p : v) {
            db.executa("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, ?, 0)",
                       {45000.0, p.first, ++n[p.first], p.second.first()});
        }
    }
    void encerra()
    {
        const QVector<QVector<qint64>> pos = {{iAna, 1, 1}, {iBruno, 2, 2}, {iCarlos, 3, 1}};
        for (const auto& p : pos)
            db.executa("update pilotosbateria set posicaofinal=?, posicaofinalcategoria=? where id=?", {p[1], p[2], p[0]});
    }

    Selecao selecao() const
    {
        Selecao s;
        s.baterias = 1;
        s.inscricoes = 3;
        s.idEvento = evento;
        s.idBateria = bateria;
        s.descricaoBateria = "Bateria 1";
        s.inicio = db.valor("select inicio from baterias where id=?", {bateria});
        s.inicioProgramado = db.valor("select inicioprogramado from baterias where id=?", {bateria});
        s.tamanhoPista = 1000;
        s.idCampeonatoBateria = db.valor("select coalesce(idcampeonato, 0) from baterias where id=?", {bateria}).toLongLong();
        s.idInscricao = iAna;
        s.piloto = "Ana";
        s.numero = "10";
        s.pilotos = 3;
        s.campeonatos = 1;
        s.idCampeonato = campeonato;
        return s;
    }
};

QStringList valores(const Montado& m, const QString& coluna)
{
    QStringList r;
    for (const auto& l : m.linhas)
        r.append(Relatorios::TextoCampo(l.value(coluna)));
    return r;
}

} // namespace

class TestCatalogoRelatorios : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    std::unique_ptr<Reuniao> m_r;
    std::unique_ptr<Dataset> m_consulta;

    Montado monta(Relatorio r) { return Monta(r, m_r->selecao(), *m_consulta); }
    Montado monta(Relatorio r, const Selecao& s) { return Monta(r, s, *m_consulta); }

private Q_SLOTS:
    void init()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_r = std::make_unique<Reuniao>(m_banco->db);
        m_consulta = std::make_unique<Dataset>(&m_banco->db, "QAux");
    }
    void cleanup()
    {
        m_consulta.reset();
        m_r.reset();
        m_banco.reset();
    }

    void checagensAntesDeImprimir_data()
    {
        QTest::addColumn<int>("relatorio");
        QTest::addColumn<int>("etapa"); // 0 nothing, 1 started, 2 laps, 3 finished
        QTest::addColumn<QString>("alteracao");
        QTest::addColumn<QString>("mensagem");
        const QString semLargada = "A largada da bateria ainda não foi dada!";
        const QString aberta = "A bateria ainda não foi encerrada!";
        for (int r : {1, 5, 6, 9, 3, 4})
            QTest::addRow("sem largada %d", r) << r << 0 << QString() << semLargada;
        QTest::newRow("ordem sem largada imprime") << int(Relatorio::OrdemLargada) << 0 << QString() << QString();
        QTest::newRow("final sem encerrar") << int(Relatorio::ResultadoFinal) << 2 << QString() << aberta;
        QTest::newRow("final cat sem encerrar") << int(Relatorio::ResultadoFinalCategoria) << 2 << QString() << aberta;
        QTest::newRow("parcial sem encerrar imprime") << int(Relatorio::ResultadoParcial) << 2 << QString() << QString();
        QTest::newRow("sem baterias") << int(Relatorio::ListaParticipantes) << 3 << "baterias"
                                      << "Não existem baterias cadastradas para o evento selecionado!";
        QTest::newRow("sem inscritos") << int(Relatorio::OrdemLargada) << 3 << "inscricoes"
                                       << "Não existem pilotos cadastrados para a bateria selecionada!";
        QTest::newRow("fora de campeonato") << int(Relatorio::PontuacaoBateria) << 3 << QString()
                                            << "A bateria selecionada não faz parte de um campeonato!";
        QTest::newRow("campeonato sem pontos") << int(Relatorio::PontuacaoBateria) << 3 << "campeonato"
                                               << "Não existe pontuação disponível para o campeonato selecionado!";
        QTest::newRow("sem pilotos") << int(Relatorio::ListaPilotos) << 0 << "pilotos" << "Não existem pilotos cadastrados!";
        QTest::newRow("sem campeonatos") << int(Relatorio::PontuacaoCampeonato) << 0 << "campeonatos"
                                         << "Não existem campeonatos cadastrados!";
    }
    void checagensAntesDeImprimir()
    {
        QFETCH(int, relatorio);
        QFETCH(int, etapa);
        QFETCH(QString, alteracao);
        QFETCH(QString, mensagem);
        if (etapa >= 1)
            m_r->largada();
        if (etapa >= 2)
            m_r->voltas();
        if (etapa >= 3)
            m_r->encerra();
        if (alteracao == "campeonato")
            m_banco->db.executa("update baterias set idcampeonato=? where id=?", {m_r->campeonato, m_r->bateria});
        Selecao s = m_r->selecao();
        if (alteracao == "baterias")
            s.baterias = 0;
        if (alteracao == "inscricoes")
            s.inscricoes = 0;
        if (alteracao == "pilotos")
            s.pilotos = 0;
        if (alteracao == "campeonatos")
            s.campeonatos = 0;
        const Montado m = monta(Relatorio(relatorio), s);
        QCOMPARE(m.mensagem, mensagem);
        QCOMPARE(m.ok, mensagem.isEmpty());
    }

    void resultadoFinal()
    {
        m_r->largada();
        m_r->voltas();
        m_r->encerra();
        const Montado m = monta(Relatorio::ResultadoFinal);
        QVERIFY(m.ok);
        QCOMPARE(m.titulo, QStringLiteral("Resultado Final"));
        QCOMPARE(valores(m, "piloto"), QStringList({"Ana", "Bruno", " Carlos"}));
        QCOMPARE(valores(m, "posicaofinal"), QStringList({"1", "2", "3"}));
        QCOMPARE(valores(m, "cidade"), QStringList({"Curitiba/PR", "Curitiba/", "Curitiba/"}));
        QCOMPARE(m.layout.linha("Bateria"), QStringLiteral("Bateria: Bateria 1"));
        QCOMPARE(m.layout.linha("Largada"), QStringLiteral("Largada: 14:31 Hs:m"));
        QCOMPARE(m.layout.linha("VoltaMaisRapida"), QStringLiteral("Volta mais rápida: Volta 2 - Ana [00:00:58.000]"));
        QCOMPARE(m.layout.linha("Duracao"), QStringLiteral("Duração: 00:02 Hs:m"));

        const auto impressas = Relatorios::CalculaLinhas(m.layout, m.linhas, m.contexto);
        QCOMPARE(impressas.at(1).textos.at(7), QStringLiteral("00:00:02.000"));
        QCOMPARE(impressas.at(2).textos.at(7), QStringLiteral("1 VOLTA"));
        QCOMPARE(impressas.at(0).textos.at(8), FormataMedia(3000, 179000));

        // Restarted heat: positions back to 0, refused again.
        m_banco->db.executa("update pilotosbateria set posicaofinal=0, posicaofinalcategoria=0");
        QCOMPARE(monta(Relatorio::ResultadoFinal).mensagem, QStringLiteral("A bateria ainda não foi encerrada!"));
    }

    void resultadoPorCategoriaEParcial()
    {
        m_r->largada();
        m_r->voltas();
        m_r->encerra();
        const Montado c = monta(Relatorio::ResultadoFinalCategoria);
        QCOMPARE(valores(c, "categoria"), QStringList({"Graduados", "Graduados", "Novatos"}));
        QCOMPARE(valores(c, "posicaofinalcategoria"), QStringList({"1", "2", "1"}));
        const Montado p = monta(Relatorio::ResultadoParcialCategoria);
        QCOMPARE(valores(p, "piloto"), QStringList({"Ana", "Bruno", " Carlos"}));
        QCOMPARE(p.layout.linha("Largada"), QStringLiteral("Largada: 14:31 Hs:m"));
    }

    void parcialAntesDaPrimeiraVolta()
    {
        m_r->largada();
        const Montado m = monta(Relatorio::ResultadoParcial);
        QVERIFY(m.ok);
        QCOMPARE(m.layout.linha("VoltaMaisRapida"), QStringLiteral("Volta mais rápida: "));
        QCOMPARE(m.linhas.size(), 3);
        QCOMPARE(m.layout.linha("Duracao"), QStringLiteral("Duração: 00:00 Hs:m"));
    }

    void melhoresTemposPorVolta()
    {
        m_r->largada();
        m_r->voltas();
        const Montado m = monta(Relatorio::MelhoresTempos);
        QVERIFY(m.ok);
        QCOMPARE(m.titulo, QStringLiteral("Melhores Tempos da Bateria"));
        // Lap 1 was set by two drivers in the same time: two rows.
        QCOMPARE(valores(m, "volta"), QStringList({"1", "1", "2", "3"}));
        QStringList primeira = valores(m, "piloto").mid(0, 2);
        primeira.sort();
        QCOMPARE(primeira, QStringList({" Carlos", "Bruno"}));
        QCOMPARE(valores(m, "piloto").mid(2), QStringList({"Ana", "Bruno"}));
        QCOMPARE(valores(m, "tempo"), QStringList({"59000", "59000", "58000", "60000"}));
        QCOMPARE(m.layout.linha("Largada"), QStringLiteral("Largada: 14:31 Hs"));
        const auto impressas = Relatorios::CalculaLinhas(m.layout, m.linhas, m.contexto);
        QCOMPARE(impressas.at(2).textos.at(3), QStringLiteral("00:00:58.000"));
        QCOMPARE(impressas.at(2).textos.at(4), FormataMedia(1000, 58000));
    }

    // One row per lap with the cars in the order they crossed; a car that
    // did not complete a lap is not on it, and a heat not started is refused.
    void graficoDeVoltas()
    {
        QVERIFY(!monta(Relatorio::GraficoVoltas).ok);
        m_r->largada();
        m_r->voltas();
        const Montado m = monta(Relatorio::GraficoVoltas);
        QVERIFY(m.ok);
        QCOMPARE(m.titulo, QStringLiteral("Gráfico de Voltas"));
        QCOMPARE(m.layout.colunas.size(), 4);
        QCOMPARE(m.layout.colunas.at(1).titulo, QStringLiteral("1º"));
        QVERIFY(m.layout.colunas.last().esquerda + m.layout.colunas.last().largura <= m.layout.larguraBanda());
        QCOMPARE(valores(m, "volta"), QStringList({"1", "2", "3"}));
        QCOMPARE(valores(m, "p1"), QStringList({"20", "10", "10"}));
        QCOMPARE(valores(m, "p2"), QStringList({"30", "20", "20"}));
        QCOMPARE(valores(m, "p3"), QStringList({"10", "30", ""}));
        const auto impressas = Relatorios::CalculaLinhas(m.layout, m.linhas, m.contexto);
        QCOMPARE(impressas.at(0).textos, QStringList({"1", "20", "30", "10"}));
    }

    void ordemDeLargadaComHorarioProgramado()
    {
        m_banco->db.executa("update pilotosbateria set posicaolargada=4 where id=?", {m_r->iAna});
        const Montado m = monta(Relatorio::OrdemLargada);
        QVERIFY(m.ok);
        QCOMPARE(valores(m, "piloto"), QStringList({"Bruno", " Carlos", "Ana"}));
        QCOMPARE(valores(m, "posicaolargada"), QStringList({"2", "3", "4"}));
        QCOMPARE(m.layout.linha("Largada"), QStringLiteral("Largada: 14:30 Hs"));
        QCOMPARE(m.layout.orientacao, Relatorios::Orientacao::Paisagem);
    }

    void temposDoPiloto()
    {
        m_r->largada();
        m_r->voltas();
        const Montado m = monta(Relatorio::TemposPiloto);
        QCOMPARE(valores(m, "volta"), QStringList({"1", "2", "3"}));
        QCOMPARE(m.layout.linha("Piloto"), QStringLiteral("Piloto: Ana"));
        QCOMPARE(m.layout.linha("Numero"), QStringLiteral("Número: 10"));
    }

    void participantesUmaVezCada()
    {
        const qint64 outra = BT::bateria(m_banco->db, m_r->evento, "Bateria 2");
        const qint64 veiculo = m_banco->db.valor("select id from veiculos").toLongLong();
        BT::inscricao(m_banco->db, outra, m_r->ana, veiculo, "10", 1);
        const Montado m = monta(Relatorio::ListaParticipantes);
        QCOMPARE(valores(m, "nome"), QStringList({" Carlos", "Ana", "Bruno"}));
        QCOMPARE(m.titulo, QStringLiteral("Lista de Pilotos Participantes"));
    }

    void listaDePilotosPelaPrimeiraLetra()
    {
        const Montado m = monta(Relatorio::ListaPilotos);
        QVERIFY(m.ok);
        QCOMPARE(valores(m, "letra"), QStringList({"A", "B", "C"}));
        QCOMPARE(valores(m, "nome").last(), QStringLiteral("Carlos"));
        QCOMPARE(valores(m, "email").first(), QStringLiteral("ana@x.com"));
    }

    // A passing under the minimum lap time is stored with the previous lap's
    // number and a short time: it is no lap, no best time, no speed.
    void passagemAbaixoDoMinimoNaoEhVolta()
    {
        m_r->largada();
        m_r->voltas();
        m_banco->db.executa("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 2, 3000, 2)",
                            {45000.0, m_r->iAna});
        const Montado melhores = monta(Relatorio::MelhoresTempos);
        QCOMPARE(valores(melhores, "volta"), QStringList({"1", "1", "2", "3"}));
        QCOMPARE(valores(melhores, "tempo"), QStringList({"59000", "59000", "58000", "60000"}));
        const Montado piloto = monta(Relatorio::TemposPiloto);
        QCOMPARE(valores(piloto, "volta"), QStringList({"1", "2", "3"}));
        QCOMPARE(valores(piloto, "tempo"), QStringList({"60000", "58000", "61000"}));
        const Montado parcial = monta(Relatorio::ResultadoParcial);
        QCOMPARE(parcial.layout.linha("VoltaMaisRapida"), QStringLiteral("Volta mais rápida: Volta 2 - Ana [00:00:58.000]"));
    }

    // Names, categories and first letters in the order a Brazilian reader
    // expects, in the reports and in the list windows, from the dialect.
    void ordemPtBr()
    {
        auto& db = m_banco->db;
        for (const char* nome : {"Caio", "bruno", "Ângelo", "beatriz", "Élcio"})
            BT::piloto(db, QString::fromUtf8(nome));
        const Montado lista = monta(Relatorio::ListaPilotos);
        QCOMPARE(valores(lista, "nome"), QStringList({"Ana", "Ângelo", "beatriz", "Bruno", "bruno", "Caio", "Carlos",
                                                      "Élcio"}));
        QCOMPARE(valores(lista, "letra"), QStringList({"A", "A", "B", "B", "B", "C", "C", "E"}));

        db.executa("update categorias set descricao='estreantes' where descricao='Graduados'");
        db.executa("update categorias set descricao='Élite' where descricao='Novatos'");
        m_r->largada();
        m_r->voltas();
        const Montado categorias = monta(Relatorio::ResultadoParcialCategoria);
        QCOMPARE(valores(categorias, "categoria"), QStringList({"Élite", "estreantes", "estreantes"}));

        // The list windows sort through the same dialect.
        for (const char* d : {"Ômega", "alfa", "Beta", "Ábaco"})
            BT::marca(db, QString::fromUtf8(d));
        QSqlQuery q = db.executa("select descricao from marcas order by " + ClausulaOrdem(db.dialeto(), "descricao"));
        QStringList marcas;
        while (q.next())
            marcas << q.value(0).toString();
        QCOMPARE(marcas, QStringList({"Ábaco", "alfa", "Beta", "Birel", "Ômega"}));
    }

    // A value is never cut by its column: the longest telephone fits.
    void telefoneInteiroNaListaDePilotos()
    {
        m_banco->db.executa("update pilotos set telefone=? where id=?", {"(11) 1111 1111", m_r->ana});
        const Montado m = monta(Relatorio::ListaPilotos);
        const auto paginas = Relatorios::Paginas(m.layout, Relatorios::CalculaLinhas(m.layout, m.linhas, m.contexto),
                                                 Relatorios::Quadro());
        bool achou = false;
        for (const auto& it : paginas.first().itens) {
            if (it.texto == "(11) 1111 1111") {
                achou = true;
                QVERIFY(it.texto.size() * Relatorios::LarguraCaractere <= it.largura);
            }
        }
        QVERIFY(achou);
        const int telefone = int(m.layout.colunas.size()) - 1;
        QVERIFY(20 * Relatorios::LarguraCaractere <= m.layout.colunas.at(telefone).largura);
    }

    void pontuacaoNoCampeonato()
    {
        m_r->largada();
        m_r->voltas();
        m_r->encerra();
        auto& db = m_banco->db;
        db.executa("update baterias set idcampeonato=? where id=?", {m_r->campeonato, m_r->bateria});
        db.executa("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, 1, 25), (?, 2, 20)",
                   {m_r->bateria, m_r->bateria});
        for (Relatorio r : {Relatorio::PontuacaoBateria, Relatorio::PontuacaoCampeonato}) {
            const Montado m = monta(r);
            QVERIFY(m.ok);
            QCOMPARE(m.titulo, QStringLiteral("Pontuação do Campeonato Estadual 2006"));
            QCOMPARE(valores(m, "categoria"), QStringList({"Graduados", "Graduados", "Novatos"}));
            QCOMPARE(valores(m, "pontos"), QStringList({"25", "20", "25"}));
            const auto impressas = Relatorios::CalculaLinhas(m.layout, m.linhas, m.contexto);
            QCOMPARE(impressas.at(2).textos.at(0), QStringLiteral("1"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogoRelatorios)
#include "tst_catalogo_relatorios.moc"
