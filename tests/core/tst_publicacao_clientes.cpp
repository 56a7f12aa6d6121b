// The live results seen by real clients: the page in headless Chromium shows
// a recorded passing without a reload, and 200 clients of the push channel
// each receive every update while a heat is timed.

#include "core/publishing/Publicador.h"
#include "core/timing/Cronometragem.h"
#include "support/ClienteHttp.h"
#include "support/TimingTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>
#include <memory>

namespace {

// The heat of the tests, timed on the desktop, its texts collected as they are published.
struct CorridaComClientes {
    CorridaTeste c;
    Cronometragem cr{c.ctx};
    Publicador pub{c.ctx, Publicador::Modo::Desktop};
    QList<QByteArray> publicadas;

    CorridaComClientes()
    {
        c.inscreve("Ana", "7", 3);
        c.inscreve("Bia", "8", 1);
        c.inscreve("Cai", "9", 2);
        c.iniciaEmT0();
        cr.Exibe();
        QObject::connect(&pub, &Publicador::publicado, &pub,
                         [this] { publicadas.append(JsonAoVivo(pub.aoVivo())); });
        QVERIFY(pub.inicia(ServidorAoVivo::Alcance::Local, 0));
    }
};

// Chromium's remote debugging: evaluates expressions in the page.
class Depurador : public QObject {
public:
    QWebSocket ws;
    QHash<int, QJsonObject> respostas;
    int proximo = 0;

    bool abre(const QUrl& url)
    {
        connect(&ws, &QWebSocket::textMessageReceived, this, [this](const QString& m) {
            const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
            if (o.contains(QStringLiteral("id")))
                respostas.insert(o.value(QStringLiteral("id")).toInt(), o);
        });
        ws.open(url);
        const bool ok = QTest::qWaitFor([this] { return ws.state() == QAbstractSocket::ConnectedState; }, 10000);
        if (!ok)
            qWarning() << "debugging socket" << url << ws.errorString();
        return ok;
    }

    QString avalia(const QString& expressao)
    {
        const int id = ++proximo;
        QJsonObject params{{QStringLiteral("expression"), expressao}, {QStringLiteral("returnByValue"), true}};
        ws.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                      {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
                                      {QStringLiteral("params"), params}})
                .toJson(QJsonDocument::Compact)));
        if (!QTest::qWaitFor([&] { return respostas.contains(id); }, 5000))
            return {};
        return respostas.take(id)
            .value(QStringLiteral("result")).toObject()
            .value(QStringLiteral("result")).toObject()
            .value(QStringLiteral("value")).toString();
    }
};

} // namespace

