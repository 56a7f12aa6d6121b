// The database a new installation starts from: tables, relations with their
// cascading deletes, and the contracts of the five views.

#include "core/common/Formatos.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A small meeting: one event with one heat, two drivers on one brand's vehicle.
struct Reuniao {
    Database& db;
    qint64 evento = 0, bateria = 0, marca = 0, veiculo = 0, categoria = 0;

    explicit Reuniao(Database& d)
        : db(d)
    {
        evento = insere("insert into eventos (descricao) values (?)", {"Copa de Inverno"});
        bateria = insere("insert into baterias (idevento, descricao, inicio) values (?, ?, ?)",
                         {evento, "Bateria 1", 45000.5});
        marca = insere("insert into marcas (descricao) values (?)", {"Birel"});
        veiculo = insere("insert into veiculos (idmarca, descricao) values (?, ?)", {marca, "Kart 125"});
        categoria = insere("insert into categorias (descricao) values (?)", {"Graduados"});
    }
    qint64 insere(const char* sql, const QVariantList& v)
    {
        return db.executa(QString::fromUtf8(sql), v).lastInsertId().toLongLong();
    }
    qint64 piloto(const QString& nome, const QVariant& nascimento = {})
    {
        return insere("insert into pilotos (nome, nascimento) values (?, ?)", {nome, nascimento});
    }
    qint64 inscricao(qint64 piloto, const QString& numero, int largada, const QVariant& categoria = {},
                     qint64 bateriaId = 0)
    {
        return insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, idcategoria, numero, "
                      "posicaolargada) values (?, ?, ?, ?, ?, ?)",
                      {bateriaId ? bateriaId : bateria, piloto, veiculo, categoria, numero, largada});
    }
    qint64 passagem(const QVariant& inscricao, int volta, int tempo, const QVariant& tipo, double data = 45000.6)
    {
        return insere("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, ?, ?)",
                      {data, inscricao, volta, tempo, tipo});
    }
    qint64 conta(const char* tabela)
    {
        return db.valor(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(tabela))).toLongLong();
    }
};

// Writes a database of the first schema version at `caminho`, with one
// inscription and its start row, plus the extra statements.
void criaBancoVersao1(const QString& caminho, const QStringList& extras = {})
{
    QFile f(QStringLiteral(TREVOLK_TEST_DATA "/esquema_v1.sql"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList sql = QString::fromUtf8(f.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    sql << "insert into eventos (descricao) values ('E')"
        << "insert into baterias (idevento, descricao) values (1, 'B')"
        << "insert into marcas (descricao) values ('M')"
        << "insert into veiculos (idmarca, descricao) values (1, 'V')"
        << "insert into pilotos (nome) values ('P')"
        << "insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, posicaolargada) "
           "values (1, 1, 1, '7', 1)"
        << "insert into tempos (data, idpilotobateria, volta, tempo) values (1, 1, 0, 0)" << extras;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(caminho);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : std::as_const(sql))
            if (!s.trimmed().isEmpty())
                QVERIFY2(q.exec(s), qPrintable(s));
    }
    QSqlDatabase::removeDatabase("v1");
}

QStringList colunas(Database& db, const QString& tabela)
{
    QStringList c;
    QSqlQuery q = db.executa("select name from pragma_table_info(?)", {tabela});
    while (q.next())
        c << q.value(0).toString();
    return c;
}

} // namespace

class TestEsquema : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    Database* m_db = nullptr;

