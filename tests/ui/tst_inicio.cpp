// Start-up: the first start on an empty database (not configured, setup,
// first user), the first user refused, the splash bar and the windows of
// the creation list, and running until the main window closes.

#include "ShellTeste.h"

#include "core/common/Programa.h"
#include "core/data/IniFile.h"
#include "core/shell/Principal.h"
#include "ui/common/Posicao.h"
#include "ui/shell/TFrmCadUsu.h"
#include "ui/shell/TFrmInicial.h"
#include "ui/shell/TFrmSenha.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QtTest>

using namespace ShellTeste;
using Mensagens::Tipo;

class TestInicio : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Finalizacao::Reinicia();
        Finalizacao::DefineAcao([this](int) { ++m_finalizacoes; });
        m_finalizacoes = 0;
        TFrmSetup::ContaMonitores() = [] { return 1; };
    }
    void cleanup()
    {
        Finalizacao::DefineAcao({});
        Finalizacao::Reinicia();
        TFrmSetup::ContaMonitores() = {};
        Sessao::Sai();
    }

    // A new database: the not-configured message, the setup window, the
    // screen message, the first user with "Acesso total" already chosen;
    // then the main window offers that user.
    void primeiraPartida()
    {
        PastaTeste pasta;
        Mensagens::MensagensRoteiro msgs;
        auto setup = aoAbrir<TFrmSetup>([](TFrmSetup* w) {
            QCOMPARE(w->focusWidget(), w->Empresa());
            w->Empresa()->setText(QStringLiteral("Kartódromo Municipal")); // typed accents: not through QTest
            QTest::keyClicks(w->Cidade(), QStringLiteral("Curitiba"));
            QTest::keyClicks(w->Cnpj(), QStringLiteral("11222333000181"));
            w->ConfirmaClick();
            QVERIFY(!w->isVisible());
        });
        auto usuario = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Cadastra usuário"));
            QVERIFY(w->Opt3()->isChecked());
            QCOMPARE(w->focusWidget(), w->Nome());
            QTest::keyClicks(w->Nome(), QStringLiteral("Admin"));
            QTest::keyClicks(w->Senha(), QStringLiteral("s3nha"));
            QTest::keyClicks(w->Senha2(), QStringLiteral("s3nha"));
            w->ConfirmaClick();
        });

        Inicio inicio;
        QVERIFY(inicio.Cria());
        QVERIFY(setup->abriu);
        QVERIFY(usuario->abriu);
        QStringList esperado{"O sistema ainda não foi configurado! Você deverá configura-lo antes de usa-lo!"};
        // The offscreen screen is 800 pixels wide.
        const QString tela = Principal::MensagemResolucao(QGuiApplication::primaryScreen()->geometry().width());
        if (!tela.isEmpty())
            esperado << tela;
        esperado << "Não existem usuários cadastrados! Você deverá cadastra um usuário e uma senha para posterior "
                    "acesso!";
        QCOMPARE(msgs.textos(), esperado);
        QCOMPARE(m_finalizacoes, 0);

        TDM& dm = *inicio.DataModule();
        QVERIFY(dm.Configurado());
        QCOMPARE(dm.QConfiguracoes.asString("empresa"), QStringLiteral("Kartódromo Municipal"));
        QCOMPARE(dm.QConfiguracoes.asString("cnpj"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(dm.db.valor("select count(*) from configuracoes").toInt(), 1);
        const IniFile ini(pasta.caminho() + QStringLiteral("trevolk.ini"));
        QCOMPARE(ini.readString("Config", "CaminhoBanco", QString()), pasta.banco());
        QCOMPARE(ini.readString("Config", "CaminhoBackup", QString()), QStringLiteral("a:\\trevolk.bkp"));

        // The first user: level 2, the password kept only as a hash.
        QSqlQuery q = dm.db.executa("select nome, senha, nivel from usuarios");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Admin"));
        QVERIFY(q.value(1).toString() != QStringLiteral("s3nha"));
        QVERIFY(Senhas::Confere(QStringLiteral("s3nha"), q.value(1).toString()));
        QCOMPARE(q.value(2).toInt(), 2);
        QVERIFY(!q.next());

        // Nobody is signed in yet; the name is offered.
        TForm1* f = inicio.JanelaPrincipal();
        QVERIFY(!Sessao::Conectado());
        QCOMPARE(f->EntradasUsuarios().size(), 1);
        QCOMPARE(f->EntradasUsuarios().first()->text(), QStringLiteral("Admin"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Trevolk - Sistema de Cronometragem"));

        // The splash bar: 38 steps, 34 taken (data module, main window, 32 windows).
        QCOMPARE(inicio.Splash()->Barra()->maximum(), 38);
        QCOMPARE(inicio.Splash()->Barra()->value(), 34);
        QVERIFY(!inicio.Splash()->isVisible());
        QCOMPARE(QDir::currentPath() + QLatin1Char('/'), PastaPrograma());

        // The shell's windows are created and registered; the secondary display exists, hidden.
        for (const char* classe : {"TForm1", "TFrmSetup", "TFrmCadUsu", "TFrmUsuarios", "TFrmSenha", "TFrmEvolucao",
                                   "TFrmSobre"})
            QVERIFY2(Janelas::obtemPorNome(QString::fromLatin1(classe)), classe);
        QVERIFY(inicio.Display2());
        QVERIFY(!inicio.Display2()->isVisible());
    }

    // Without a first user the program ends.
    void primeiroUsuarioCanceladoEncerra()
    {
        AmbienteDM preparo; // a configured database in a fresh folder
        preparo.dm.reset();
        Mensagens::MensagensRoteiro msgs;
        auto usuario = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) { w->reject(); });
        Inicio inicio;
        QVERIFY(!inicio.Cria());
        QVERIFY(usuario->abriu);
        QCOMPARE(msgs.textos().last(), QStringLiteral("O sistema será finalizado!"));
        QCOMPARE(msgs.registros.last().tipo, Tipo::Erro);
        QCOMPARE(m_finalizacoes, 1);
        QCOMPARE(inicio.DataModule()->db.valor("select count(*) from usuarios").toInt(), 0);
    }

    // The first user's checks keep the window open until they pass.
    void primeiroUsuarioComSenhasDiferentes()
    {
        AmbienteDM preparo;
        preparo.dm.reset();
        Mensagens::MensagensRoteiro msgs;
        auto usuario = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) {
            w->Nome()->setText(QStringLiteral("Admin"));
            w->Senha()->setText(QStringLiteral("um"));
            w->Senha2()->setText(QStringLiteral("dois"));
            w->ConfirmaClick();
            QVERIFY(w->isVisible());
            QCOMPARE(w->focusWidget(), w->Senha());
            w->Senha2()->setText(QStringLiteral("um"));
            w->ConfirmaClick();
        });
        Inicio inicio;
        QVERIFY(inicio.Cria());
        QVERIFY(msgs.textos().contains(QStringLiteral("A senha e sua confimação não são iguais!")));
        QCOMPARE(m_finalizacoes, 0);
        QCOMPARE(inicio.JanelaPrincipal()->EntradasUsuarios().size(), 1);
    }

    // The program runs until the main window is closed and confirmed.
    void executaAteFecharAJanela()
    {
        AmbienteDM preparo;
        insereUsuario(preparo.dm->db, QStringLiteral("Ana"), QStringLiteral("abc"), 2);
        preparo.dm.reset();
        Finalizacao::DefineAcao({}); // the real end: the event loop stops
        Mensagens::MensagensRoteiro msgs;
        msgs.responde(Mensagens::Resposta::Nao);
        msgs.responde(Mensagens::Resposta::Sim);
        Inicio inicio;
        QVERIFY(inicio.Cria());
        TForm1* f = inicio.JanelaPrincipal();
        QTimer::singleShot(0, f, [f] {
            f->close(); // "Não": stays
            QTimer::singleShot(0, f, [f] { f->close(); });
        });
        QCOMPARE(inicio.Executa(), 0);
        QCOMPARE(msgs.textos().count(QStringLiteral("Confirma a saida do sistema?")), 2);
        QVERIFY(Finalizacao::Pedida());
        QVERIFY(!inicio.DataModule()->db.aberto());
    }

