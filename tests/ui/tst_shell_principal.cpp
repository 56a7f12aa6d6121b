// The main window and the sign-in: commands signed out and signed in, the
// sign-in window's checks and its three attempts, sign-off, the level gates
// of the menus against the F5 key, the status bar, the logo and the exit
// sequence.

#include "ShellTeste.h"
#include "ui/shell/Imagens.h"

#include "core/common/Programa.h"
#include "core/data/Plataforma.h"
#include "core/shell/Principal.h"
#include "ui/shell/TFrmSenha.h"
#include "ui/shell/TFrmSobre.h"
#include "ui/shell/TFrmUsuarios.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ShellTeste;
using Mensagens::Tipo;

namespace {
// Signs in through the users menu and the sign-in window, typing `senha`
// and pressing Confirma once.
std::unique_ptr<EsperaModal> tentaEntrar(AmbienteShell& s, const QString& nome, const QString& senha)
{
    auto espera = aoAbrir<TFrmSenha>([senha](TFrmSenha* w) {
        QTest::keyClicks(w->SenhaEdit(), senha);
        w->ConfirmaClick();
    });
    QAction* entrada = s.entrada(nome);
    if (entrada)
        entrada->trigger();
    return espera;
}

bool todosHabilitados(const QList<QAction*>& acoes)
{
    for (QAction* a : acoes)
        if (!a->isEnabled())
            return false;
    return true;
}
} // namespace