private Q_SLOTS:
    void init()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_db = &m_banco->db;
    }
    void cleanup()
    {
        m_banco.reset();
    }

    void novoBancoTemOsModelosEAsTabelasVazias()
    {
        QCOMPARE(m_db->valor("select count(*) from modelos where tipo=1").toInt(), 1);
        QCOMPARE(m_db->valor("select count(*) from modelos where tipo=2").toInt(), 1);
        QVERIFY(m_db->valor("select modelo from modelos where tipo=2").toString().startsWith("{\\rtf1"));
        QCOMPARE(m_db->valor("select count(*) from configuracoes").toInt(), 0);
        QCOMPARE(m_db->valor("select count(*) from usuarios").toInt(), 0);
        // usuarios keeps its columns in the order the users list relies on.
        QSqlQuery q = m_db->executa("select * from usuarios");
        QCOMPARE(q.record().fieldName(3), QStringLiteral("nivel"));
    }

    // Statements kept prepared on the connection follow a table that gains a
    // column, and one that failed runs again.
    void preparadasSeguemOEsquemaEAsFalhas()
    {
        const qint64 marca = m_db->insere("insert into marcas (descricao) values (?)", {QStringLiteral("Tony")});
        auto campos = [&] {
            int n = 0;
            m_db->paraCada("select * from marcas where id=?", {marca}, [&](const QSqlQuery& q) { n = q.record().count(); });
            return n;
        };
        const int antes = campos();
        QVERIFY(antes > 0);
        m_db->executa("alter table marcas add column extra integer");
        QCOMPARE(campos(), antes + 1);

        const QString veiculo = "insert into veiculos (idmarca, descricao) values (?, ?)";
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->insere(veiculo, {marca + 1000, QStringLiteral("Kart")}));
        const qint64 id = m_db->insere(veiculo, {marca, QStringLiteral("Kart")});
        QCOMPARE(m_db->valor("select descricao from veiculos where id=?", {id}).toString(), QStringLiteral("Kart"));
        // A kept statement refuses control characters as every statement does.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->valor("select id from marcas where descricao=?", {QStringLiteral("a\x01")}));
    }

    void exclusoesEmCascata_data()
    {
        QTest::addColumn<QString>("exclusao");
        QTest::addColumn<int>("inscricoesRestantes");
        QTest::addColumn<int>("veiculosRestantes");
        QTest::newRow("evento") << "delete from eventos" << 0 << 1;
        QTest::newRow("bateria") << "delete from baterias" << 0 << 1;
        QTest::newRow("marca") << "delete from marcas" << 0 << 0;
        QTest::newRow("piloto A") << "delete from pilotos where nome='A'" << 1 << 1;
    }
    void exclusoesEmCascata()
    {
        QFETCH(QString, exclusao);
        QFETCH(int, inscricoesRestantes);
        QFETCH(int, veiculosRestantes);
        Reuniao r(*m_db);
        const qint64 a = r.inscricao(r.piloto("A"), "7", 1);
        const qint64 b = r.inscricao(r.piloto("B"), "8", 2);
        r.passagem(a, 0, 0, {});
        r.passagem(a, 1, 60000, 0);
        r.passagem(b, 0, 0, {});
        r.passagem({}, {}, {}, 1); // a passing without driver
        r.insere("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, 1, 10)", {r.bateria});

        m_db->executa(exclusao);
        QCOMPARE(r.conta("pilotosbateria"), inscricoesRestantes);
        QCOMPARE(r.conta("veiculos"), veiculosRestantes);
        // Only the passings of the remaining inscriptions stay, plus the one without driver.
        QCOMPARE(r.conta("tempos"), inscricoesRestantes == 0 ? 1 : 2);
        QCOMPARE(m_db->valor("select count(*) from tempos where idpilotobateria is null").toInt(), 1);
    }

    void exclusoesQueEsvaziamAReferencia()
    {
        Reuniao r(*m_db);
        const qint64 camp = r.insere("insert into campeonatos (descricao) values (?)", {"Estadual"});
        m_db->executa("update baterias set idcampeonato=?", {camp});
        const qint64 a = r.inscricao(r.piloto("A"), "7", 1, r.categoria);
        m_db->executa("delete from campeonatos");
        m_db->executa("delete from categorias");
        QVERIFY(m_db->valor("select idcampeonato from baterias").isNull());
        QVERIFY(m_db->valor("select idcategoria from pilotosbateria where id=?", {a}).isNull());
        QCOMPARE(r.conta("pilotosbateria"), 1);
    }

    void tamanhosDeTextoSaoRespeitados()
    {
        Reuniao r(*m_db);
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->executa("insert into eventos (uf) values (?)", {"SPX"}));
        m_db->executa("insert into eventos (uf) values (?)", {"SP"});
        // Length counts characters, not bytes.
        m_db->executa("insert into pilotos (nome) values (?)", {QString(50, QChar(0xE9))});
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 m_db->executa("insert into pilotos (nome) values (?)", {QString(51, 'a')}));
    }

    void relacoesSaoVerificadas()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->executa("insert into baterias (idevento) values (999)"));
    }

    void maiorPosicaoDeLargadaDeBateriaVazia()
    {
        Reuniao r(*m_db);
        QSqlQuery q = m_db->executa(
            "select (max(posicaolargada)+1) as posicaolargada from pilotosbateria where idbateria=?", {r.bateria});
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
        QVERIFY(!q.next());
    }

    void cpilotosbateriaListaSemCategoriaECalculaIdade()
    {
        Reuniao r(*m_db);
        const QDate hoje = QDate::currentDate();
        const qint64 adulto = r.inscricao(r.piloto("Faz 18 hoje", ParaDataHora(hoje.addYears(-18))), "1", 1);
        const qint64 menor =
            r.inscricao(r.piloto("Faz 18 amanhã", ParaDataHora(hoje.addYears(-18).addDays(1))), "2", 2, r.categoria);
        QSqlQuery q = m_db->executa("select * from cpilotosbateria order by posicaolargada");
        QVERIFY(q.next());
        QCOMPARE(q.value("id").toLongLong(), adulto);
        QCOMPARE(q.value("idade").toInt(), 18);
        QVERIFY(q.value("categoria").isNull());
        QCOMPARE(q.value("bateria").toString(), QStringLiteral("Bateria 1"));
        QCOMPARE(q.value("veiculo").toString(), QStringLiteral("Kart 125"));
        QVERIFY(q.next());
        QCOMPARE(q.value("id").toLongLong(), menor);
        QCOMPARE(q.value("idade").toInt(), 17);
        QCOMPARE(q.value("categoria").toString(), QStringLiteral("Graduados"));
        QCOMPARE(m_db->valor("select marca from cveiculos").toString(), QStringLiteral("Birel"));
    }

    void cdisplayCumpreOContrato()
    {
        Reuniao r(*m_db);
        const qint64 a = r.inscricao(r.piloto("A"), "7", 2);
        const qint64 b = r.inscricao(r.piloto("B"), "8", 1, r.categoria);
        const qint64 semVoltas = r.inscricao(r.piloto("C"), "9", 3);
        r.passagem(a, 0, 0, {});
        r.passagem(a, 1, 61000, 0);
        r.passagem(a, 1, 12000, 2); // below the minimum lap: not counted
        r.passagem(a, 2, 59500, 0);
        r.passagem(b, 0, 0, {});
        r.passagem(b, 1, 60250, 0);
        // Another heat's faster lap must not count as this heat's best.
        const qint64 outra = r.insere("insert into baterias (idevento, descricao) values (?, ?)", {r.evento, "B2"});
        const qint64 x = r.inscricao(r.piloto("X"), "1", 1, {}, outra);
        r.passagem(x, 1, 30000, 0);

        QSqlQuery q = m_db->executa(
            "select * from cdisplay where idbateria=? order by voltas desc, tempototal, posicaolargada", {r.bateria});
        struct Esperado {
            qint64 id;
            int voltas, total, melhor;
        } esperado[] = {{a, 2, 120500, 59500}, {b, 1, 60250, 60250}, {semVoltas, 0, 0, 0}};
        for (const auto& e : esperado) {
            QVERIFY(q.next());
            QCOMPARE(q.value("idpilotobateria").toLongLong(), e.id);
            QCOMPARE(q.value("voltas").toInt(), e.voltas);
            QCOMPARE(q.value("tempototal").toInt(), e.total);
            QCOMPARE(q.value("melhortempo").toInt(), e.melhor);
            QCOMPARE(q.value("melhortempobateria").toInt(), 59500);
            QVERIFY(!q.value("posicaolargada").isNull());
        }
        QVERIFY(!q.next());
        // The best lap of the heat is found again by joining on its time.
        QCOMPARE(m_db->valor("select count(*) from ctempos t join cdisplay d on d.idbateria=t.idbateria "
                             "and t.tempo=d.melhortempobateria and d.idpilotobateria=t.idpilotobateria")
                     .toInt(),
                 2); // heat 1's best lap and heat 2's best lap
    }

    void cdisplayDeBateriaSemVoltasTemZeros()
    {
        Reuniao r(*m_db);
        r.inscricao(r.piloto("A"), "7", 0);
        QSqlQuery q = m_db->executa("select * from cdisplay where idbateria=?", {r.bateria});
        QVERIFY(q.next());
        for (const char* c : {"voltas", "tempototal", "melhortempo", "melhortempobateria", "posicaolargada"}) {
            QVERIFY2(!q.value(c).isNull(), c);
            QCOMPARE(q.value(c).toInt(), 0);
        }
    }

    void ctemposDescreveAsPassagens()
    {
        Reuniao r(*m_db);
        const qint64 a = r.inscricao(r.piloto("Ana"), "7", 1);
        r.passagem(a, 0, 0, {});
        r.passagem(a, 1, 60000, 0);
        r.passagem(a, 1, 100, 2);
        r.passagem({}, {}, {}, 1);
        const qint64 decodificada = r.passagem({}, {}, {}, 1);
        m_db->executa("update tempos set transponder=? where id=?", {4711, decodificada});
        QCOMPARE(m_db->valor("select descricaotipo from ctempos where id=?", {decodificada}).toString(),
                 QStringLiteral("Passagem sem piloto (transponder 4711)"));
        m_db->executa("delete from tempos where id=?", {decodificada});
        QSqlQuery q = m_db->executa("select * from ctempos order by id");
        QStringList descricoes;
        while (q.next()) {
            descricoes << q.value("descricaotipo").toString();
            if (q.value("tipo").toInt() == 1 && !q.value("tipo").isNull()) {
                QVERIFY(q.value("idbateria").isNull());
                QVERIFY(q.value("piloto").isNull());
            } else {
                QCOMPARE(q.value("idbateria").toLongLong(), r.bateria);
                QCOMPARE(q.value("numero").toString(), QStringLiteral("7"));
                QCOMPARE(q.value("piloto").toString(), QStringLiteral("Ana"));
            }
        }
        QCOMPARE(descricoes.size(), 4);
        QCOMPARE(QSet<QString>(descricoes.begin(), descricoes.end()).size(), 4);
        QVERIFY(descricoes.first().contains("Largada"));
    }

    void cpontuacaocampeonatoSomaOsPontosDasPosicoes()
    {
        Reuniao r(*m_db);
        const qint64 camp = r.insere("insert into campeonatos (descricao) values (?)", {"Estadual"});
        const qint64 segundo = r.piloto("Segundo");
        const qint64 nono = r.piloto("Nono");
        const int formula1[] = {10, 8, 6, 5, 4, 3, 2, 1};
        for (int i = 0; i < 2; ++i) {
            const qint64 bat = r.insere("insert into baterias (idevento, descricao, idcampeonato) values (?, ?, ?)",
                                        {r.evento, QStringLiteral("Final %1").arg(i), camp});
            for (int p = 0; p < 8; ++p)
                r.insere("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, ?, ?)",
                         {bat, p + 1, formula1[p]});
            m_db->executa("update pilotosbateria set posicaofinal=2, posicaofinalcategoria=2 where id=?",
                          {r.inscricao(segundo, "2", 1, r.categoria, bat)});
            m_db->executa("update pilotosbateria set posicaofinal=9, posicaofinalcategoria=9 where id=?",
                          {r.inscricao(nono, "9", 2, r.categoria, bat)});
        }
        // A heat not yet finished scores nothing.
        r.inscricao(segundo, "2", 1, r.categoria);

        QSqlQuery q = m_db->executa(
            "select * from cpontuacaocampeonato where idcampeonato=? order by categoria, pontos desc", {camp});
        QVERIFY(q.next());
        QCOMPARE(q.value("piloto").toString(), QStringLiteral("Segundo"));
        QCOMPARE(q.value("pontos").toInt(), 16);
        QCOMPARE(q.value("descricao").toString(), QStringLiteral("Estadual"));
        QCOMPARE(q.value("categoria").toString(), QStringLiteral("Graduados"));
        QVERIFY(!q.next());
    }

    void comparacaoIgnoraCaixaComAcentos()
    {
        m_db->executa("insert into categorias (descricao) values (?)", {QStringLiteral("élite")});
        const QString sql = QStringLiteral("select count(*) from categorias where %1 = %2")
                                .arg(m_db->dialeto().dobraCaixa("descricao"), m_db->dialeto().dobraCaixa("?"));
        QCOMPARE(m_db->valor(sql, {QStringLiteral("ÉLITE")}).toInt(), 1);
        QCOMPARE(m_db->valor(sql, {QStringLiteral("ELITE")}).toInt(), 0);
    }

    void textosComAspasSaoGravadosComoDigitados()
    {
        const QString nome = QStringLiteral("O'Neil \"Zé\" \\ '; drop table pilotos; --");
        m_db->executa("insert into pilotos (nome) values (?)", {nome});
        QCOMPARE(m_db->valor("select nome from pilotos where nome=?", {nome}).toString(), nome);
    }

    void agoraDoBancoEhODiaComMilissegundos()
    {
        const double antes = Agora();
        const double agora = m_db->valor("select " + m_db->dialeto().agora()).toDouble();
        const double depois = Agora();
        // Both clocks agree to the millisecond (allow 1 ms for rounding).
        QVERIFY2(agora >= antes - 1.0 / 86400000 && agora <= depois + 1.0 / 86400000,
                 qPrintable(QString::number(agora, 'f', 10)));
        QVERIFY(agora != std::floor(agora));
    }
};

