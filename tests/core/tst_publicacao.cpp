// The live results: the standings as the spectator display writes them, the
// last laps kept up to date passing by passing, the event summary, the
// follow mode, the HTTP answers to good and bad requests, and that nothing
// personal ever leaves the server.

#include "core/publishing/Publicador.h"
#include "core/timing/Cronometragem.h"
#include "support/ClienteHttp.h"
#include "support/TimingTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

QJsonObject json(const QByteArray& b)
{
    return QJsonDocument::fromJson(b).object();
}

// Three cars started at T0: 7 (start 3), 8 (start 1), 9 (start 2).
struct CorridaPublicada {
    CorridaTeste c;
    Cronometragem cr{c.ctx};
    Publicador pub{c.ctx, Publicador::Modo::Desktop};
    qint64 ana = 0, bia = 0, cai = 0;

    CorridaPublicada()
    {
        ana = c.inscreve("Ana", "7", 3);
        bia = c.inscreve("Bia", "8", 1);
        cai = c.inscreve("Cai", "9", 2);
        c.iniciaEmT0();
        cr.Exibe();
        QVERIFY(pub.inicia(ServidorAoVivo::Alcance::Local, 0));
    }
};

} // namespace

class TestPublicacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classificacaoComoOEspectador()
    {
        CorridaPublicada p;
        auto& cr = p.cr;
        const CorridaTeste& c = p.c;
        cr.LancarVolta("7", c.em(61000));
        cr.LancarVolta("8", c.em(62500));
        cr.LancarVolta("7", c.em(120000)); // 59 s: best of the heat
        cr.LancarVolta("8", c.em(125000));
        cr.LancarVolta("7", c.em(181000)); // 61 s
        p.pub.atualiza();

        const AoVivo& a = p.pub.aoVivo();
        QVERIFY(a.emAndamento);
        QCOMPARE(a.bateria, QStringLiteral("Final"));
        QCOMPARE(a.evento, QStringLiteral("Copa"));
        QCOMPARE(a.linhas.size(), 3);
        struct Esperada {
            const char *numero, *ultima, *melhor, *diferenca, *ganhas;
            bool marca;
        };
        const Esperada esperadas[] = {
            {"7", "00:01:01.000", "00:00:59.000", "00:00:00.000", "+2", true},
            {"8", "00:01:02.500", "00:01:02.500", "1 VOLTA", "-1", false},
            {"9", "", "00:00:00.000", "3 VOLTAS", "0", false},
        };
        for (int i = 0; i < 3; ++i) {
            const LinhaAoVivo& l = a.linhas.at(i);
            QCOMPARE(l.posicao, i + 1);
            QCOMPARE(l.numero, QString::fromUtf8(esperadas[i].numero));
            QCOMPARE(l.ultimaVolta, QString::fromUtf8(esperadas[i].ultima));
            QCOMPARE(l.melhorVolta, QString::fromUtf8(esperadas[i].melhor));
            QCOMPARE(l.diferenca, QString::fromUtf8(esperadas[i].diferenca));
            QCOMPARE(l.posicoesGanhas, QString::fromUtf8(esperadas[i].ganhas));
            QCOMPARE(l.melhorDaBateria, esperadas[i].marca);
            // The same texts as the operator's grid.
            const Classificacao& g = cr.classificacao();
            QCOMPARE(l.diferenca, g.texto(i, Classificacao::Diferenca));
            QCOMPARE(l.tempoTotal, g.texto(i, Classificacao::TempoTotal));
        }
        QCOMPARE(a.pilotoMelhorVolta, QStringLiteral("Ana"));
        QCOMPARE(a.voltasAdicionais, QStringLiteral("02"));

        // The last laps kept passing by passing equal a full read.
        const QVector<LinhaAoVivo> incremental = a.linhas;
        p.c.ctx.dados().invalida();
        cr.Carregar();
        p.pub.atualiza();
        QCOMPARE(p.pub.aoVivo().linhas, incremental);

        // The JSON served is the same, field by field.
        const RespostaHttp r = GetHttp(p.pub.porta(), "/api/ao-vivo");
        QCOMPARE(r.status, 200);
        QVERIFY(r.cabecalho.contains("application/json"));
        const QJsonObject o = json(r.corpo);
        QCOMPARE(o.value("bateria").toString(), QStringLiteral("Final"));
        const QJsonObject primeira = o.value("classificacao").toArray().at(0).toObject();
        QCOMPARE(primeira.value("numero").toString(), QStringLiteral("7"));
        QCOMPARE(primeira.value("piloto").toString(), QStringLiteral("Ana"));
        QCOMPARE(primeira.value("voltas").toInt(), 3);
        QCOMPARE(primeira.value("ultimaVolta").toString(), QStringLiteral("00:01:01.000"));
        QCOMPARE(primeira.value("melhorVolta").toString(), QStringLiteral("00:00:59.000"));
        QVERIFY(primeira.value("melhorDaBateria").toBool());
        QCOMPARE(primeira.value("tempoTotal").toString(), QStringLiteral("00:03:01.000"));
        QCOMPARE(primeira.value("diferenca").toString(), QStringLiteral("00:00:00.000"));
    }

    void canalRecebeCadaPassagem()
    {
        CorridaPublicada p;
        ClienteCanal cliente;
        cliente.conecta(p.pub.porta());
        QTRY_COMPARE(cliente.aoVivo.size(), 1);
        QVERIFY(cliente.cabecalhoOk);
        QCOMPARE(cliente.evento.size(), 1);
        // Recorded by the timing; the push follows without anybody asking.
        p.cr.LancarVolta("9", p.c.em(70000));
        QTRY_VERIFY(!cliente.aoVivo.isEmpty() &&
                    json(cliente.aoVivo.last()).value("classificacao").toArray().at(0).toObject().value("voltas").toInt() == 1);
        const QJsonObject lider = json(cliente.aoVivo.last()).value("classificacao").toArray().at(0).toObject();
        QCOMPARE(lider.value("numero").toString(), QStringLiteral("9"));
        QCOMPARE(lider.value("ultimaVolta").toString(), QStringLiteral("00:01:10.000"));
    }

    void resumoDoEvento()
    {
        CorridaPublicada p;
        CorridaTeste& c = p.c;
        const qint64 campeonato = c.insere("insert into campeonatos (descricao) values (?)", {"Estadual"});
        const qint64 cat = c.categoria("Júnior");
        // A finished heat of the same event, in the championship, with points.
        const qint64 outra = c.insere("insert into baterias (idevento, descricao, idcampeonato) values (?, ?, ?)",
                                      {c.evento, "Classificatória", campeonato});
        const qint64 piloto = c.valor("select idpiloto from pilotosbateria where id=?", {p.bia}).toLongLong();
        const qint64 insc = c.insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, idcategoria, numero, "
                                     "posicaolargada, posicaofinal, posicaofinalcategoria) values (?, ?, ?, ?, ?, ?, ?, ?)",
                                     {outra, piloto, c.veiculo, cat, "8", 1, 1, 1});
        c.insere("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 1, 65000, 0)",
                 {c.em(65000), insc});
        c.insere("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, 1, 25)", {outra});
        p.pub.para();
        QVERIFY(p.pub.inicia(ServidorAoVivo::Alcance::Local, 0));

        const ResumoEvento& r = p.pub.resumo();
        QCOMPARE(r.encerradas.size(), 1); // the running heat has no final positions
        QCOMPARE(r.encerradas.at(0).descricao, QStringLiteral("Classificatória"));
        QCOMPARE(r.encerradas.at(0).resultado.size(), 1);
        QCOMPARE(r.encerradas.at(0).resultado.at(0).piloto, QStringLiteral("Bia"));
        QCOMPARE(r.encerradas.at(0).resultado.at(0).tempoTotal, QStringLiteral("00:01:05.000"));
        QCOMPARE(r.campeonatos.size(), 1);
        QCOMPARE(r.campeonatos.at(0).descricao, QStringLiteral("Estadual"));
        QCOMPARE(r.campeonatos.at(0).pontuacao.size(), 1);
        QCOMPARE(r.campeonatos.at(0).pontuacao.at(0).pontos, 25);
        QCOMPARE(r.campeonatos.at(0).pontuacao.at(0).categoria, QStringLiteral("Júnior"));

        const QJsonObject o = json(GetHttp(p.pub.porta(), "/api/evento").corpo);
        QCOMPARE(o.value("baterias").toArray().size(), 1);
        QCOMPARE(o.value("campeonatos").toArray().at(0).toObject().value("pontuacao").toArray().at(0).toObject()
                     .value("piloto").toString(),
                 QStringLiteral("Bia"));
    }

    void nadaPessoalSaiDoServidor()
    {
        CorridaPublicada p;
        CorridaTeste& c = p.c;
        // Every personal column of every driver holds a marker.
        QStringList colunas;
        QSqlQuery q = c.db.executa("select name, type from pragma_table_info('pilotos')");
        while (q.next())
            if (q.value(1).toString().toLower().startsWith(QLatin1String("text")) && q.value(0).toString() != QLatin1String("nome"))
                colunas << q.value(0).toString();
        QVERIFY(colunas.contains("cpf") && colunas.contains("email") && colunas.contains("nomeresponsavel"));
        const DataHora nascimento = ParaDataHora(QDate(1987, 2, 1));
        for (int i = 0; i < colunas.size(); ++i)
            c.db.executa("update pilotos set " + colunas.at(i) + "=?", {QStringLiteral("¤") + QChar(u'a' + i)});
        c.db.executa("update pilotos set nascimento=?", {nascimento});
        c.db.executa("update pilotosbateria set posicaofinal=1, posicaofinalcategoria=1, equipe=? where id=?",
                     {QStringLiteral("¤equipe"), p.ana});
        const qint64 campeonato = c.insere("insert into campeonatos (descricao) values (?)", {"Estadual"});
        c.db.executa("update baterias set idcampeonato=? where id=?", {campeonato, c.bateria});
        c.insere("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, 1, 10)", {c.bateria});
        p.cr.LancarVolta("7", c.em(61000));
        p.pub.para();
        QVERIFY(p.pub.inicia(ServidorAoVivo::Alcance::Local, 0));
        QVERIFY(!p.pub.resumo().campeonatos.isEmpty());

        ClienteCanal cliente;
        cliente.conecta(p.pub.porta());
        QTRY_VERIFY(!cliente.aoVivo.isEmpty() && !cliente.evento.isEmpty());
        const QList<QByteArray> textos = {GetHttp(p.pub.porta(), "/").corpo, GetHttp(p.pub.porta(), "/api/ao-vivo").corpo,
                                          GetHttp(p.pub.porta(), "/api/evento").corpo, cliente.aoVivo.last(),
                                          cliente.evento.last()};
        QVERIFY(textos.at(2).contains("Ana")); // the summary is there...
        for (const QByteArray& t : textos) {
            QVERIFY(!t.isEmpty());
            QVERIFY2(!t.contains(QStringLiteral("¤").toUtf8()), t.constData()); // ...without anything personal
            QVERIFY(!t.contains("1987"));
            QVERIFY(!t.contains(QByteArray::number(qint64(nascimento))));
        }
    }

    void pedidosRuinsRecebem4xx_data()
    {
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<int>("status");
        QTest::newRow("POST") << QByteArray("POST /api/ao-vivo HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}") << 405;
        QTest::newRow("DELETE") << QByteArray("DELETE / HTTP/1.1\r\nHost: x\r\n\r\n") << 405;
        QTest::newRow("linha inválida") << QByteArray("OLA\r\n\r\n") << 400;
        QTest::newRow("caminho sem barra") << QByteArray("GET api HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("outro protocolo") << QByteArray("GET / SPDY/3\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("GET com corpo") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nabcd") << 413;
        QTest::newRow("GET em pedaços") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n") << 413;
        QTest::newRow("cabeçalho enorme") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-A: " + QByteArray(20000, 'a') + "\r\n\r\n") << 431;
        QTest::newRow("sem fim de cabeçalho") << QByteArray("GET / HTTP/1.1\r\nX-A: " + QByteArray(20000, 'a')) << 431;
        QTest::newRow("caminho desconhecido") << QByteArray("GET /../trevolk.dat HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        QTest::newRow("outro arquivo") << QByteArray("GET /trevolk.ini HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
    }
    void pedidosRuinsRecebem4xx()
    {
        QFETCH(QByteArray, pedido);
        QFETCH(int, status);
        CorridaPublicada p;
        ClienteCanal cliente; // an open push client is not disturbed
        cliente.conecta(p.pub.porta());
        QTRY_COMPARE(cliente.aoVivo.size(), 1);
        QCOMPARE(PedeHttp(p.pub.porta(), pedido).status, status);
        QCOMPARE(GetHttp(p.pub.porta(), "/api/ao-vivo").status, 200);
        p.cr.LancarVolta("8", p.c.em(61000));
        QTRY_COMPARE(cliente.aoVivo.size(), 2);
    }

    void paginaEJsonTemSeusTipos()
    {
        CorridaPublicada p;
        const RespostaHttp pagina = GetHttp(p.pub.porta(), "/");
        QCOMPARE(pagina.status, 200);
        QVERIFY(pagina.cabecalho.contains("text/html; charset=utf-8"));
        QVERIFY(pagina.corpo.contains("lang=\"pt-BR\""));
        // Self-contained: nothing is fetched from another host.
        QVERIFY(!pagina.corpo.contains("http://") && !pagina.corpo.contains("https://"));
        QVERIFY(!pagina.corpo.contains("<script src") && !pagina.corpo.contains("<link"));
        QVERIFY(!pagina.corpo.contains("innerHTML"));
    }

    void acompanhaABateriaComPassagemMaisRecente()
    {
        CorridaTeste c;
        const qint64 a = c.inscreve("Ana", "7", 1);
        c.iniciaEmT0();
        // A second heat of the event, started later on another workstation.
        const qint64 segunda = c.insere("insert into baterias (idevento, descricao, duracaotempo) values (?, ?, 20)",
                                        {c.evento, "Segunda"});
        const qint64 piloto = c.valor("select idpiloto from pilotosbateria where id=?", {a}).toLongLong();
        const qint64 b = c.insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero, posicaolargada) "
                                  "values (?, ?, ?, ?, ?)",
                                  {segunda, piloto, c.veiculo, "21", 1});
        c.insere("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 1, 61000, 0)",
                 {c.em(61000), a});

        // The results machine: its own connection, nothing shown.
        Database db(QStringLiteral("publicacao"));
        db.abre(c.amb.pasta.banco());
        ContextoCorrida contexto(db);
        Publicador pub(contexto, Publicador::Modo::Acompanha);
        QVERIFY(pub.inicia(ServidorAoVivo::Alcance::Local, 0));
        QTRY_COMPARE(pub.aoVivo().bateria, QStringLiteral("Final"));
        QCOMPARE(pub.aoVivo().linhas.at(0).voltas, 1);

        c.insere("insert into tempos (data, idpilotobateria, volta, tempo, tipo) values (?, ?, 2, 60000, 0)",
                 {c.em(121000), a});
        QTRY_COMPARE(pub.aoVivo().linhas.at(0).voltas, 2);
        QCOMPARE(pub.aoVivo().linhas.at(0).ultimaVolta, QStringLiteral("00:01:00.000"));

        c.db.executa("update baterias set inicio=? where id=?", {c.em(200000), segunda});
        c.insere("insert into tempos (data, idpilotobateria, volta, tempo) values (?, ?, 0, 0)", {c.em(200000), b});
        QTRY_COMPARE(pub.aoVivo().bateria, QStringLiteral("Segunda"));
        QCOMPARE(pub.aoVivo().linhas.at(0).numero, QStringLiteral("21"));
    }

    void comandoPublicarParaComSinal_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void comandoPublicarParaComSinal()
    {
        QFETCH(int, sinal);
        PastaTeste pasta;
        pasta.escreveIni({"CaminhoBanco=" + pasta.banco()});
        QProcess p;
        p.start(TREVOLK_BINARY, {"--pasta", pasta.caminho(), "--publicar", "0"});
        QVERIFY(p.waitForStarted());
        QByteArray saida;
        while (!saida.contains('\n') && p.waitForReadyRead(10000))
            saida += p.readAllStandardOutput();
        QVERIFY2(saida.startsWith("Resultados ao vivo em http://"), saida.constData());
        const quint16 porta = quint16(saida.mid(saida.lastIndexOf(':') + 1).split('/').first().toUInt());
        QVERIFY(porta > 0);
        const RespostaHttp r = GetHttp(porta, "/api/ao-vivo");
        QCOMPARE(r.status, 200);
        QCOMPARE(json(r.corpo).value("emAndamento").toBool(), false);
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("Servidor encerrado."));
    }

    void comandoPublicarRecusaPortaInvalida_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::newRow("sem porta") << QStringList{"--publicar"} << 2;
        QTest::newRow("porta não numérica") << QStringList{"--publicar", "abc"} << 2;
        QTest::newRow("porta grande demais") << QStringList{"--publicar", "70000"} << 2;
    }
    void comandoPublicarRecusaPortaInvalida()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        PastaTeste pasta;
        pasta.escreveIni({"CaminhoBanco=" + pasta.banco()});
        QProcess p;
        p.start(TREVOLK_BINARY, QStringList{"--pasta", pasta.caminho()} + argumentos);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), codigo);
    }

    void portaOcupadaDizPorque()
    {
        ServidorAoVivo um, dois;
        QVERIFY(um.inicia(ServidorAoVivo::Alcance::Local, 0));
        QString erro;
        QVERIFY(!dois.inicia(ServidorAoVivo::Alcance::Local, um.porta(), &erro));
        QVERIFY(!erro.isEmpty());
        QVERIFY(!dois.ativo());
    }
};

QTEST_GUILESS_MAIN(TestPublicacao)
#include "tst_publicacao.moc"