private:
    int m_finalizacoes = 0;

    // Qt's own dialogs and buttons speak Portuguese, numbers follow pt_BR,
    // and every window carries the program's icon.
    void emCasaNumaMesaLinux()
    {
        PreparaAplicacao();
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
        QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(botoes.button(QDialogButtonBox::Save)->text(), QStringLiteral("Salvar"));
        QVERIFY(!QApplication::windowIcon().isNull());
        QDialog qualquer;
        QCOMPARE(qualquer.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(48, 48)));
    }

    // A dialog opens centred every time, also after it was moved and hidden;
    // the spectator display keeps the place it gives itself.
    void janelasAbremNoMesmoLugar()
    {
        InstalaPosicaoDasJanelas();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog janela;
        janela.resize(300, 200);
        for (int vez = 0; vez < 3; ++vez) {
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            QCOMPARE(janela.frameGeometry().center(), area.center());
            janela.move(janela.pos() + QPoint(30, 25));
            janela.hide();
        }
        QDialog propria;
        propria.setProperty("posicaoPropria", true);
        propria.setGeometry(10, 20, 200, 100);
        propria.show();
        QVERIFY(QTest::qWaitForWindowExposed(&propria));
        QCOMPARE(propria.geometry().topLeft(), QPoint(10, 20));
    }

    // Installed system-wide: the first start in the user's data folder
    // finds a new database there; an existing one is never replaced.
    void pastaDoUsuarioGanhaUmBanco()
    {
        QTemporaryDir dados;
        const QByteArray antigo = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dados.path().toUtf8());
        qunsetenv("TREVOLK_PASTA");
        EscolhePastaPrograma({}, QStringLiteral("/usr/bin"));
        qputenv("XDG_DATA_HOME", antigo);
        QCOMPARE(PastaPrograma(), dados.path() + QStringLiteral("/trevolk/"));
        PreparaPastaDoUsuario();
        const QString banco = PastaPrograma() + QStringLiteral("trevolk.dat");
        QVERIFY(QFileInfo(banco).size() > 0);
        const QDateTime feito = QFileInfo(banco).lastModified();
        PreparaPastaDoUsuario();
        QCOMPARE(QFileInfo(banco).lastModified(), feito);
        Database db(QStringLiteral("pastaDoUsuario"));
        db.abre(banco);
        QCOMPARE(db.valor(QStringLiteral("select count(*) from modelos")).toInt(), 2);
        db.fecha();
    }
};

QTEST_MAIN(TestInicio)
#include "tst_inicio.moc"