// The file written by "trevolk --create-database" as the stock sqlite3 tool sees it.
class TestCriaBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (BancoDeTeste::postgres())
            QSKIP("database files only");
    }

    // A database of the first schema version gains the transponder columns,
    // the decoder's passing log, the views that show them and the change
    // record when it is opened, and keeps its data.
    void bancoAntigoEhAtualizadoAoAbrir()
    {
        PastaTeste pasta(false);
        criaBancoVersao1(pasta.banco());
        Database db("atualizado");
        db.abre(pasta.banco());
        QCOMPARE(db.valor("pragma user_version").toInt(), db.dialeto().versaoEsquema());
        QVERIFY(colunas(db, "pilotosbateria").contains("transponder"));
        QVERIFY(colunas(db, "tempos").contains("transponder"));
        QVERIFY(colunas(db, "cpilotosbateria").contains("transponder"));
        QVERIFY(colunas(db, "ctempos").contains("transponder"));
        QCOMPARE(db.valor("select numero from cpilotosbateria").toString(), QStringLiteral("7"));
        QCOMPARE(db.valor("select count(*) from ctempos where idbateria=1").toInt(), 1);

        // The log keeps one row per passing of a decoder.
        const QString insere = "insert into passagensdecodificador (iddecodificador, numero, transponder, "
                               "tempodecodificador, recebidaem) values (?, ?, ?, ?, ?)";
        db.executa(insere, {5, 1, 1001, 77, 46000.5});
        QVERIFY_THROWS_EXCEPTION(DbError, db.executa(insere, {5, 1, 1001, 77, 46000.6}));
        db.executa(insere, {6, 1, 1001, 77, 46000.5});
        db.executa(insere, {5, 1, 1001, 99, 46000.7}); // the decoder restarted
        QCOMPARE(db.valor("select count(*) from passagensdecodificador").toInt(), 3);

        // The change record follows corrections and removals of passings.
        const int antes = db.valor("select count(*) from alteracoes").toInt();
        db.executa("update tempos set tempo=5 where id=1");
        db.executa("delete from tempos where id=1");
        QCOMPARE(db.valor("select count(*) from alteracoes").toInt(), antes + 2);

        // Opening it again changes nothing more.
        db.fecha();
        db.abre(pasta.banco());
        QCOMPARE(db.valor("select count(*) from passagensdecodificador").toInt(), 3);
    }

    // A step that fails leaves the old database exactly as it was.
    void atualizacaoQueFalhaNaoMudaNada()
    {
        PastaTeste pasta(false);
        criaBancoVersao1(pasta.banco(), {"create table passagensdecodificador (x integer)"});
        Database db("falha");
        QVERIFY_THROWS_EXCEPTION(DbError, db.abre(pasta.banco()));
        QVERIFY(!db.aberto());
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "cru");
            raw.setDatabaseName(pasta.banco());
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec("pragma user_version") && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            QVERIFY(q.exec("select count(*) from pragma_table_info('pilotosbateria') where name='transponder'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase("cru");
    }

    void programaCriaERecusaSobrescrever()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath("novo.dat");
        QProcess p;
        p.start(TREVOLK_BINARY, {"--create-database", caminho});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(caminho));

        const QByteArray antes = [&] {
            QFile f(caminho);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        p.start(TREVOLK_BINARY, {"--create-database", caminho});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(!p.readAllStandardError().trimmed().isEmpty());
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);

        const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
        if (sqlite3.isEmpty())
            QSKIP("sqlite3 tool not installed");
        QProcess s;
        s.start(sqlite3, {caminho,
                          "pragma foreign_keys=on;"
                          "insert into eventos (descricao) values ('E');"
                          "insert into baterias (idevento, descricao) values (1, 'B');"
                          "insert into marcas (descricao) values ('M');"
                          "insert into veiculos (idmarca, descricao) values (1, 'V');"
                          "insert into pilotos (nome) values ('P');"
                          "insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, posicaolargada) "
                          "values (1, 1, 1, '7', 1);"
                          "insert into tempos (data, idpilotobateria, volta, tempo) values (1, 1, 1, 0);"
                          "update tempos set tipo=0;"
                          "select count(*) from cpilotosbateria; select count(*) from cveiculos;"
                          "select voltas from cdisplay; select count(*) from ctempos;"
                          "select count(*) from cpontuacaocampeonato;"
                          "delete from eventos; select count(*) from tempos;"});
        QVERIFY(s.waitForFinished(30000));
        QCOMPARE(s.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(s.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"1", "1", "1", "1", "0", "0"}));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int r = 0;
    {
        TestEsquema t;
        r |= QTest::qExec(&t, argc, argv);
    }
    {
        TestCriaBanco t;
        r |= QTest::qExec(&t, argc, argv);
    }
    return r;
}

#include "tst_esquema.moc"
