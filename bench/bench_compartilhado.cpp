// Timing while another workstation writes: on each engine (the SQLite file,
// and a PostgreSQL server when one is given), heats of 1 000, 30 000 and
// 100 000 passings, and for every sample another connection commits a
// passing into the same heat before the measured step:
//
//   floor     one bare durable insert of a tempos row on the same engine, on
//             its own (committed with it), through a kept statement
//   passing   "Lançar" end to end (the insert, the reload that also folds in
//             the other workstation's passing, the texts the grids paint)
//   tick      a spectator-display tick that finds the other's new passing
//
//   ./bench/bench_compartilhado [samples]
//
// The server comes from TREVOLK_PG_HOST, TREVOLK_PG_PORT, TREVOLK_PG_USER
// and PGPASSWORD, as scripts/pg-test-server.sh exports them; a database is
// created there for the run and dropped after it. Ends with one line per
// engine: shared <engine>: passing/floor 1k=<r>x 100k=<r>x; tick 1k=<ms>ms 100k=<ms>ms

#include "core/common/Formatos.h"
#include "core/common/Programa.h"
#include "core/data/Dataset.h"
#include "core/data/TDM.h"
#include "core/shell/Sessao.h"
#include "core/timing/Cronometragem.h"
#include "core/timing/Espectador.h"
#include "core/timing/Voltas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kInscricoes = 60;
constexpr int kHistoricoVisivel = 30;
const int kTamanhos[] = {1000, 30000, 100000};

struct Medida {
    QVector<double> v;
    double mediana() const
    {
        if (v.isEmpty())
            return 0;
        QVector<double> o = v;
        std::sort(o.begin(), o.end());
        return o.at(o.size() / 2);
    }
};

double cronometra(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

qint64 insere(Database& db, const QString& sql, const QVariantList& v)
{
    return db.executa(sql, v).lastInsertId().toLongLong();
}

void pintaGrades(const Classificacao& c, const Historico& h)
{
    QString texto;
    for (int l = 0; l < c.rowCount(); ++l)
        for (int col = 0; col < c.columnCount(); ++col)
            texto = c.data(c.index(l, col)).toString() + c.data(c.index(l, col), Classificacao::EstiloRole).toString();
    for (int l = 0; l < qMin(kHistoricoVisivel, h.rowCount()); ++l) {
        for (int col = 0; col < h.columnCount(); ++col)
            texto = h.data(h.index(l, col)).toString();
        texto = h.data(h.index(l, Historico::Data), Historico::VermelhoRole).toString();
    }
    Q_UNUSED(texto)
}

// A running heat of `passagens` passings over 60 cars, one a second, time up.
qint64 criaBateria(Database& db, qint64 evento, qint64 veiculo, const QVector<qint64>& pilotos, int passagens)
{
    const double umSegundo = 1.0 / 86400.0;
    const DataHora agora = Agora();
    const DataHora inicio = agora - passagens * umSegundo - 5 * umSegundo;
    const qint64 bateria = insere(db,
                                  QStringLiteral("insert into baterias (idevento, descricao, inicio, duracaotempo, "
                                                 "duracaovoltas, tamanhopista, tempominimo) values (?, ?, ?, ?, ?, ?, ?)"),
                                  {evento, QStringLiteral("Bateria %1").arg(passagens), inicio,
                                   double(passagens) / 60 - 2, 1000, 1212.0, 20000});
    QVector<qint64> inscricoes;
    for (int i = 0; i < kInscricoes; ++i)
        inscricoes << insere(db,
                             QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, "
                                            "posicaolargada) values (?, ?, ?, ?, ?)"),
                             {bateria, pilotos.at(i), veiculo, QString::number(i + 1), i + 1});
    // Many rows per statement: a server answers each statement once.
    constexpr int kPorComando = 80;
    QVariantList valores;
    int linhas = 0;
    auto grava = [&](const QVariantList& l) {
        valores << l;
        if (++linhas < kPorComando)
            return;
        db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values ") +
                       QStringList(linhas, QStringLiteral("(?,?,?,?,?)")).join(','),
                   valores);
        valores.clear();
        linhas = 0;
    };
    QVector<qint64> voltas(kInscricoes, 0);
    QVector<DataHora> ultima(kInscricoes, inicio);
    for (int i = 0; i < kInscricoes; ++i)
        grava({inicio, inscricoes.at(i), 0, 0, QVariant()});
    for (int p = 0; p < passagens; ++p) {
        const int i = p % kInscricoes;
        const DataHora data = inicio + (p + 1) * umSegundo;
        grava({data, inscricoes.at(i), ++voltas[i], MilissegundosEntre(ultima.at(i), data), 0});
        ultima[i] = data;
    }
    if (linhas > 0)
        db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values ") +
                       QStringList(linhas, QStringLiteral("(?,?,?,?,?)")).join(','),
                   valores);
    return bateria;
}

