// Measures the decoder's passings on a heat being timed: bursts of 50
// passings within one second from our simulator on 127.0.0.1, each written to
// the decoder's log and recorded in the heat in one transaction, the timing
// reloaded after each as the timing window does.
//
//   floor          one bare durable insert of a tempos row (autocommit, synchronous=full)
//   arrival        from the moment the frame's bytes were read off the socket
//                  to the durable commit of its passing
//   sent           from the moment the simulator wrote the frame to that commit
//                  (includes the wait behind the reload of the previous passing)
//
// Targets: arrival ≤ 2 × floor at the median and ≤ 4 × floor at the 99th
// percentile; every passing recorded. Floor samples are taken between the
// bursts so the disk's moods touch both alike.
//
//   ./bench/bench_decodificador [bursts]

#include "core/common/Formatos.h"
#include "core/data/Database.h"
#include "core/decoder/Servico.h"
#include "core/decoder/Simulador.h"
#include "core/timing/ContextoCorrida.h"
#include "core/timing/Cronometragem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Decodificador;

namespace {

constexpr int kCarros = 30;
constexpr int kRajada = 50;
constexpr int kIntervaloMs = 19; // 50 passings within one second
constexpr int kVoltasAnteriores = 40; // laps each car has already run

double quantil(QVector<double> v, double q)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(qMin(int(v.size()) - 1, int(q * double(v.size()))));
}

qint64 insere(Database& db, const QString& sql, const QVariantList& v)
{
    return db.executa(sql, v).lastInsertId().toLongLong();
}

