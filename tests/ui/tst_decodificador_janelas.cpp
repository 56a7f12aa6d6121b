// The decoder's pieces of the windows: the setup group's "Testar" and the
// status light of the timing window, against our simulator on 127.0.0.1.

#include "core/decoder/Servico.h"
#include "core/decoder/Simulador.h"
#include "support/TestSupport.h"
#include "ui/decoder/GrupoDecodificador.h"
#include "ui/decoder/LuzDecodificador.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace Decodificador;

namespace {

quint16 portaLivre()
{
    Simulador s;
    if (!s.escuta())
        return 0;
    return s.porta();
}

} // namespace

class TstDecodificadorJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testarMostraVersaoERuido()
    {
        Simulador sim;
        QVERIFY(sim.escuta());
        sim.setRuido(17);
        GrupoDecodificador g;
        Config c;
        c.ativo = true;
        c.endereco = QStringLiteral("127.0.0.1");
        c.porta = sim.porta();
        g.carrega(c);
        QVERIFY(g.findChild<QCheckBox*>("decodificadorCheck")->isChecked());
        QCOMPARE(g.lida().porta, sim.porta());
        auto* testar = g.findChild<QPushButton*>("testarDecodificadorButton");
        testar->click();
        QTRY_COMPARE(g.textoTeste(), QStringLiteral("Conectado. Versão: Simulador Trevolk 1.0. Ruído: 17"));
        QVERIFY(testar->isEnabled());
        QTRY_COMPARE(sim.clientes(), 0); // the test connection is closed again
    }

    void testarSemDecodificador_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<int>("porta");
        QTest::addColumn<QString>("texto");
        const quint16 porta = portaLivre();
        QTest::newRow("ninguém escuta") << "127.0.0.1" << int(porta)
                                        << QStringLiteral("Não foi possível conectar ao decodificador em 127.0.0.1:%1.")
                                               .arg(porta);
        QTest::newRow("sem endereço") << "" << int(porta) << QStringLiteral("Informe o endereço do decodificador!");
    }
    void testarSemDecodificador()
    {
        QFETCH(QString, endereco);
        QFETCH(int, porta);
        QFETCH(QString, texto);
        GrupoDecodificador g;
        Config c;
        c.endereco = endereco;
        c.porta = quint16(porta);
        g.carrega(c);
        g.findChild<QPushButton*>("testarDecodificadorButton")->click();
        QTRY_COMPARE(g.textoTeste(), texto);
    }

    void luzSegueAConexao()
    {
        BancoTeste banco;
        Simulador sim;
        QVERIFY(sim.escuta());
        sim.setRuido(9);
        const quint16 porta = sim.porta();
        Servico servico(banco.db);
        servico.conexao().setEsperaInicial(50);
        LuzDecodificador luz;
        luz.acompanha(&servico);
        QVERIFY(luz.isHidden()); // switched off

        Config c;
        c.ativo = true;
        c.endereco = QStringLiteral("127.0.0.1");
        c.porta = porta;
        servico.aplica(c);
        QTRY_COMPARE(luz.cor(), QStringLiteral("verde"));
        QVERIFY(!luz.isHidden());
        QTRY_VERIFY(luz.texto().contains(QStringLiteral("ruído 9")));
        sim.passa(5);
        QTRY_VERIFY(luz.texto().contains(QStringLiteral("última passagem")));

        sim.para();
        QTRY_COMPARE(luz.cor(), QStringLiteral("amarelo"));
        QVERIFY(luz.texto().startsWith(QStringLiteral("Reconectando ao decodificador 127.0.0.1:")));
        QVERIFY(sim.escuta(porta));
        QTRY_COMPARE(luz.cor(), QStringLiteral("verde"));

        c.ativo = false;
        servico.aplica(c);
        QVERIFY(luz.isHidden());
    }
};

QTEST_MAIN(TstDecodificadorJanelas)
#include "tst_decodificador_janelas.moc"