class TestPublicacaoClientes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navegadorMostraAPassagemSemRecarregar()
    {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            QSKIP("chromium is not installed (scripts/deps.sh installs it)");
        CorridaComClientes t;
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(t.pub.porta());
        QTemporaryDir perfil;
        QProcess navegador;
        navegador.setStandardErrorFile(QProcess::nullDevice());
        navegador.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync", "--no-first-run",
                                   "--user-data-dir=" + perfil.path(), "--remote-debugging-port=0",
                                   "--remote-debugging-address=127.0.0.1", "--remote-allow-origins=*", url});
        QVERIFY(navegador.waitForStarted());
        auto fim = qScopeGuard([&] {
            navegador.terminate();
            if (!navegador.waitForFinished(10000))
                navegador.kill();
            navegador.waitForFinished(5000);
        });

        // The debugging port chosen by the browser, then the page's target.
        QFile arquivoPorta(perfil.filePath(QStringLiteral("DevToolsActivePort")));
        QTRY_VERIFY_WITH_TIMEOUT(arquivoPorta.exists() && arquivoPorta.size() > 0, 60000);
        QVERIFY(arquivoPorta.open(QIODevice::ReadOnly));
        const quint16 portaDepuracao = quint16(arquivoPorta.readLine().trimmed().toUInt());
        QUrl alvo;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const RespostaHttp r = GetHttp(portaDepuracao, "/json/list");
                for (const QJsonValue& v : QJsonDocument::fromJson(r.corpo).array()) {
                    const QJsonObject o = v.toObject();
                    if (o.value("type").toString() == QLatin1String("page") && o.value("url").toString() == url)
                        alvo = QUrl(o.value("webSocketDebuggerUrl").toString());
                // The browser writes the address from the Host header, which names no port.
                if (alvo.isValid())
                    alvo.setPort(portaDepuracao);
                }
                return alvo.isValid();
            }(),
            30000);
        Depurador dep;
        QVERIFY(dep.abre(alvo));

        const QString tabela = QStringLiteral("document.querySelector('#classificacao tbody').innerText");
        QTRY_VERIFY_WITH_TIMEOUT(dep.avalia(QStringLiteral("document.getElementById('estado').textContent")) ==
                                     QLatin1String("Ao vivo"),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(dep.avalia(tabela).contains(QLatin1String("Ana")), 10000);
        QCOMPARE(dep.avalia(QStringLiteral("document.getElementById('bateria').textContent")), QStringLiteral("Final"));
        QVERIFY(!dep.avalia(tabela).contains(QLatin1String("00:01:01.000")));

        // Passings recorded at the desk reach the open page within 2 s.
        t.cr.LancarVolta("7", t.c.em(61000));
        t.cr.LancarVolta("8", t.c.em(63000));
        QVERIFY(QTest::qWaitFor([&] {
            const QString s = dep.avalia(tabela);
            return s.contains(QLatin1String("00:01:01.000")) && s.contains(QLatin1String("00:01:03.000"));
        }, 2000));
        const QStringList linhas = dep.avalia(tabela).split(QLatin1Char('\n'));
        QVERIFY2(linhas.first().contains(QLatin1String("Ana")), qPrintable(linhas.join(" | ")));
        // Still the page first loaded: no reload happened.
        QCOMPARE(dep.avalia(QStringLiteral("String(performance.getEntriesByType('navigation').length)")),
                 QStringLiteral("1"));
    }

    void cadaClienteRecebeCadaAtualizacao()
    {
        constexpr int kClientes = 200;
        constexpr int kPassagens = 20;
        CorridaComClientes t;
        std::vector<std::unique_ptr<ClienteCanal>> clientes;
        for (int i = 0; i < kClientes; ++i) {
            clientes.push_back(std::make_unique<ClienteCanal>());
            clientes.back()->conecta(t.pub.porta());
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clientes.begin(), clientes.end(),
                                             [](const auto& c) { return !c->aoVivo.isEmpty(); }),
                                 30000);
        QTRY_COMPARE(t.pub.servidor().clientes(), kClientes);

        const QStringList numeros = {"7", "8", "9"};
        for (int p = 0; p < kPassagens; ++p) {
            const int antes = t.pub.publicacoes();
            t.cr.LancarVolta(numeros.at(p % 3), t.c.em(60000 + 1000 * p));
            QTRY_VERIFY(t.pub.publicacoes() > antes);
        }
        // The last text has the 20 laps...
        const QJsonArray linhas = QJsonDocument::fromJson(t.publicadas.last()).object().value("classificacao").toArray();
        int voltas = 0;
        for (const QJsonValue& l : linhas)
            voltas += l.toObject().value("voltas").toInt();
        QCOMPARE(voltas, kPassagens);
        // ...and every client has every text published since it connected, in order.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clientes.begin(), clientes.end(),
                                             [&](const auto& c) { return c->aoVivo.last() == t.publicadas.last(); }),
                                 30000);
        for (const auto& c : clientes) {
            const qsizetype desde = t.publicadas.indexOf(c->aoVivo.first());
            QVERIFY(desde >= 0);
            QCOMPARE(c->aoVivo, t.publicadas.mid(desde));
            QVERIFY(c->aoVivo.size() >= kPassagens + 1);
        }
        QCOMPARE(t.pub.servidor().clientes(), kClientes);
    }
};

QTEST_GUILESS_MAIN(TestPublicacaoClientes)
#include "tst_publicacao_clientes.moc"
