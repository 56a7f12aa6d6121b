// Measures the timing path on race day's worst case: an endurance heat of 60
// inscriptions and 30 000 passings in a database that also holds 50 finished
// heats, beside a heat of 1 000 passings in the same database.
//
//   floor        one bare durable insert of a tempos row (autocommit, synchronous=full)
//   passing      "Lançar" end to end: the insert, the reload of the standings,
//                the history and the additional laps, and the texts the two
//                grids paint (standings rows, the history rows in view)
//   tick         one spectator-display tick that folds in one new passing,
//                with the standings texts it paints
//   idle tick    a tick with nothing new (the reload timer's usual case)
//   show         the full read when a window is shown
//   full reread  what a reload costs when it re-reads both stored queries
//                whole, for comparison
//
// Medians (and the 90th percentile) of interleaved samples, so that the
// disk's moods touch the floor and the passing alike.

#include "core/common/Formatos.h"
#include "core/common/Programa.h"
#include "core/data/Dataset.h"
#include "core/data/TDM.h"
#include "core/shell/Sessao.h"
#include "core/timing/Cronometragem.h"
#include "core/timing/Espectador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kInscricoes = 60;
constexpr int kBateriasEncerradas = 50;
constexpr int kPassagensEncerradas = 1000; // per finished heat
constexpr int kHistoricoVisivel = 30;     // history rows a grid shows at once

struct Medida {
    QVector<double> ms;
    void soma(double v) { ms.append(v); }
    double quantil(double q) const
    {
        if (ms.isEmpty())
            return 0;
        QVector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.at(qMin(int(v.size()) - 1, int(q * double(v.size()))));
    }
    double mediana() const { return quantil(0.5); }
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

// A heat of `passagens` passings spread over its 60 cars, one every second,
// the last one a few seconds ago. Returns the heat's id.
qint64 criaBateria(Database& db, qint64 evento, qint64 veiculo, const QVector<qint64>& pilotos, const QString& nome,
                   int passagens, DataHora fimUltima, double duracaoMinutos, bool encerrada)
{
    const double umSegundo = 1.0 / 86400.0;
    const DataHora inicio = fimUltima - passagens * umSegundo - 5 * umSegundo;
    const qint64 bateria = insere(db,
                                  QStringLiteral("insert into baterias (idevento, descricao, inicio, duracaotempo, "
                                                 "duracaovoltas, tamanhopista, tempominimo) values (?, ?, ?, ?, ?, ?, ?)"),
                                  {evento, nome, inicio, duracaoMinutos, 1000, 1212.0, 20000});
    QVector<qint64> inscricoes;
    for (int i = 0; i < kInscricoes; ++i)
        inscricoes << insere(db,
                             QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, "
                                            "posicaolargada, posicaofinal, posicaofinalcategoria) values (?, ?, ?, ?, ?, ?, ?)"),
                             {bateria, pilotos.at(i), veiculo, QString::number(i + 1), i + 1,
                              encerrada ? i + 1 : 0, encerrada ? i + 1 : 0});
    QSqlQuery ins(db.conexao());
    ins.prepare(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, ?, ?)"));
    auto grava = [&](DataHora data, qint64 inscricao, const QVariant& volta, const QVariant& tempo, const QVariant& tipo) {
        ins.bindValue(0, data);
        ins.bindValue(1, inscricao);
        ins.bindValue(2, volta);
        ins.bindValue(3, tempo);
        ins.bindValue(4, tipo);
        if (!ins.exec())
            throw DbError(QStringLiteral("falha ao preparar o banco"));
    };
    QVector<qint64> voltas(kInscricoes, 0);
    QVector<DataHora> ultima(kInscricoes, inicio);
    for (int i = 0; i < kInscricoes; ++i)
        grava(inicio, inscricoes.at(i), 0, 0, QVariant());
    for (int p = 0; p < passagens; ++p) {
        const int i = p % kInscricoes;
        const DataHora data = inicio + (p + 1) * umSegundo;
        grava(data, inscricoes.at(i), ++voltas[i], MilissegundosEntre(ultima.at(i), data), 0);
        ultima[i] = data;
    }
    return bateria;
}

