// Measures what the live results server adds to recording a passing: "Lançar"
// end to end (the insert, the reload, the texts the grids paint, and the
// snapshot the publisher builds from it and hands to the server) with the
// server off, with the server on and no client, and with 200 clients of the
// push channel reading every update (in another thread, as phones would).
//
// Samples rotate over the three cases one by one so that the disk and the
// machine's other load touch them alike; medians and the 90th percentile, in ms.
// The clients run in this process (on the loopback interface), so their
// reading competes with the timing for the processor as phones would not.

#include "core/common/Formatos.h"
#include "core/common/Programa.h"
#include "core/data/Dataset.h"
#include "core/data/TDM.h"
#include "core/publishing/Publicador.h"
#include "core/shell/Sessao.h"
#include "core/timing/Cronometragem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kInscricoes = 60;
constexpr int kPassagensIniciais = 1000;
constexpr int kClientes = 200;

struct Medida {
    QVector<double> ms;
    double quantil(double q) const
    {
        if (ms.isEmpty())
            return 0;
        QVector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.at(qMin(int(v.size()) - 1, int(q * double(v.size()))));
    }
};

qint64 insere(Database& db, const QString& sql, const QVariantList& v)
{
    return db.executa(sql, v).lastInsertId().toLongLong();
}

// 200 push clients on their own thread, counting the messages they read.
class Clientes : public QObject {
public:
    std::atomic<qint64> mensagens{0};
    std::atomic<int> conectados{0};
    std::vector<std::unique_ptr<QTcpSocket>> sockets;