struct Resultado {
    Medida razao, piso, passagem, tick;
};

// One engine: the database at `banco` (already created), measured with
// `amostras` samples per heat size.
QVector<Resultado> mede(const QString& banco, int amostras)
{
    QVector<qint64> baterias;
    qint64 alheia = 0;
    {
        Database db(QStringLiteral("bench-prepara"));
        db.abre(banco);
        Transacao t(db);
        db.executa(QStringLiteral("insert into configuracoes (empresa) values (?)"), {QStringLiteral("Bench")});
        const qint64 evento = insere(db, QStringLiteral("insert into eventos (descricao) values (?)"), {QStringLiteral("Endurance")});
        const qint64 marca = insere(db, QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Marca")});
        const qint64 veiculo = insere(db, QStringLiteral("insert into veiculos (idmarca, descricao) values (?, ?)"),
                                      {marca, QStringLiteral("Kart")});
        QVector<qint64> pilotos;
        for (int i = 0; i < kInscricoes; ++i)
            pilotos << insere(db, QStringLiteral("insert into pilotos (nome) values (?)"),
                              {QStringLiteral("Piloto %1").arg(i + 1, 2, 10, QLatin1Char('0'))});
        const qint64 encerrada = criaBateria(db, evento, veiculo, pilotos, 10);
        alheia = db.valor(QStringLiteral("select min(id) from pilotosbateria where idbateria=?"), {encerrada}).toLongLong();
        for (int n : kTamanhos)
            baterias << criaBateria(db, evento, veiculo, pilotos, n);
        t.confirma();
        db.executa(QStringLiteral("analyze"));
    }

    TDM dm;
    dm.DataModuleCreate();
    if (!dm.db.aberto())
        throw DbError(QStringLiteral("o banco do bench não abriu"));
    Sessao::Entra(QStringLiteral("bench"), Sessao::AcessoTotal, QStringLiteral("bench"));
    Database outra(QStringLiteral("bench-outra-estacao"));
    outra.abre(banco);

    QVector<Resultado> resultados(baterias.size());
    int amostra = 0;
    for (int b = 0; b < baterias.size(); ++b) {
        dm.TBaterias.setSqlEAbre(QStringLiteral("select * from baterias where id=?"), {baterias.at(b)});
        dm.QPilotosBateria.setSqlEAbre(QStringLiteral("select * from cpilotosbateria where idbateria=?"),
                                       {baterias.at(b)});
        ContextoCorrida ctx(dm.db, baterias.at(b));
        Cronometragem cr(ctx);
        Espectador esp(ctx);
        cr.Exibe();
        esp.Exibe();
        cr.Reiniciar();
        cr.TickRelogio(Agora());
        ctx.setVoltasAdicionaisAtivas(true);
        cr.Carregar();
        const Bateria bateria = *cr.bateria();
        Resultado& r = resultados[b];
        for (int i = 0; i < amostras; ++i, ++amostra) {
            const double piso = cronometra([&] {
                dm.db.insere(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                            "values (?, ?, ?, ?, ?)"),
                             {1.0 + amostra, alheia, 1, 60000, 0});
            });
            // The other workstation records a car, then this one another.
            GravaPassagem(outra, bateria, QString::number((amostra + 11) % kInscricoes + 1), Agora());
            const QString numero = QString::number(amostra % kInscricoes + 1);
            const double passagem = cronometra([&] {
                cr.Lancar(numero, Agora());
                pintaGrades(cr.classificacao(), cr.historico());
            });
            r.piso.v << piso;
            r.passagem.v << passagem;
            r.razao.v << passagem / piso;
            GravaPassagem(outra, bateria, QString::number((amostra + 23) % kInscricoes + 1), Agora());
            r.tick.v << cronometra([&] {
                esp.Tick(Agora());
                pintaGrades(esp.classificacao(), esp.dados().historico());
            });
        }
    }
    Sessao::Sai();
    return resultados;
}

