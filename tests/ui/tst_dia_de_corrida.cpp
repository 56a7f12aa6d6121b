// A heat from "Iniciar" to the finish, on a workstation with two monitors:
// the spectator display opens on the second one, the operator starts the
// heat, types the numbers as the cars cross, finishes it, and the positions
// are written; the spectator display stays on after the timing window closes.

#include "support/TimingTeste.h"
#include "ui/common/Modal.h"
#include "ui/shell/Janelas.h"
#include "ui/timing/GradeCorrida.h"
#include "ui/timing/IniciarCronometragem.h"
#include "ui/timing/PainelLCD.h"
#include "ui/timing/TFrmDisplay.h"
#include "ui/timing/TFrmDisplay2.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

class TestDiaDeCorrida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bateriaCompletaComDoisMonitores()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        CorridaTeste c;
        const qint64 ana = c.inscreve("Ana", "7", 2);
        const qint64 bia = c.inscreve("Bia", "8", 1);
        c.abreBateria();
        c.amb.dm->config.DisplaySecundario = true;
        c.amb.dm->config.MonitorSecundario = 1;

        auto* display = new TFrmDisplay;
        auto* display2 = new TFrmDisplay2;
        Janelas::registra(display);
        Janelas::registra(display2);

        // The timing window is "shown modally": the operator's work happens here.
        Modal::instala([&](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(display));
            QTest::keyClick(display->numeroEdit(), Qt::Key_F1); // Largada, confirmed
            QVERIFY(display->lancarButton()->isEnabled());
            for (const char* numero : {"7", "8", "7", "99", "8", "7"}) {
                QTest::keyClicks(display->numeroEdit(), QString::fromLatin1(numero));
                QTest::keyClick(display->numeroEdit(), Qt::Key_Return);
                QVERIFY(display->numeroEdit()->text().isEmpty());
            }
            QTest::keyClick(display->numeroEdit(), Qt::Key_F3); // Encerrar, confirmed
            QVERIFY(!display->lancarButton()->isEnabled());
            display->reject();
        });
        IniciarCronometragem();

        // Every passing is in the database: 2 start rows, 5 laps, 1 without driver.
        QCOMPARE(c.conta("select count(*) from tempos where volta=0"), 2);
        QCOMPARE(c.conta("select count(*) from tempos where tipo=0"), 5);
        QCOMPARE(c.conta("select count(*) from tempos where tipo=1 and idpilotobateria is null"), 1);
        QCOMPARE(c.conta("select max(volta) from tempos where idpilotobateria=?", {ana}), 3);
        // Ana did three laps, Bia two: Ana wins although she started behind.
        QCOMPARE(c.conta("select posicaofinal from pilotosbateria where id=?", {ana}), 1);
        QCOMPARE(c.conta("select posicaofinal from pilotosbateria where id=?", {bia}), 2);

        // The spectator display sits on the second monitor and stays open.
        QVERIFY(display2->isVisible());
        QVERIFY(!display->isVisible());
        const QRect segundo = QGuiApplication::screens().at(1)->geometry();
        QVERIFY2(segundo.contains(display2->geometry().center()),
                 qPrintable(QStringLiteral("%1,%2").arg(display2->geometry().x()).arg(display2->geometry().y())));
        QCOMPARE(display2->grade()->model()->rowCount(), 2);
        // Its own tick picks up the best lap of the heat.
        QTRY_VERIFY_WITH_TIMEOUT(display2->painelMelhorVolta()->texto() != QStringLiteral("00:00:00:000"), 3000);

        Modal::instala({});
        Janelas::destroiTodas();
    }
};

int main(int argc, char** argv)
{
    // Two virtual monitors side by side.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/monitores-XXXXXX.json"));
    config.open();
    config.write(R"({"screens": [
        {"name": "PISTA", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "PUBLICO", "x": 1280, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestDiaDeCorrida t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dia_de_corrida.moc"