class TestShellPrincipal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Signed out: only the users button acts; the user names are offered.
    void criadaSemNinguemConectado()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        QCOMPARE(f->windowTitle(), QStringLiteral("Trevolk - Sistema de Cronometragem"));
        QVERIFY(f->toolbutton1()->isEnabled());
        for (QAction* a : f->Comandos().mid(1))
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QCOMPARE(f->EntradaLogoff()->text(), QStringLiteral("Efetuar logoff ..."));
        QStringList nomes;
        for (QAction* a : f->EntradasUsuarios()) {
            nomes << a->text();
            QVERIFY(a->isEnabled());
        }
        QCOMPARE(nomes, QStringList({"Ana", "Bia", "Caio"}));
        QCOMPARE(f->Painel(0)->text(), QStringLiteral("USUÁRIO :"));
        QCOMPARE(f->Painel(1)->text(), QStringLiteral("TERMINAL:"));
        QCOMPARE(f->Painel(2)->text(), Principal::TextoData(QDate::currentDate()));
        QVERIFY(f->PainelBackup()->isHidden());
        QVERIFY(!f->Timer2()->isActive());
        QCOMPARE(f->Timer2()->interval(), 250);
    }

    // The screen is measured at creation (the offscreen one is 800 pixels
    // wide: "melhor aparência").
    void avisaResolucaoNaCriacao()
    {
        AmbienteShell s;
        Mensagens::MensagensRoteiro msgs;
        TForm1 outra;
        const QString esperado = Principal::MensagemResolucao(QGuiApplication::primaryScreen()->geometry().width());
        QCOMPARE(msgs.textos(), esperado.isEmpty() ? QStringList() : QStringList({esperado}));
        if (!esperado.isEmpty())
            QCOMPARE(msgs.registros.first().tipo, Tipo::Erro);
    }

    void entradaComSucesso()
    {
        AmbienteShell s;
        auto espera = aoAbrir<TFrmSenha>([](TFrmSenha* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Autenticação"));
            QCOMPARE(w->NomeEdit()->text(), QStringLiteral("Caio"));
            QVERIFY(w->NomeEdit()->isReadOnly());
            QVERIFY(w->SenhaEdit()->text().isEmpty());
            QCOMPARE(w->focusWidget(), w->SenhaEdit());
            QCOMPARE(w->DataEdit()->date(), QDate::currentDate());
            QTest::keyClicks(w->SenhaEdit(), QStringLiteral("xyz"));
            QTest::mouseClick(w->ConfirmaButton(), Qt::LeftButton);
        });
        s.entrada("Caio")->trigger();
        QVERIFY(espera->abriu);

        TForm1* f = s.principal;
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Caio"));
        QCOMPARE(Sessao::NivelUsuario(), 1);
        QCOMPARE(Sessao::IdUsuario(), s.caio);
        QCOMPARE(Sessao::Terminal(), Plataforma::NomeTerminal());
        QCOMPARE(f->windowTitle(), QStringLiteral("Trevolk - Sistema de Cronometragem - Versão : ") +
                                       QStringLiteral(TREVOLK_VERSION));
        QCOMPARE(f->Painel(0)->text(), QStringLiteral("USUÁRIO: Caio"));
        QCOMPARE(f->Painel(1)->text(), QStringLiteral("TERMINAL: ") + Plataforma::NomeTerminal());
        QCOMPARE(f->EntradaLogoff()->text(), QStringLiteral("Efetuar logoff de Caio"));
        QVERIFY(todosHabilitados(f->Comandos()));
        for (QAction* a : f->EntradasUsuarios())
            QVERIFY(!a->isEnabled());
        QVERIFY(s.mensagens().registros.isEmpty());
    }

    // Each refusal: its message, the focus on its field, the count.
    void recusasDoLogin_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("focoNaSenha");
        QTest::addColumn<int>("falhas");
        QTest::newRow("sem nome") << "" << "abc" << "Determine o nome do usuário!" << false << 0;
        QTest::newRow("sem senha") << "Ana" << "   " << "Determine a senha do usuário!" << true << 0;
        QTest::newRow("senha errada") << "Ana" << "abd" << "Senha inválida! Talvez o \"CAPS LOCK\" esteja ligado!"
                                      << true << 1;
        QTest::newRow("senha de outro usuario") << "Ana" << "123"
                                                << "Senha inválida! Talvez o \"CAPS LOCK\" esteja ligado!" << true << 1;
    }
    void recusasDoLogin()
    {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, mensagem);
        QFETCH(bool, focoNaSenha);
        QFETCH(int, falhas);
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSenha>();
        w->Prepara(nome);
        w->show();
        w->SenhaEdit()->setText(senha);
        w->NomeEdit()->setFocus();
        w->ConfirmaClick();
        QCOMPARE(s.mensagens().textos(), QStringList({mensagem}));
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Informacao);
        QCOMPARE(w->focusWidget(), focoNaSenha ? w->SenhaEdit() : w->NomeEdit());
        QCOMPARE(w->Falhas(), falhas);
        QVERIFY(w->isVisible());
        QVERIFY(!Sessao::Conectado());
        QCOMPARE(s.finalizacoes, 0);
        w->reject();
    }

    // The third wrong password in one showing: error, connection closed,
    // program ended; nobody signed in.
    void terceiraFalhaEncerra()
    {
        AmbienteShell s;
        auto espera = aoAbrir<TFrmSenha>([](TFrmSenha* w) {
            for (const char* senha : {"a", "b", "c"}) {
                w->SenhaEdit()->setText(QString::fromLatin1(senha));
                w->ConfirmaClick();
            }
        });
        s.entrada("Ana")->trigger();
        QVERIFY(espera->abriu);
        const QString invalida = "Senha inválida! Talvez o \"CAPS LOCK\" esteja ligado!";
        QCOMPARE(s.mensagens().textos(), QStringList({invalida, invalida, "Você não tem acesso a este sistema!"}));
        QCOMPARE(s.mensagens().registros.at(2).tipo, Tipo::Erro);
        QVERIFY(!s.db().aberto());
        QCOMPARE(s.finalizacoes, 1);
        QVERIFY(!Janelas::obtem<TFrmSenha>()->isVisible());
        QVERIFY(!Sessao::Conectado());
    }

    // Sign-in, sign-off, sign-in again; the failed attempts start from zero
    // at each showing of the window.
    void logoffELoginNovamente()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        // Two failures, cancel, two failures again: no lock-out.
        for (int vez = 0; vez < 2; ++vez) {
            auto espera = aoAbrir<TFrmSenha>([](TFrmSenha* w) {
                for (int i = 0; i < 2; ++i) {
                    w->SenhaEdit()->setText(QStringLiteral("errada"));
                    w->ConfirmaClick();
                }
                w->CancelaClick();
            });
            s.entrada("Ana")->trigger();
            QVERIFY(espera->abriu);
        }
        QCOMPARE(s.mensagens().registros.size(), 4);
        QCOMPARE(s.finalizacoes, 0);
        QVERIFY(!Sessao::Conectado());

        QVERIFY(tentaEntrar(s, "Ana", "abc")->abriu);
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Ana"));

        f->EntradaLogoff()->trigger();
        QVERIFY(!Sessao::Conectado());
        QCOMPARE(f->EntradaLogoff()->text(), QStringLiteral("Efetuar logoff ..."));
        QCOMPARE(f->Painel(0)->text(), QStringLiteral("USUÁRIO:"));
        QVERIFY(f->toolbutton1()->isEnabled());
        for (QAction* a : f->Comandos().mid(1))
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        for (QAction* a : f->EntradasUsuarios())
            QVERIFY(a->isEnabled());

        QVERIFY(tentaEntrar(s, "Bia", "123")->abriu);
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Bia"));
        QCOMPARE(Sessao::NivelUsuario(), 0);
        QCOMPARE(f->Painel(0)->text(), QStringLiteral("USUÁRIO: Bia"));
        QCOMPARE(f->EntradaLogoff()->text(), QStringLiteral("Efetuar logoff de Bia"));
    }

    // The apostrophe never gets into the password; Enter walks the fields.
    void teclasDoLogin()
    {
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSenha>();
        w->Prepara(QStringLiteral("Ana"));
        w->show();
        QTest::keyClicks(w->SenhaEdit(), QStringLiteral("a'b'c"));
        QCOMPARE(w->SenhaEdit()->text(), QStringLiteral("abc"));
        QCOMPARE(w->SenhaEdit()->echoMode(), QLineEdit::Password);
        QTest::keyClick(w->SenhaEdit(), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->DataEdit());
        QTest::keyClick(w->DataEdit(), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->ConfirmaButton());
        w->reject();
    }

    void avisoDeCapsLock()
    {
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSenha>();
        Teclado::DefineConsultaCapsLock([] { return true; });
        w->Prepara(QStringLiteral("Ana"));
        w->show();
        QCOMPARE(w->toolTip(), QStringLiteral("ATENÇÃO: CAPS LOOK está ligado..."));
        w->reject();

        Teclado::DefineConsultaCapsLock([] { return false; });
        w->show();
        QVERIFY(w->toolTip().isEmpty());
        // An upper-case letter typed without Shift gives Caps Lock away.
        QTest::keyClick(w->SenhaEdit(), Qt::Key_A, Qt::NoModifier);
        QVERIFY(w->toolTip().isEmpty());
        QKeyEvent maiuscula(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(w->SenhaEdit(), &maiuscula);
        QCOMPARE(w->toolTip(), QStringLiteral("ATENÇÃO: CAPS LOOK está ligado..."));
        w->reject();
    }

    // Where the clock may not be set, changing the date does nothing and says nothing.
    void dataSemPermissaoNaoDizNada()
    {
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSenha>();
        w->Prepara(QStringLiteral("Ana"));
        w->show();
        w->DataEdit()->setDate(QDate::currentDate().addDays(-3));
        QCOMPARE(s.datasAjustadas, QList<QDate>{QDate::currentDate().addDays(-3)});
        QVERIFY(s.mensagens().registros.isEmpty());
        QVERIFY(!Plataforma::AjustaDataLocal(QDate::currentDate()));
        w->reject();
    }

    // The "Setup" menu item wants a level above 1; the F5 key and the button
    // open the window for anyone signed in; signed out F5 does nothing.
    void setupPeloMenuEPeloF5_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("menuAbre");
        QTest::newRow("somente leitura") << 0 << false;
        QTest::newRow("leitura e gravacao") << 1 << false;
        QTest::newRow("acesso total") << 2 << true;
    }
    void setupPeloMenuEPeloF5()
    {
        QFETCH(int, nivel);
        QFETCH(bool, menuAbre);
        AmbienteShell s;
        TForm1* f = s.principal;

        auto espera = aoAbrir<TFrmSetup>([](TFrmSetup*) {});
        // The window would be shown (and closed) inside the handler: once it
        // returns, what happened has happened.
        QTest::keyClick(f, Qt::Key_F5);
        QVERIFY(!espera->abriu); // signed out
        QVERIFY(s.mensagens().registros.isEmpty());

        s.entra(QStringLiteral("Fulano"), s.ana, nivel);
        espera = aoAbrir<TFrmSetup>([](TFrmSetup*) {});
        QTest::keyClick(f, Qt::Key_F5);
        QVERIFY(espera->abriu);
        QVERIFY(s.mensagens().registros.isEmpty());

        espera = aoAbrir<TFrmSetup>([](TFrmSetup*) {});
        f->Comando(QStringLiteral("Setup"))->trigger();
        if (menuAbre) {
            QVERIFY(espera->abriu);
            QVERIFY(s.mensagens().registros.isEmpty());
        } else {
            QVERIFY(!espera->abriu);
            QCOMPARE(s.mensagens().textos(), QStringList({"Você não tem acesso a este nível!"}));
        }
    }

    // "Cadastro" > "Usuários" for level 2 only, without blocking the main window.
    void usuariosSoParaAcessoTotal()
    {
        AmbienteShell s;
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        s.entra(QStringLiteral("Caio"), s.caio, 1);
        s.principal->Comando(QStringLiteral("Usuários"))->trigger();
        QVERIFY(!lista->isVisible());
        QCOMPARE(s.mensagens().textos(), QStringList({"Você não tem acesso a este nível!"}));

        s.principal->EntradaLogoff()->trigger();
        s.entra(QStringLiteral("Ana"), s.ana, 2);
        s.principal->Comando(QStringLiteral("Usuários"))->trigger();
        QVERIFY(lista->isVisible());
        QVERIFY(!lista->isModal());
        lista->reject();
    }

    void ajudaESobre()
    {
        AmbienteShell s;
        s.entra(QStringLiteral("Ana"), s.ana, 2);
        s.principal->Comando(QStringLiteral("Help"))->trigger();
        QCOMPARE(s.mensagens().textos(), QStringList({"O arquivo de ajuda não esta disponível no momento!"}));
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Informacao);

        auto espera = aoAbrir<TFrmSobre>([](TFrmSobre* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Sobre"));
            QCOMPARE(w->Titulo()->text(), QStringLiteral("Trevolk - Sistema de Cronometragem"));
            QCOMPARE(w->Versao()->text(), QStringLiteral("Versão : ") + QStringLiteral(TREVOLK_VERSION));
            QVERIFY(w->Link()->text().contains(TFrmSobre::EnderecoSite()));
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        s.principal->Comando(QStringLiteral("Sobre"))->trigger();
        QVERIFY(espera->abriu);
    }

    // Commands whose windows come later do nothing yet.
    void janelasAusentesNaoFazemNada()
    {
        AmbienteShell s;
        s.entra(QStringLiteral("Ana"), s.ana, 2);
        for (const char* texto : {"Marcas", "Campeonatos", "Editor de modelos", "Gerar backup", "Pilotos [F2]"})
            s.principal->Comando(QString::fromUtf8(texto))->trigger();
        QTest::keyClick(s.principal, Qt::Key_F3);
        QVERIFY(s.mensagens().registros.isEmpty());
    }

    // Closing asks, even signed out; No keeps the window; Yes runs the
    // automatic backup when configured, closes the connection and ends.
    void sequenciaDeSaida()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        f->show();
        s.mensagens().responde(Mensagens::Resposta::Nao);
        QTest::keyClick(f, Qt::Key_Escape);
        QCOMPARE(s.mensagens().textos(), QStringList({"Confirma a saida do sistema?"}));
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Confirmacao);
        QCOMPARE(s.mensagens().registros.first().botoes, Mensagens::Botoes::SimNao);
        QVERIFY(f->isVisible());
        QCOMPARE(s.finalizacoes, 0);

        bool bancoAbertoNoBackup = false;
        int backups = 0;
        TForm1::acoes().backupAutomatico = [&] {
            ++backups;
            bancoAbertoNoBackup = s.db().aberto();
        };
        s.amb.dm->config.BackupAutomatico = true;
        s.mensagens().responde(Mensagens::Resposta::Sim);
        QVERIFY(f->close());
        TForm1::acoes().backupAutomatico = {};
        QCOMPARE(backups, 1);
        QVERIFY(bancoAbertoNoBackup);
        QVERIFY(!s.db().aberto());
        QCOMPARE(s.finalizacoes, 1);
    }

    void semBackupAutomaticoNaoHaBackup()
    {
        AmbienteShell s;
        int backups = 0;
        TForm1::acoes().backupAutomatico = [&] { ++backups; };
        QVERIFY(s.principal->close());
        TForm1::acoes().backupAutomatico = {};
        QCOMPARE(backups, 0);
        QCOMPARE(s.finalizacoes, 1);
    }

    // While a backup runs even the users button is off and closing is refused silently.
    void backupEmCursoImpedeASaida()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        f->show();
        s.entra(QStringLiteral("Ana"), s.ana, 2);
        f->DesabilitaParaBackup();
        QVERIFY(!f->toolbutton1()->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!f->close());
        QVERIFY(f->isVisible());
        QVERIFY(s.mensagens().registros.isEmpty());
        QCOMPARE(s.finalizacoes, 0);
        f->AbilitaTudo();
        QVERIFY(f->toolbutton1()->isEnabled());
    }

    // logo.bmp is drawn centred; the backup panel stays in the middle.
    void logoCentralizado()
    {
        AmbienteShell s;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(PastaPrograma() + QStringLiteral("logo.bmp"), "BMP"));
        TForm1* f = s.principal;
        f->resize(700, 500);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QWidget* area = f->centralWidget();
        const QImage imagem = area->grab().toImage();
        const QPoint centro(area->width() / 2, area->height() / 2);
        QCOMPARE(QColor(imagem.pixel(centro)), QColor(Qt::red));
        QCOMPARE(QColor(imagem.pixel(centro + QPoint(25, 0))), QColor(Qt::white));
        QCOMPARE(QColor(imagem.pixel(2, 2)), QColor(Qt::white));
        QCOMPARE(f->PainelBackup()->pos(), Principal::PosicaoCentralizada(area->size(), f->PainelBackup()->size()));
    }

    // Without logo.bmp the program's own banner stands in the middle.
    void semLogoMostraOBanner()
    {
        AmbienteShell s;
        QVERIFY(!QFileInfo::exists(PastaPrograma() + QStringLiteral("logo.bmp")));
        TForm1* f = s.principal;
        f->resize(700, 500);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QWidget* area = f->centralWidget();
        const QImage imagem = area->grab().toImage();
        const QImage banner = Imagens::Banner().toImage();
        const QPoint canto = Principal::PosicaoLogo(area->size(), banner.size());
        for (const QPoint& p : {QPoint(5, 5), QPoint(banner.width() / 2, banner.height() / 2),
                                QPoint(banner.width() - 6, banner.height() - 6)})
            QCOMPARE(QColor(imagem.pixel(canto + p)), QColor(banner.pixel(p)));
        QVERIFY(QColor(imagem.pixel(canto + QPoint(5, 5))) != QColor(Qt::white));
    }

    // The main window after a sign-in, drawn into an image; with
    // TREVOLK_CAPTURA set the picture is also written to that path (the
    // README's screenshot).
    void capturaDaJanelaPrincipal()
    {
        AmbienteShell s;
        QVERIFY(tentaEntrar(s, "Ana", "abc")->abriu);
        TForm1* f = s.principal;
        f->resize(1024, 640);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QPixmap imagem = f->grab();
        QCOMPARE(imagem.size(), f->size());
        QTemporaryDir dir;
        QVERIFY(imagem.save(dir.filePath(QStringLiteral("principal.png"))));
        const QString destino = qEnvironmentVariable("TREVOLK_CAPTURA");
        if (!destino.isEmpty())
            QVERIFY(imagem.save(destino));
    }
};

QTEST_MAIN(TestShellPrincipal)
#include "tst_shell_principal.moc"