    void conecta(quint16 porta)
    {
        for (int i = 0; i < kClientes; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            QTcpSocket* p = s.get();
            connect(p, &QTcpSocket::connected, this, [this, p] {
                p->write("GET /eventos HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                ++conectados;
            });
            // Counted across reads: a read may end inside "event: ".
            connect(p, &QTcpSocket::readyRead, this, [this, p] {
                const QByteArray lido = p->property("resto").toByteArray() + p->readAll();
                mensagens += lido.count("event: ");
                p->setProperty("resto", lido.right(6));
            });
            p->connectToHost(QStringLiteral("127.0.0.1"), porta);
            sockets.push_back(std::move(s));
        }
    }
    void fecha()
    {
        for (auto& s : sockets)
            s->abort();
        sockets.clear();
        conectados = 0;
    }
};

void pintaGrades(const Classificacao& c)
{
    QString texto;
    for (int l = 0; l < c.rowCount(); ++l)
        for (int col = 0; col < c.columnCount(); ++col)
            texto = c.data(c.index(l, col)).toString();
    Q_UNUSED(texto)
}

void espera(const std::function<bool()>& f)
{
    QElapsedTimer t;
    t.start();
    while (!f() && t.elapsed() < 30000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int amostras = argc > 1 ? qMax(10, QString::fromLocal8Bit(argv[1]).toInt()) : 150;
    qputenv("TREVOLK_SEM_RELOGIO", "1");

    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    DefinePastaPrograma(pasta.path());
    const QString banco = PastaPrograma() + QStringLiteral("trevolk.dat");
    Database::criaBanco(banco);
    qint64 bateria = 0;
    {
        Database db(QStringLiteral("bench-prepara"));
        db.abre(banco);
        Transacao t(db);
        db.executa(QStringLiteral("insert into configuracoes (empresa) values (?)"), {QStringLiteral("Bench")});
        const qint64 evento = insere(db, QStringLiteral("insert into eventos (descricao) values (?)"), {QStringLiteral("Copa")});
        const qint64 marca = insere(db, QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Marca")});
        const qint64 veiculo = insere(db, QStringLiteral("insert into veiculos (idmarca, descricao) values (?, ?)"),
                                      {marca, QStringLiteral("Kart")});
        const DataHora agora = Agora();
        const double umSegundo = 1.0 / 86400.0;
        const DataHora inicio = agora - (kPassagensIniciais + 5) * umSegundo;
        bateria = insere(db,
                         QStringLiteral("insert into baterias (idevento, descricao, inicio, duracaotempo, duracaovoltas, "
                                        "tamanhopista) values (?, ?, ?, ?, ?, ?)"),
                         {evento, QStringLiteral("Final"), inicio, 600, 2, 1212.0});
        QVector<qint64> inscricoes;
        for (int i = 0; i < kInscricoes; ++i) {
            const qint64 piloto = insere(db, QStringLiteral("insert into pilotos (nome) values (?)"),
                                         {QStringLiteral("Piloto %1").arg(i + 1)});
            inscricoes << insere(db,
                                 QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, "
                                                "posicaolargada) values (?, ?, ?, ?, ?)"),
                                 {bateria, piloto, veiculo, QString::number(i + 1), i + 1});
            db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) values (?, ?, 0, 0)"),
                       {inicio, inscricoes.last()});
        }
        QVector<int> voltas(kInscricoes, 0);
        for (int p = 0; p < kPassagensIniciais; ++p) {
            const int i = p % kInscricoes;
            db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, ?, ?, 0)"),
                       {inicio + (p + 1) * umSegundo, inscricoes.at(i), ++voltas[i], 60000 + p % 997});
        }
        t.confirma();
    }

    TDM dm;
    dm.DataModuleCreate();
    if (!dm.db.aberto())
        return 1;
    Sessao::Entra(QStringLiteral("bench"), Sessao::AcessoTotal, QStringLiteral("bench"));
    ContextoCorrida ctx(dm.db, bateria);
    Cronometragem cr(ctx);
    cr.Exibe();
    cr.Reiniciar();

    // Two servers fed by the same standings: one with 200 clients reading
    // every update, one with none. Samples rotate over the three cases one by
    // one, so that the disk's and the machine's moods touch them alike.
    Publicador semClientes(ctx, Publicador::Modo::Desktop);
    Publicador comClientes(ctx, Publicador::Modo::Desktop);
    if (!semClientes.inicia(ServidorAoVivo::Alcance::Local, 0) || !comClientes.inicia(ServidorAoVivo::Alcance::Local, 0))
        return 1;
    QThread fio;
    fio.start();
    Clientes clientes;
    clientes.moveToThread(&fio);
    QMetaObject::invokeMethod(&clientes, [&] { clientes.conecta(comClientes.porta()); }, Qt::BlockingQueuedConnection);
    espera([&] { return comClientes.servidor().clientes() == kClientes; });
    espera([&] { return clientes.mensagens.load() == comClientes.servidor().enviadas(); });

    enum Caso { Desligado, SemClientes, ComClientes, Casos };
    const char* nomes[Casos] = {"server off", "server on, no client", "server on, 200 push clients"};
    Publicador* publicador[Casos] = {nullptr, &semClientes, &comClientes};
    Medida medidas[Casos];
    for (int amostra = 0; amostra < amostras * Casos; ++amostra) {
        const int caso = (amostra + amostra / Casos) % Casos; // each case first, second and third in turn
        const QString numero = QString::number(amostra % kInscricoes + 1);
        QElapsedTimer t;
        t.start();
        cr.Lancar(numero, Agora());
        pintaGrades(cr.classificacao());
        if (publicador[caso])
            publicador[caso]->atualiza(); // what the deferred update does after the passing
        medidas[caso].ms.append(double(t.nsecsElapsed()) / 1e6);
        // The clients read between passings, as the operator types.
        QThread::msleep(30);
    }
    // Every client got every update.
    espera([&] { return clientes.mensagens.load() == comClientes.servidor().enviadas(); });
    const qint64 enviadas = comClientes.servidor().enviadas();
    QMetaObject::invokeMethod(&clientes, [&] { clientes.fecha(); }, Qt::BlockingQueuedConnection);
    fio.quit();
    fio.wait();

    std::printf("Trevolk live results bench: heat of %d inscriptions and %d passings, %d samples per case, ms\n\n",
                kInscricoes, kPassagensIniciais, int(medidas[0].ms.size()));
    std::printf("%-42s %9s %9s %9s\n", "passing end to end (Lançar + publish)", "median", "p90", "vs off");
    for (int c = 0; c < Casos; ++c)
        std::printf("%-42s %9.3f %9.3f %8.1f%%\n", nomes[c], medidas[c].quantil(0.5), medidas[c].quantil(0.9),
                    100.0 * (medidas[c].quantil(0.5) / medidas[Desligado].quantil(0.5) - 1.0));
    const double medianaSem = medidas[SemClientes].quantil(0.5);
    std::printf("\n200 clients against no client: %+.1f%% (target: within 10%%)\n",
                100.0 * (medidas[ComClientes].quantil(0.5) / medianaSem - 1.0));
    std::printf("push messages: %lld written to clients, %lld read by them\n", enviadas, clientes.mensagens.load());
    Sessao::Sai();
    return 0;
}
