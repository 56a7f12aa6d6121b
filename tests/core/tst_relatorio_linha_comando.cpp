// `trevolk --relatorio` run as a script would run it: no display, the
// program folder given with --pasta, the report written to a file, errors on
// stderr with a non-zero exit.

#include "support/ResultadoTeste.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class TestRelatorioLinhaComando : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaTeste> m_pasta;
    qint64 m_bateria = 0, m_inscricao = 0, m_naoLargada = 0;

private Q_SLOTS:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaTeste>();
        Database db(QStringLiteral("prepara"));
        db.abre(m_pasta->banco());
        db.executa("insert into configuracoes (empresa) values (?)", {QStringLiteral("Kartódromo Teste")});
        const ResultadoTeste::Final f(db, 3);
        m_bateria = f.bateria;
        m_inscricao = f.inscricoes.first();
        m_naoLargada = BateriasTeste::bateria(db, f.evento, "Treino");
        BateriasTeste::inscricao(db, m_naoLargada, db.valor("select id from pilotos").toLongLong(),
                                 db.valor("select id from veiculos").toLongLong(), "1", 1);
    }

    void escreveOuRecusa_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");    // part of stderr
        QTest::addColumn<QByteArray>("inicio"); // start of the written file
        // %B the finished heat, %I one of its inscriptions, %T a heat never started.
        QTest::newRow("pelo número, PDF") << QStringList{"--relatorio", "3", "--bateria", "%B", "--saida", "r.pdf"}
                                          << 0 << QString() << QByteArray("%PDF");
        QTest::newRow("pelo nome, CSV") << QStringList{"--relatorio", "FRResultadoFinal", "--bateria", "%B",
                                                       "--formato", "csv", "--saida", "r.dat"}
                                        << 0 << QString() << QByteArray("\xEF\xBB\xBFPos.;Piloto");
        QTest::newRow("tempos do piloto, texto") << QStringList{"--relatorio", "9", "--inscricao", "%I", "--saida", "r.txt"}
                                                 << 0 << QString() << QByteArray("");
        QTest::newRow("lista de pilotos sem contexto")
            << QStringList{"--relatorio", "FRPilotos", "--saida", "r.html"} << 0 << QString()
            << QByteArray("<!DOCTYPE html>");
        QTest::newRow("termo") << QStringList{"--relatorio", "FRDocumento", "--inscricao", "%I", "--saida", "t.rtf"}
                               << 0 << QString() << QByteArray("{\\rtf");
        QTest::newRow("planilha") << QStringList{"--relatorio", "4", "--bateria", "%B", "--saida", "r.xlsx"} << 0
                                  << QString() << QByteArray("PK");
        QTest::newRow("relatório desconhecido")
            << QStringList{"--relatorio", "FRNada", "--saida", "r.pdf"} << 2 << "relatório desconhecido" << QByteArray();
        QTest::newRow("falta a bateria") << QStringList{"--relatorio", "3", "--saida", "r.pdf"} << 2
                                         << "precisa de --bateria ID" << QByteArray();
        QTest::newRow("bateria inexistente") << QStringList{"--relatorio", "3", "--bateria", "999", "--saida", "r.pdf"}
                                             << 2 << "a bateria 999 não existe" << QByteArray();
        QTest::newRow("largada não dada") << QStringList{"--relatorio", "5", "--bateria", "%T", "--saida", "r.pdf"}
                                          << 1 << "A largada da bateria ainda não foi dada!" << QByteArray();
        QTest::newRow("formato desconhecido")
            << QStringList{"--relatorio", "3", "--bateria", "%B", "--formato", "doc", "--saida", "r.doc"} << 2
            << "formato desconhecido" << QByteArray();
        QTest::newRow("termo não vira planilha")
            << QStringList{"--relatorio", "FRDocumento", "--inscricao", "%I", "--saida", "t.xlsx"} << 2
            << "não pode ser gravado como xlsx" << QByteArray();
        QTest::newRow("pasta inexistente") << QStringList{"--relatorio", "3", "--bateria", "%B", "--saida",
                                                          "nao-existe/r.pdf"}
                                           << 1 << "Não foi possível gravar o arquivo" << QByteArray();
        QTest::newRow("sem saída") << QStringList{"--relatorio", "3", "--bateria", "%B"} << 2 << "--saida"
                                   << QByteArray();
    }
    void escreveOuRecusa()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        QFETCH(QByteArray, inicio);
        QTemporaryDir saida;
        QString arquivo;
        for (int i = 0; i < args.size(); ++i) {
            args[i].replace("%B", QString::number(m_bateria))
                .replace("%I", QString::number(m_inscricao))
                .replace("%T", QString::number(m_naoLargada));
            if (i > 0 && args.at(i - 1) == "--saida")
                arquivo = args[i] = saida.filePath(args.at(i));
        }
        // As a script on a server: no display at all.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(TREVOLK_BINARY, QStringList{"--pasta", m_pasta->caminho()} + args);
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == codigo, qPrintable(err));
        if (codigo == 0) {
            QFile f(arquivo);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(err));
            const QByteArray conteudo = f.readAll();
            QVERIFY(conteudo.size() > 100);
            QVERIFY(conteudo.startsWith(inicio));
        } else {
            QVERIFY2(err.startsWith("trevolk: ") && err.contains(erro), qPrintable(err));
            if (!arquivo.isEmpty())
                QVERIFY(!QFile::exists(arquivo));
        }
    }
};

QTEST_GUILESS_MAIN(TestRelatorioLinhaComando)
#include "tst_relatorio_linha_comando.moc"