// Runs the event loop until `pronto` or `ms` have passed.
bool espera(const std::function<bool()>& pronto, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pronto();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rajadas = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 6;

    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("bench.dat"));
    Database::criaBanco(caminho);
    Database db(QStringLiteral("bench"));
    db.abre(caminho);

    // A heat of 30 cars with their transponders, each 40 laps into the race,
    // and another heat's car for the floor's inserts.
    const DataHora agora = Agora();
    const double umSegundo = 1.0 / 86400.0;
    const DataHora inicio = agora - (kVoltasAnteriores * 60 + 30) * umSegundo;
    const qint64 evento = insere(db, QStringLiteral("insert into eventos (descricao) values (?)"), {QStringLiteral("Bench")});
    const qint64 marca = insere(db, QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("M")});
    const qint64 veiculo = insere(db, QStringLiteral("insert into veiculos (idmarca, descricao) values (?, ?)"),
                                  {marca, QStringLiteral("V")});
    const qint64 bateria = insere(db,
                                  QStringLiteral("insert into baterias (idevento, descricao, inicio, duracaotempo, "
                                                 "duracaovoltas, tamanhopista, tempominimo) values (?, ?, ?, ?, ?, ?, ?)"),
                                  {evento, QStringLiteral("Final"), inicio, 600, 0, 1212.0, 0});
    const qint64 outra = insere(db, QStringLiteral("insert into baterias (idevento, descricao) values (?, ?)"),
                                {evento, QStringLiteral("Outra")});
    {
        Transacao t(db);
        for (int i = 0; i < kCarros; ++i) {
            const qint64 piloto =
                insere(db, QStringLiteral("insert into pilotos (nome) values (?)"), {QStringLiteral("Piloto %1").arg(i)});
            const qint64 insc = insere(db,
                                       QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, "
                                                      "posicaolargada, transponder) values (?, ?, ?, ?, ?, ?)"),
                                       {bateria, piloto, veiculo, QString::number(i + 1), i + 1, 1001 + i});
            db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) values (?, ?, 0, 0)"),
                       {inicio, insc});
            for (int v = 1; v <= kVoltasAnteriores; ++v)
                db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                          "values (?, ?, ?, 60000, 0)"),
                           {inicio + (v * 60 + i * 0.5) * umSegundo, insc, v});
        }
        t.confirma();
    }
    const qint64 pilotoAlheio = insere(db, QStringLiteral("insert into pilotos (nome) values (?)"), {QStringLiteral("X")});
    const qint64 alheia = insere(db,
                                 QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, "
                                                "posicaolargada) values (?, ?, ?, ?, ?)"),
                                 {outra, pilotoAlheio, veiculo, QStringLiteral("1"), 1});

    // The heat being timed, as in the timing window.
    ContextoCorrida ctx(db, bateria);
    Cronometragem cr(ctx);
    cr.Exibe();
    if (!cr.Reiniciar()) {
        std::fprintf(stderr, "bench: a bateria não pôde ser retomada\n");
        return 1;
    }

    Simulador sim;
    if (!sim.escuta()) {
        std::fprintf(stderr, "bench: o simulador não abriu a porta\n");
        return 1;
    }
    sim.acertaRelogio(3'600'000'000ULL);
    Servico servico(db);
    servico.setMedindo(true);
    servico.setReceptor(&cr, [&cr](const PassagemDecodificador& p, DataHora instante) {
        return cr.GravaDoDecodificador(p.transponder, instante);
    });
    QElapsedTimer relogio;
    relogio.start();
    QHash<quint32, qint64> enviadaEm;
    QVector<double> desdeEnvio;
    QObject::connect(&servico, &Servico::passagemGravada, &cr,
                     [&](const PassagemDecodificador& p, DataHora, qint64) {
                         desdeEnvio.append(double(relogio.nsecsElapsed() - enviadaEm.value(p.numero)) / 1e6);
                         cr.AposDecodificador();
                     });
    servico.conexao().liga(QStringLiteral("127.0.0.1"), sim.porta());
    if (!espera([&] { return servico.conexao().deslocamentoMs().has_value(); }, 10000)) {
        std::fprintf(stderr, "bench: sem conexão com o simulador\n");
        return 1;
    }

    QVector<double> piso;
    int amostraPiso = 0;
    auto medePiso = [&](int n) {
        for (int i = 0; i < n; ++i, ++amostraPiso) {
            QElapsedTimer t;
            t.start();
            db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                      "values (?, ?, ?, ?, ?)"),
                       {1.0 + amostraPiso, alheia, 1, 60000, 0});
            piso.append(double(t.nsecsElapsed()) / 1e6);
        }
    };

    const qint64 temposAntes = db.valor(QStringLiteral("select count(*) from tempos where idpilotobateria in "
                                                       "(select id from pilotosbateria where idbateria=?)"),
                                        {bateria})
                                   .toLongLong();
    int enviadas = 0;
    qint64 duracaoRajadasMs = 0;
    for (int r = 0; r < rajadas; ++r) {
        medePiso(kRajada);
        QTimer envio;
        envio.setInterval(kIntervaloMs);
        int nestaRajada = 0;
        QElapsedTimer duracao;
        duracao.start();
        QObject::connect(&envio, &QTimer::timeout, &app, [&] {
            const quint32 transponder = quint32(1001 + (enviadas % kCarros));
            const quint32 numero = quint32(sim.passagens().size() + 1);
            enviadaEm.insert(numero, relogio.nsecsElapsed());
            sim.passa(transponder);
            ++enviadas;
            if (++nestaRajada == kRajada) {
                envio.stop();
                duracaoRajadasMs = qMax(duracaoRajadasMs, duracao.elapsed());
            }
        });
        envio.start();
        espera([&] { return servico.gravadas() >= enviadas && nestaRajada == kRajada; }, 30000);
    }
    medePiso(kRajada);

    QVector<double> chegada;
    for (qint64 ns : servico.duracoesNs())
        chegada.append(double(ns) / 1e6);
    const qint64 temposDepois = db.valor(QStringLiteral("select count(*) from tempos where idpilotobateria in "
                                                        "(select id from pilotosbateria where idbateria=?)"),
                                         {bateria})
                                    .toLongLong();
    const qint64 noLog = db.valor(QStringLiteral("select count(*) from passagensdecodificador")).toLongLong();

    const double pisoMed = quantil(piso, 0.5), piso99 = quantil(piso, 0.99);
    const double chegMed = quantil(chegada, 0.5), cheg99 = quantil(chegada, 0.99);
    std::printf("Rajadas de %d passagens em até %lld ms (a mais longa), %d rajadas, %d passagens\n", kRajada,
                static_cast<long long>(duracaoRajadasMs), rajadas, enviadas);
    std::printf("gravadas no log: %lld, na bateria: %lld, falhas: %s\n", static_cast<long long>(noLog),
                static_cast<long long>(temposDepois - temposAntes),
                servico.ultimaFalha().isEmpty() ? "nenhuma" : servico.ultimaFalha().toUtf8().constData());
    std::printf("%-10s %10s %10s\n", "", "mediana", "p99");
    std::printf("%-10s %8.3f ms %7.3f ms\n", "piso", pisoMed, piso99);
    std::printf("%-10s %8.3f ms %7.3f ms\n", "chegada", chegMed, cheg99);
    std::printf("%-10s %8.3f ms %7.3f ms\n", "envio", quantil(desdeEnvio, 0.5), quantil(desdeEnvio, 0.99));
    const double razaoMed = chegMed / pisoMed;
    const double razao99 = cheg99 / pisoMed;
    std::printf("chegada/piso: %.2f× na mediana (alvo ≤ 2), %.2f× no p99 (alvo ≤ 4)\n", razaoMed, razao99);
    const bool todas = noLog == enviadas && temposDepois - temposAntes == enviadas;
    const bool ok = todas && razaoMed <= 2.0 && razao99 <= 4.0;
    std::printf("%s\n", ok ? "OK" : "FORA DO ALVO");
    return ok ? 0 : 1;
}
