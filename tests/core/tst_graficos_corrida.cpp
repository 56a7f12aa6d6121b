// The data of the race charts: positions lap by lap in crossing order, the
// lap times, the reference lines, and that only counted laps are charted.

#include "core/publishing/GraficosCorrida.h"
#include "core/timing/Cronometragem.h"
#include "support/TimingTeste.h"

#include <QtTest>

using Posicoes = QVector<QVector<qint64>>;

class TestGraficosCorrida : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void posicoesPorVolta_data()
    {
        // Cars 1, 2, 3; each lap given as (car, lap, seconds after the start, id).
        QTest::addColumn<QVector<QVector<double>>>("voltas");
        QTest::addColumn<Posicoes>("posicoes");
        QTest::newRow("ultrapassagem na segunda volta")
            << QVector<QVector<double>>{{1, 1, 60, 1}, {2, 1, 61, 2}, {3, 1, 62, 3},
                                        {2, 2, 119, 4}, {1, 2, 121, 5}, {3, 2, 125, 6}}
            << Posicoes{{1, 2}, {2, 1}, {3, 3}};
        QTest::newRow("mesmo instante: quem foi registrado antes")
            << QVector<QVector<double>>{{2, 1, 60, 2}, {1, 1, 60, 1}, {3, 1, 60, 3}}
            << Posicoes{{1}, {2}, {3}};
        QTest::newRow("retardatário fecha a volta depois do líder fechar a seguinte")
            << QVector<QVector<double>>{{1, 1, 60, 1}, {1, 2, 120, 2}, {2, 1, 130, 3}, {1, 3, 180, 4}, {2, 2, 200, 5}}
            << Posicoes{{1, 1, 1}, {2, 2}, {}};
        QTest::newRow("volta ausente repete a posição")
            << QVector<QVector<double>>{{1, 1, 60, 1}, {2, 1, 61, 2}, {1, 2, 120, 3}, {1, 3, 180, 4}, {2, 3, 185, 5}}
            << Posicoes{{1, 1, 1}, {2, 2, 2}, {}};
        QTest::newRow("carro desconhecido e volta zero ignorados")
            << QVector<QVector<double>>{{9, 1, 50, 1}, {1, 0, 0, 2}, {1, 1, 60, 3}}
            << Posicoes{{1}, {}, {}};
    }
    void posicoesPorVolta()
    {
        QFETCH(QVector<QVector<double>>, voltas);
        QFETCH(Posicoes, posicoes);
        const QVector<CarroGrafico> carros = {{1, "7", "Ana"}, {2, "8", "Bia"}, {3, "9", "Cai"}};
        QVector<VoltaCarro> v;
        for (const auto& l : voltas)
            v.append({qint64(l[0]), qint64(l[1]), 60000, l[2] / 86400.0, qint64(l[3])});
        const GraficosCorrida g = CalculaGraficos(carros, v, 0);
        QCOMPARE(g.carros.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g.carros.at(i).posicoes, posicoes.at(i));
            QCOMPARE(g.carros.at(i).tempos.size(), posicoes.at(i).size());
        }
    }

    void temposELinhas()
    {
        const QVector<CarroGrafico> carros = {{1, "7", "Ana"}, {2, "8", "Bia"}};
        const QVector<VoltaCarro> v = {{1, 1, 61000, 1, 1}, {2, 1, 62500, 2, 2}, {1, 2, 59000, 3, 3}};
        const GraficosCorrida g = CalculaGraficos(carros, v, 45000);
        QCOMPARE(g.carros.at(0).tempos, (QVector<qint64>{61000, 59000}));
        QCOMPARE(g.carros.at(1).tempos, (QVector<qint64>{62500}));
        QCOMPARE(g.voltas, 2);
        QCOMPARE(g.melhorVolta, 59000);
        QCOMPARE(g.tempoMinimo, 45000);
        QCOMPARE(CalculaGraficos(carros, {}, 0), (GraficosCorrida{{}, {{1, "7", "Ana", {}, {}}, {2, "8", "Bia", {}, {}}}, 0, 0, 0}));
    }

    void soVoltasContadasDaBateria()
    {
        ConfigCorrida cfg;
        cfg.tempoMinimo = 30000;
        CorridaTeste c(cfg);
        c.inscreve("Ana", "7", 2);
        c.inscreve("Bia", "8", 1);
        c.iniciaEmT0();
        Cronometragem cr(c.ctx);
        cr.Exibe();
        cr.LancarVolta("8", c.em(60000));
        cr.LancarVolta("8", c.em(70000)); // below the minimum: not a lap
        cr.LancarVolta("7", c.em(61000));
        cr.LancarVolta("", c.em(62000));  // without driver
        cr.LancarVolta("7", c.em(118000));
        const GraficosCorrida g = LeGraficos(c.db, c.bateria);
        QCOMPARE(g.bateria, QStringLiteral("Final"));
        QCOMPARE(g.carros.size(), 2);
        QCOMPARE(g.carros.at(0).numero, QStringLiteral("7")); // standings order
        QCOMPARE(g.carros.at(0).posicoes, (QVector<qint64>{2, 1}));
        QCOMPARE(g.carros.at(0).tempos, (QVector<qint64>{61000, 57000}));
        QCOMPARE(g.carros.at(1).posicoes, (QVector<qint64>{1}));
        QCOMPARE(g.carros.at(1).tempos, (QVector<qint64>{60000}));
        QCOMPARE(g.tempoMinimo, 30000);
        QCOMPARE(g.melhorVolta, 57000);
    }
};

QTEST_GUILESS_MAIN(TestGraficosCorrida)
#include "tst_graficos_corrida.moc"