struct Resultado {
    Medida piso, passagem, razao, recarga, tick, tickParado, exibicao, releitura;
};

void posicionaBateria(TDM& dm, qint64 bateria)
{
    dm.TBaterias.setSqlEAbre(QStringLiteral("select * from baterias where id=?"), {bateria});
    dm.QPilotosBateria.setSqlEAbre(QStringLiteral("select * from cpilotosbateria where idbateria=?"), {bateria});
}

// What the grids paint after a reload.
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

// Prepares the heat for measuring: the timing window and the spectator
// display shown on it, timing resumed, the additional laps being counted.
struct Medicao {
    TDM& dm;
    qint64 bateria;
    qint64 inscricaoAlheia;
    Resultado r;
    ContextoCorrida ctx;
    Cronometragem cr{ctx};
    Espectador esp{ctx};
    int amostra = 0;

    Medicao(TDM& d, qint64 b, qint64 alheia)
        : dm(d)
        , bateria(b)
        , inscricaoAlheia(alheia)
        , ctx(d.db, b)
    {
    }

    void abre()
    {
        posicionaBateria(dm, bateria);
        r.exibicao.soma(cronometra([&] {
            cr.Exibe();
            pintaGrades(cr.classificacao(), cr.historico());
        }));
        esp.Exibe();
        cr.Reiniciar();
        cr.TickRelogio(Agora()); // time up
        ctx.setVoltasAdicionaisAtivas(true);
        cr.Carregar();
    }

    void mede(int amostras)
    {
        Database& db = dm.db;
        for (int i = 0; i < amostras; ++i, ++amostra) {
            // The floor: a bare durable insert of a tempos row (another heat's car).
            const double piso = cronometra([&] {
                db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                          "values (?, ?, ?, ?, ?)"),
                           {1.0 + amostra, inscricaoAlheia, 1, 60000, 0});
            });
            r.piso.soma(piso);
            // A passing end to end.
            const QString numero = QString::number(amostra % kInscricoes + 1);
            const double passagem = cronometra([&] {
                cr.Lancar(numero, Agora());
                pintaGrades(cr.classificacao(), cr.historico());
            });
            r.passagem.soma(passagem);
            r.razao.soma(passagem / piso);
            // The same reload without the insert: a passing written, then read.
            GravaPassagem(db, *cr.bateria(), QString::number((amostra + 3) % kInscricoes + 1), Agora());
            r.recarga.soma(cronometra([&] {
                cr.Carregar();
                pintaGrades(cr.classificacao(), cr.historico());
            }));
            // A spectator tick that finds one passing no window has read yet.
            GravaPassagem(db, *cr.bateria(), QString::number((amostra + 7) % kInscricoes + 1), Agora());
            r.tick.soma(cronometra([&] {
                esp.Tick(Agora());
                pintaGrades(esp.classificacao(), esp.dados().historico());
            }));
            r.tickParado.soma(cronometra([&] {
                esp.Tick(Agora());
                pintaGrades(esp.classificacao(), esp.dados().historico());
            }));
        }
    }

    // A reload that reads both stored queries whole, as a plain re-query would.
    void releitura()
    {
        posicionaBateria(dm, bateria);
        const DataHora inicio = LeBateria(dm.TBaterias)->inicio.value_or(0);
        for (int i = 0; i < 3; ++i)
            r.releitura.soma(cronometra([&] {
                dm.QDisplay.setSqlEAbre(QStringLiteral("select * from cdisplay where idbateria=? "
                                                       "order by voltas desc, tempototal, posicaolargada"),
                                        {bateria});
                dm.QTempos.setSqlEAbre(QStringLiteral("select * from ctempos where (idbateria=?) or "
                                                      "(idbateria is null and data>=?) order by data desc"),
                                       {bateria, inicio});
            }));
        dm.QDisplay.close();
        dm.QTempos.close();
    }
};

