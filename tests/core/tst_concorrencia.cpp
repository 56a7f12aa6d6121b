// Two workstations recording passings into the same heat at the same time:
// two processes of this program, each on its own connection, record 2,000
// passings each on the same cars. Nothing is lost, no lap number is given
// twice, and both end with the standings a fresh read gives.

#include "core/common/Formatos.h"
#include "core/timing/DadosCorrida.h"
#include "core/timing/Voltas.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <cstdio>

namespace {

constexpr int kPassagens = 2000;
constexpr int kCarros = 8;

QString textoClassificacao(Classificacao& c)
{
    QStringList linhas;
    for (int i = 0; i < c.quantidade(); ++i) {
        const LinhaClassificacao& l = c.linha(i);
        linhas << QStringLiteral("%1 %2 %3 %4").arg(l.numero).arg(l.voltas).arg(l.tempoTotal).arg(l.melhorTempo);
    }
    return linhas.join(QLatin1Char('\n'));
}

Bateria bateriaDe(Database& db, qint64 id)
{
    Bateria b;
    b.id = id;
    QSqlQuery q = db.executa(QStringLiteral("select inicio, tamanhopista, tempominimo from baterias where id=?"), {id});
    q.next();
    b.inicio = q.value(0).toDouble();
    b.tamanhoPista = q.value(1).toDouble();
    b.tempoMinimo = q.value(2).toInt();
    return b;
}

// One workstation: records its passings, each followed by the reload the
// timing window does, then waits for the other one's and prints what its
// standings show.
int gravador(const QString& banco, qint64 idBateria, int semente)
{
    Database db(QStringLiteral("gravador"));
    db.abre(banco);
    const Bateria bateria = bateriaDe(db, idBateria);
    DadosCorrida dados;
    QRandomGenerator rng{quint32(semente)};
    for (int i = 0; i < kPassagens; ++i) {
        GravaPassagem(db, bateria, QString::number(rng.bounded(1, kCarros + 1)), Agora());
        dados.Carregar(db, bateria);
    }
    const qint64 esperadas = 2 * kPassagens + kCarros;
    QDeadlineTimer limite(std::chrono::minutes(5));
    while (db.valor(QStringLiteral("select count(*) from tempos")).toLongLong() < esperadas && !limite.hasExpired())
        QThread::msleep(20);
    dados.Carregar(db, bateria);
    std::printf("%s\n", qPrintable(textoClassificacao(dados.classificacao())));
    return 0;
}

} // namespace

class TestConcorrencia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duasEstacoesGravamAoMesmoTempo()
    {
        PastaTeste pasta;
        qint64 bateria = 0;
        {
            Database db(QStringLiteral("prepara"));
            db.abre(pasta.banco());
            auto insere = [&](const char* sql, const QVariantList& v) {
                return db.executa(QString::fromUtf8(sql), v).lastInsertId().toLongLong();
            };
            const qint64 evento = insere("insert into eventos (descricao) values (?)", {"Endurance"});
            bateria = insere("insert into baterias (idevento, descricao, inicio, tamanhopista, tempominimo) "
                             "values (?, ?, ?, ?, ?)",
                             {evento, "Final", Agora(), 1000.0, 1});
            const qint64 marca = insere("insert into marcas (descricao) values (?)", {"M"});
            const qint64 veiculo = insere("insert into veiculos (idmarca, descricao) values (?, ?)", {marca, "V"});
            const double inicio = db.valor("select inicio from baterias where id=?", {bateria}).toDouble();
            for (int n = 1; n <= kCarros; ++n) {
                const qint64 piloto = insere("insert into pilotos (nome) values (?)", {QStringLiteral("Piloto %1").arg(n)});
                const qint64 inscricao = insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, "
                                                "posicaolargada) values (?, ?, ?, ?, ?)",
                                                {bateria, piloto, veiculo, QString::number(n), n});
                insere("insert into tempos (data, idpilotobateria, volta, tempo) values (?, ?, 0, 0)",
                       {inicio, inscricao});
            }
        }

        QProcess a, b;
        for (auto* p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--gravador", pasta.banco(), QString::number(bateria), QString::number(p == &a ? 1 : 2)});
        }
        for (auto* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(10 * 60 * 1000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QString vistaA = QString::fromUtf8(a.readAllStandardOutput()).trimmed();
        const QString vistaB = QString::fromUtf8(b.readAllStandardOutput()).trimmed();

        Database db(QStringLiteral("confere"));
        db.abre(pasta.banco());
        QCOMPARE(db.valor("select count(*) from tempos where volta > 0 or tipo is not null").toLongLong(),
                 qint64(2 * kPassagens));
        // Every counted lap of a car has its own number, 1 to its last.
        QCOMPARE(db.valor("select count(*) from (select idpilotobateria, volta from tempos where tipo = 0 "
                          "group by idpilotobateria, volta having count(*) > 1) d")
                     .toLongLong(),
                 qint64(0));
        QCOMPARE(db.valor("select count(*) from tempos where tipo = 0").toLongLong(),
                 db.valor("select coalesce(sum(m), 0) from (select max(volta) as m from tempos where tipo = 0 "
                          "group by idpilotobateria) d")
                     .toLongLong());
        DadosCorrida fresca;
        fresca.Carregar(db, bateriaDe(db, bateria));
        const QString esperado = textoClassificacao(fresca.classificacao());
        QCOMPARE(vistaA, esperado);
        QCOMPARE(vistaB, esperado);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--gravador")) {
        try {
            return gravador(args.at(2), args.at(3).toLongLong(), args.at(4).toInt());
        } catch (const DbError& e) {
            std::fprintf(stderr, "gravador: %s\n", qPrintable(e.mensagem()));
            return 1;
        }
    }
    TestConcorrencia t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_concorrencia.moc"