void relata(const QString& motor, const QVector<Resultado>& r)
{
    std::printf("\n%s: times in ms (medians), another connection committing a passing before each step\n",
                qPrintable(motor));
    std::printf("%-10s %10s %10s %12s %10s\n", "passings", "floor", "passing", "passing/floor", "tick");
    for (int i = 0; i < r.size(); ++i)
        std::printf("%-10d %10.3f %10.3f %11.2fx %10.3f\n", kTamanhos[i], r[i].piso.mediana(), r[i].passagem.mediana(),
                    r[i].razao.mediana(), r[i].tick.mediana());
}

// A database on the server given by the environment, for this run only.
struct BancoServidor {
    ConexaoServidor c;
    bool valido = false;

    static void administra(const ConexaoServidor& base, const QString& sql)
    {
        const QString nome = QStringLiteral("bench-administracao");
        {
            ConexaoServidor c = base;
            c.banco = QStringLiteral("postgres");
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
            DialetoPostgres().configura(db, c.caminho(), QString());
            if (!db.open())
                throw DbError(db.lastError().text());
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw DbError(q.lastError().text());
        }
        QSqlDatabase::removeDatabase(nome);
    }

    BancoServidor()
    {
        c.servidor = qEnvironmentVariable("TREVOLK_PG_HOST");
        c.porta = qEnvironmentVariableIntValue("TREVOLK_PG_PORT");
        c.usuario = qEnvironmentVariable("TREVOLK_PG_USER");
        if (c.servidor.isEmpty() || c.porta == 0 || c.usuario.isEmpty())
            return;
        c.banco = QStringLiteral("bench") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        administra(c, QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(c.banco));
        valido = true;
    }
    ~BancoServidor()
    {
        if (!valido)
            return;
        try {
            administra(c, QStringLiteral("drop database if exists %1 with (force)").arg(c.banco));
        } catch (const DbError&) {
        }
    }
};

void escreveIni(const QString& pasta, const ConexaoServidor* c)
{
    QFile f(pasta + QStringLiteral("trevolk.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "[Config]\r\n";
    if (c)
        out << "Banco=PostgreSQL\r\nServidorBanco=" << c->servidor << "\r\nPortaBanco=" << c->porta
            << "\r\nNomeBanco=" << c->banco << "\r\nUsuarioBanco=" << c->usuario << "\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int amostras = argc > 1 ? qMax(5, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    qputenv("TREVOLK_SEM_RELOGIO", "1");
    QStringList finais;
    try {
        {
            QTemporaryDir pasta;
            DefinePastaPrograma(pasta.path());
            const QString banco = PastaPrograma() + QStringLiteral("trevolk.dat");
            Database::criaBanco(banco);
            escreveIni(PastaPrograma(), nullptr);
            const auto r = mede(banco, amostras);
            relata(QStringLiteral("SQLite"), r);
            finais << QStringLiteral("shared SQLite: passing/floor 1k=%1x 100k=%2x; tick 1k=%3ms 100k=%4ms")
                          .arg(r[0].razao.mediana(), 0, 'f', 2)
                          .arg(r[2].razao.mediana(), 0, 'f', 2)
                          .arg(r[0].tick.mediana(), 0, 'f', 2)
                          .arg(r[2].tick.mediana(), 0, 'f', 2);
        }
        BancoServidor servidor;
        if (servidor.valido) {
            QTemporaryDir pasta;
            DefinePastaPrograma(pasta.path());
            Database::criaBanco(servidor.c.caminho());
            escreveIni(PastaPrograma(), &servidor.c);
            const auto r = mede(servidor.c.caminho(), amostras);
            relata(QStringLiteral("PostgreSQL"), r);
            finais << QStringLiteral("shared PostgreSQL: passing/floor 1k=%1x 100k=%2x; tick 1k=%3ms 100k=%4ms")
                          .arg(r[0].razao.mediana(), 0, 'f', 2)
                          .arg(r[2].razao.mediana(), 0, 'f', 2)
                          .arg(r[0].tick.mediana(), 0, 'f', 2)
                          .arg(r[2].tick.mediana(), 0, 'f', 2);
        } else {
            std::printf("\nPostgreSQL: no server given (TREVOLK_PG_HOST/PORT/USER; see scripts/pg-test-server.sh)\n");
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(e.mensagem()));
        return 1;
    }
    std::printf("\n");
    for (const QString& l : finais)
        std::printf("%s\n", qPrintable(l));
    return 0;
}