void linha(const char* nome, const Medida& a, const Medida& b, double pisoA, double pisoB)
{
    std::printf("%-34s %9.3f %9.3f %7.2fx   %9.3f %9.3f %7.2fx\n", nome, a.mediana(), a.quantil(0.9),
                pisoA > 0 ? a.mediana() / pisoA : 0.0, b.mediana(), b.quantil(0.9),
                pisoB > 0 ? b.mediana() / pisoB : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int amostras = argc > 1 ? qMax(5, QString::fromLocal8Bit(argv[1]).toInt()) : 40;

    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    DefinePastaPrograma(pasta.path());
    const QString banco = PastaPrograma() + QStringLiteral("trevolk.dat");
    Database::criaBanco(banco);

    QElapsedTimer preparo;
    preparo.start();
    qint64 curta = 0, longa = 0, inscricaoAlheia = 0;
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
        const DataHora agora = Agora();
        for (int b = 0; b < kBateriasEncerradas; ++b)
            criaBateria(db, evento, veiculo, pilotos, QStringLiteral("Encerrada %1").arg(b + 1), kPassagensEncerradas,
                        agora - 30 - b, 30, true);
        inscricaoAlheia = db.valor(QStringLiteral("select min(id) from pilotosbateria")).toLongLong();
        // Both heats running now; their time is up (the additional laps are counted).
        longa = criaBateria(db, evento, veiculo, pilotos, QStringLiteral("Endurance 30000"), 30000, agora, 30000.0 / 60 - 2, false);
        curta = criaBateria(db, evento, veiculo, pilotos, QStringLiteral("Sprint 1000"), 1000, agora, 1000.0 / 60 - 2, false);
        t.confirma();
        db.executa(QStringLiteral("analyze"));
    }
    const double segundosPreparo = double(preparo.elapsed()) / 1000.0;

    TDM dm;
    dm.DataModuleCreate();
    if (!dm.db.aberto())
        return 1;
    Sessao::Entra(QStringLiteral("bench"), Sessao::AcessoTotal, QStringLiteral("bench"));

    const qint64 total = dm.db.valor(QStringLiteral("select count(*) from tempos")).toLongLong();
    // Rounds that alternate the two heats, so that both meet the disk in the same moods.
    Medicao m1(dm, curta, inscricaoAlheia);
    Medicao m30(dm, longa, inscricaoAlheia);
    constexpr int kRodadas = 4;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        for (Medicao* m : {&m1, &m30}) {
            m->abre();
            m->mede((amostras + kRodadas - 1) / kRodadas);
        }
    }
    m1.releitura();
    m30.releitura();
    const Resultado& r1 = m1.r;
    const Resultado& r30 = m30.r;

    std::printf("Trevolk timing bench: %d inscriptions per heat, %d finished heats, %lld passings in the database "
                "(prepared in %.1f s), %d samples, times in ms\n\n",
                kInscricoes, kBateriasEncerradas, total, segundosPreparo, amostras);
    std::printf("%-34s %29s   %29s\n", "", "heat of 1 000 passings", "heat of 30 000 passings");
    std::printf("%-34s %9s %9s %8s   %9s %9s %8s\n", "", "median", "p90", "/floor", "median", "p90", "/floor");
    const double p1 = r1.piso.mediana(), p30 = r30.piso.mediana();
    linha("floor: one durable insert", r1.piso, r30.piso, p1, p30);
    linha("passing end to end (Lançar)", r1.passagem, r30.passagem, p1, p30);
    std::printf("%-34s %9.2fx %18s   %9.2fx\n", "  same, per-sample passing/floor", r1.razao.mediana(), "",
                r30.razao.mediana());
    linha("  its reload alone (no insert)", r1.recarga, r30.recarga, p1, p30);
    linha("spectator tick (one new passing)", r1.tick, r30.tick, p1, p30);
    linha("spectator tick (nothing new)", r1.tickParado, r30.tickParado, p1, p30);
    linha("window shown (full read)", r1.exibicao, r30.exibicao, p1, p30);
    linha("full re-read of both queries", r1.releitura, r30.releitura, p1, p30);
    Sessao::Sai();
    return 0;
}
