// The setup window: what it shows, the checks of "Confirma" in their order
// with their tab and focus, saving the row and trevolk.ini, cancelling, the
// CPF/CNPJ formatting, the monitors, the "Localizar" buttons.

#include "ShellTeste.h"

#include "core/common/Programa.h"
#include "core/data/IniFile.h"
#include "ui/common/Protegido.h"
#include "ui/shell/GrupoServidorBanco.h"
#include "core/maintenance/Online.h"
#include "ui/maintenance/AbaOnline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace ShellTeste;
using Mensagens::Tipo;

namespace {
QString leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Fills the required company fields with valid values.
void preencheEmpresa(TFrmSetup* w)
{
    w->Empresa()->setText(QStringLiteral("Kartódromo Novo"));
    w->Cidade()->setText(QStringLiteral("Londrina"));
    w->Cnpj()->setText(QStringLiteral("11222333000181"));
}
} // namespace

class TestSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Shown: the row's fields, the workstation settings, first tab, "Nome :" focused.
    void mostraOsValoresAtuais()
    {
        AmbienteShell s;
        DM().config.CaminhoBackup = QStringLiteral("C:\\Copias\\trevolk.bkp");
        DM().config.CaminhoBackupAutomatico = QStringLiteral("C:\\Auto\\");
        DM().config.BackupAutomatico = true;
        s.db().executa("update configuracoes set cidade='Curitiba', permiteclick=1");
        DM().QConfiguracoes.requery();
        auto* w = Janelas::obtem<TFrmSetup>();
        w->Abas()->setCurrentIndex(TFrmSetup::AbaBackup);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Setup"));
        // Every tab is shown whole, none behind scroll arrows.
        QTabBar* barraAbas = w->Abas()->tabBar();
        QVERIFY(barraAbas->tabRect(barraAbas->count() - 1).right() < barraAbas->width());
        QCOMPARE(w->Abas()->currentIndex(), int(TFrmSetup::AbaEmpresa));
        QCOMPARE(w->focusWidget(), w->Empresa());
        QCOMPARE(w->Empresa()->text(), QStringLiteral("Kartódromo Teste"));
        QCOMPARE(w->Cidade()->text(), QStringLiteral("Curitiba"));
        QCOMPARE(w->Cnpj()->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(w->CaminhoBanco()->text(), s.amb.pasta.banco());
        QVERIFY(w->CaminhoBanco()->isReadOnly());
        QCOMPARE(w->CaminhoBackup()->text(), QStringLiteral("C:\\Copias\\trevolk.bkp"));
        QCOMPARE(w->CaminhoBackupAutomatico()->text(), QStringLiteral("C:\\Auto\\"));
        QVERIFY(w->BackupAutomatico()->isChecked());
        QVERIFY(!w->PermiteInsert()->isChecked());
        QVERIFY(w->PermiteClick()->isChecked());
        QCOMPARE(DM().QConfiguracoes.estado(), Dataset::Estado::Editando);
        QStringList abas;
        for (int i = 0; i < w->Abas()->count(); ++i)
            abas << w->Abas()->tabText(i);
        QCOMPARE(abas, QStringList({"Empresa:", "Banco de dados", "Backup", "Configurações gerais", "Decodificador",
                                    "Online"}));
        w->reject();
    }

    // "Confirma" stops at the first failing check: its message, its tab,
    // its field; nothing saved, no trevolk.ini written.
    void checagensDoConfirma_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("foco");
        QTest::newRow("desconectado") << "desconectado"
                                      << "O sistema não esta conectado ao banco de dados! Clique em localizar e "
                                         "selecione o banco de dados do sistema."
                                      << int(TFrmSetup::AbaBanco) << "localizar";
        QTest::newRow("sem empresa") << "empresa" << "Informe o nome da empresa!" << int(TFrmSetup::AbaEmpresa)
                                     << "empresa";
        QTest::newRow("sem cidade") << "cidade" << "Informe a cidade da empresa!" << int(TFrmSetup::AbaEmpresa)
                                    << "cidade";
        QTest::newRow("banco sumiu") << "banco" << "Informe o caminho para o banco de dados!"
                                     << int(TFrmSetup::AbaBanco) << "caminho";
        QTest::newRow("cnpj invalido") << "cnpj" << "CPF / CNPJ inválido!" << int(TFrmSetup::AbaEmpresa) << "cnpj";
        QTest::newRow("zeros") << "zeros" << "CPF / CNPJ inválido!" << int(TFrmSetup::AbaEmpresa) << "cnpj";
        QTest::newRow("backup automático sem pasta")
            << "automatico" << "Informe a pasta do backup automático ou desmarque \"Efetuar backup automático ao sair\"!"
            << int(TFrmSetup::AbaBackup) << "localizar backup";
    }
    void checagensDoConfirma()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        QFETCH(int, aba);
        QFETCH(QString, foco);
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        preencheEmpresa(w);
        if (caso == "desconectado") {
            w->Empresa()->clear(); // comes after the connection
            s.db().fecha();
        } else if (caso == "empresa") {
            w->Empresa()->setText(QStringLiteral("   "));
            w->Cidade()->clear();
        } else if (caso == "cidade") {
            w->Cidade()->clear();
            w->Cnpj()->setText(QStringLiteral("1"));
        } else if (caso == "banco") {
            w->CaminhoBanco()->setText(s.amb.pasta.caminho() + QStringLiteral("outro.dat"));
            w->Cnpj()->setText(QStringLiteral("1"));
        } else if (caso == "cnpj") {
            w->Cnpj()->setText(QStringLiteral("11.222.333/0001-82"));
        } else if (caso == "zeros") {
            w->Cnpj()->setText(QStringLiteral("000.000.000-00"));
        } else if (caso == "automatico") {
            w->BackupAutomatico()->setChecked(true);
            w->CaminhoBackupAutomatico()->setText(QStringLiteral(" "));
        }
        w->ConfirmaClick();
        QCOMPARE(s.mensagens().textos(), QStringList({mensagem}));
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Informacao);
        QCOMPARE(w->Abas()->currentIndex(), aba);
        QWidget* esperado = foco == "localizar" ? static_cast<QWidget*>(w->LocalizarBanco())
                            : foco == "localizar backup" ? static_cast<QWidget*>(w->LocalizarBackupAutomatico())
                            : foco == "empresa" ? w->Empresa()
                            : foco == "cidade"  ? w->Cidade()
                            : foco == "caminho" ? w->CaminhoBanco()
                                                : w->Cnpj();
        QCOMPARE(w->focusWidget(), esperado);
        QVERIFY(w->isVisible());
        w->reject();
        QVERIFY(!QFile::exists(PastaPrograma() + QStringLiteral("trevolk.ini")));
        if (s.db().aberto())
            QCOMPARE(s.db().valor("select empresa from configuracoes").toString(), QStringLiteral("Kartódromo Teste"));
    }

    // Saving: the row (number formatted), the settings in memory, the six
    // keys of trevolk.ini in order with CorGrade kept, the commands of the
    // main window, the connection open again.
    void confirmaGravaTudo()
    {
        AmbienteShell s;
        s.amb.pasta.escreveIni({"CorGrade=0", "CaminhoBanco=" + s.amb.pasta.banco()});
        TFrmSetup::ContaMonitores() = [] { return 2; };
        TFrmSetup::EscolhePasta() = [](const QString&) { return QStringLiteral("C:\\Backup"); };
        s.entra("Ana", s.ana, 2);
        s.principal->DesabilitaTudo();

        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        preencheEmpresa(w);
        w->Bairro()->setText(QStringLiteral("Centro"));
        w->PermiteInsert()->setChecked(true);
        w->PermiteManipulacao()->setChecked(true);
        w->LocalizarBackupClick();
        QCOMPARE(w->CaminhoBackup()->text(), QStringLiteral("C:\\Backup\\trevolk.bkp"));
        w->LocalizarBackupAutomaticoClick();
        QCOMPARE(w->CaminhoBackupAutomatico()->text(), QStringLiteral("C:\\Backup\\"));
        w->BackupAutomatico()->setChecked(true);
        w->DisplaySecundario()->setChecked(true);
        w->Monitor()->setCurrentIndex(1);
        w->ConfirmaClick();

        QVERIFY(s.mensagens().registros.isEmpty());
        QVERIFY(!w->isVisible());
        QSqlQuery q = s.db().executa("select empresa, cidade, bairro, cnpj, permiteinsert, permiteclick, "
                                     "permitemanipulacao from configuracoes");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Kartódromo Novo"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Londrina"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("Centro"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toInt(), 1);
        QVERIFY(!q.next());

        const Configuracao& c = DM().config;
        QCOMPARE(c.CaminhoBackup, QStringLiteral("C:\\Backup\\trevolk.bkp"));
        QCOMPARE(c.CaminhoBackupAutomatico, QStringLiteral("C:\\Backup\\"));
        QVERIFY(c.BackupAutomatico);
        QVERIFY(c.DisplaySecundario);
        QCOMPARE(c.MonitorSecundario, 1);

        const QString ini = leArquivo(PastaPrograma() + QStringLiteral("trevolk.ini"));
        QStringList chaves;
        for (const QString& linha : ini.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts))
            if (linha.contains(QLatin1Char('=')))
                chaves << linha.section(QLatin1Char('='), 0, 0);
        QCOMPARE(chaves.mid(chaves.indexOf("CaminhoBanco"), 6),
                 QStringList({"CaminhoBanco", "CaminhoBackup", "BackupAutomatico", "CaminhoBackupAutomatico",
                              "DisplaySecundario", "MonitorSecundario"}));
        const Configuracao lido = Configuracao::Ler(PastaPrograma());
        QCOMPARE(lido.CaminhoBanco, s.amb.pasta.banco());
        QCOMPARE(lido.CaminhoBackup, c.CaminhoBackup);
        QVERIFY(lido.BackupAutomatico);
        QCOMPARE(lido.CaminhoBackupAutomatico, c.CaminhoBackupAutomatico);
        QVERIFY(lido.DisplaySecundario);
        QCOMPARE(lido.MonitorSecundario, 1);
        QVERIFY(!lido.CorGrade);

        // Signed in: every command is enabled again; the connection is open.
        for (QAction* a : s.principal->Comandos())
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY(s.db().aberto());
        QCOMPARE(DM().QConfiguracoes.asString("empresa"), QStringLiteral("Kartódromo Novo"));
    }

    // The vendor's endpoints: shown and saved, the passwords never shown,
    // an empty password field keeps the saved password.
    void abaOnline()
    {
        AmbienteShell s;
        Online::Enderecos antes;
        antes.ftp = {QStringLiteral("ftp.exemplo.com.br"), QStringLiteral("cliente"), QStringLiteral("segredo")};
        antes.senhaVersoes = QStringLiteral("outro segredo");
        QVERIFY(antes.Gravar(PastaPrograma()));
        s.entra("Ana", s.ana, 2);

        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        AbaOnline* aba = w->PainelOnline();
        QCOMPARE(w->Abas()->indexOf(aba), int(TFrmSetup::AbaServicos));
        QCOMPARE(aba->ServidorFtp()->text(), QStringLiteral("ftp.exemplo.com.br"));
        QCOMPARE(aba->UsuarioFtp()->text(), QStringLiteral("cliente"));
        for (QLineEdit* senha : {aba->SenhaFtp(), aba->SenhaVersoes()}) {
            QVERIFY(senha->text().isEmpty());
            QCOMPARE(senha->echoMode(), QLineEdit::Password);
        }
        QCOMPARE(aba->ChavePublica()->text(), Online::ChavePublicaPadrao());
        preencheEmpresa(w);
        aba->ServidorFtp()->setText(QStringLiteral("127.0.0.1:2121"));
        aba->SenhaVersoes()->setText(QStringLiteral("nova"));
        w->ConfirmaClick();
        QVERIFY(!w->isVisible());

        const Online::Enderecos depois = Online::Enderecos::Ler(PastaPrograma());
        QCOMPARE(depois.ftp.servidor, QStringLiteral("127.0.0.1:2121"));
        QCOMPARE(depois.ftp.senha, QStringLiteral("segredo"));
        QCOMPARE(depois.senhaVersoes, QStringLiteral("nova"));
        QCOMPARE(depois.chavePublica, Online::ChavePublicaPadrao());
    }

    // "Cancela", Esc: the row, the settings and trevolk.ini keep their values.
    void cancelarDescarta()
    {
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        QTest::keyClicks(w->Empresa(), QStringLiteral(" Outra"));
        w->BackupAutomatico()->setChecked(true);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(!DM().QConfiguracoes.emEdicao());
        QCOMPARE(DM().QConfiguracoes.asString("empresa"), QStringLiteral("Kartódromo Teste"));
        QCOMPARE(s.db().valor("select empresa from configuracoes").toString(), QStringLiteral("Kartódromo Teste"));
        QVERIFY(!DM().config.BackupAutomatico);
        QVERIFY(!QFile::exists(PastaPrograma() + QStringLiteral("trevolk.ini")));

        // Shown again: the saved values, not the discarded ones.
        w->show();
        QCOMPARE(w->Empresa()->text(), QStringLiteral("Kartódromo Teste"));
        QVERIFY(!w->BackupAutomatico()->isChecked());
        w->reject();
    }

    // Leaving "CPF / CNPJ :" formats a valid number; anything else stays as typed.
    void formataAoSairDoCampo_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("cnpj") << "11222333000181" << "11.222.333/0001-81";
        QTest::newRow("cpf") << "12345678909" << "123.456.789-09";
        QTest::newRow("invalido") << "12345678900" << "12345678900";
    }
    void formataAoSairDoCampo()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        AmbienteShell s;
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->Cnpj()->setFocus();
        w->Cnpj()->clear();
        QTest::keyClicks(w->Cnpj(), digitado);
        QTest::keyClick(w->Cnpj(), Qt::Key_Up); // back to the field above: leaves this one
        QCOMPARE(w->Cnpj()->text(), mostrado);
        QCOMPARE(DM().QConfiguracoes.asString("cnpj"), mostrado);
        w->reject();
    }

    // One monitor: no secondary display. Several: the list, and the saved choice.
    void monitores()
    {
        AmbienteShell s;
        DM().config.DisplaySecundario = true;
        DM().config.MonitorSecundario = 2;
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        QVERIFY(!w->DisplaySecundario()->isChecked());
        QVERIFY(!w->DisplaySecundario()->isEnabled());
        QVERIFY(!w->Monitor()->isEnabled());
        QVERIFY(!w->MonitorLabel()->isEnabled());
        QCOMPARE(w->Monitor()->count(), 0);
        preencheEmpresa(w);
        w->ConfirmaClick();
        QVERIFY(!DM().config.DisplaySecundario);
        QCOMPARE(DM().config.MonitorSecundario, -1);

        DM().config.DisplaySecundario = true;
        DM().config.MonitorSecundario = 2;
        TFrmSetup::ContaMonitores() = [] { return 3; };
        w->show();
        QVERIFY(w->DisplaySecundario()->isEnabled());
        QVERIFY(w->DisplaySecundario()->isChecked());
        QCOMPARE(w->Monitor()->count(), 3);
        QCOMPARE(w->Monitor()->itemText(0), QStringLiteral("Monitor 1"));
        QCOMPARE(w->Monitor()->currentIndex(), 2);
        w->reject();

        // Not ticked: no entry chosen.
        DM().config.DisplaySecundario = false;
        w->show();
        QCOMPARE(w->Monitor()->currentIndex(), -1);
        w->reject();

        // Ticked without a monitor: the last one, shown and saved.
        w->show();
        w->DisplaySecundario()->setChecked(true);
        QCOMPARE(w->Monitor()->currentIndex(), 2);
        w->Monitor()->setCurrentIndex(-1);
        preencheEmpresa(w);
        w->ConfirmaClick();
        QVERIFY(DM().config.DisplaySecundario);
        QCOMPARE(DM().config.MonitorSecundario, 2);

        // A saved monitor that no longer exists: the last one.
        DM().config.MonitorSecundario = 7;
        w->show();
        QCOMPARE(w->Monitor()->currentIndex(), 2);
        w->reject();
    }

    // The server group: "Confirma" saves where the server is, keeps the
    // password apart (file for its owner only) and connects to the server;
    // a wrong password shows the server's reason and keeps the window open.
    void servidorPostgres()
    {
        AmbienteShell s;
        DefinePastaPrograma(s.amb.pasta.caminho());
        const ConexaoServidor servidor = ConexaoServidor::de(BancoDeTeste::novoPostgres());
        Database::criaBanco(servidor.caminho());
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        GrupoServidorBanco* g = w->ServidorBanco();
        QVERIFY(!g->Servidor()->isChecked());
        QVERIFY(!g->Endereco()->isEnabled());
        preencheEmpresa(w);
        g->Servidor()->setChecked(true);
        g->Endereco()->setText(servidor.servidor);
        g->Porta()->setValue(servidor.porta);
        g->Banco()->setText(servidor.banco);
        g->Usuario()->setText(servidor.usuario);

        g->Senha()->setText(QStringLiteral("senha errada"));
        s.mensagens().registros.clear();
        w->ConfirmaClick();
        QVERIFY(w->isVisible());
        QCOMPARE(s.mensagens().registros.size(), 1);
        QVERIFY2(s.mensagens().registros.first().texto.contains("password authentication failed"),
                 qPrintable(s.mensagens().registros.first().texto));

        g->Senha()->setText(qEnvironmentVariable("PGPASSWORD"));
        // The window reconnects to the file first, then to the server.
        DM().config.Banco = QStringLiteral("SQLite");
        Protegido([] { DM().Conecta(); });
        s.mensagens().registros.clear();
        w->ConfirmaClick();
        QVERIFY(!w->isVisible());
        QVERIFY(s.db().dialeto().servidor());
        QCOMPARE(s.db().caminho(), servidor.caminho());
        const QString ini = Configuracao::ArquivoIni(s.amb.pasta.caminho());
        const IniFile lido(ini);
        QCOMPARE(lido.readString("Config", "Banco"), QStringLiteral("PostgreSQL"));
        QCOMPARE(lido.readString("Config", "NomeBanco"), servidor.banco);
        QCOMPARE(lido.readString("Config", "SenhaBanco"), qEnvironmentVariable("PGPASSWORD"));
        QCOMPARE(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // The password is never shown back.
        w->show();
        QVERIFY(g->Servidor()->isChecked());
        QVERIFY(g->Senha()->text().isEmpty());
        w->reject();
        s.db().fecha();
        BancoDeTeste::apagaPostgres(servidor.caminho());
    }

    // "Localizar" of the database reconnects at once to the chosen file.
    void localizarOutroBanco()
    {
        AmbienteShell s;
        PastaTeste outra;
        {
            Database db("prepara");
            db.abre(outra.banco());
            db.executa("insert into configuracoes (empresa, cidade) values ('Outra Pista', 'Maringá')");
        }
        DefinePastaPrograma(s.amb.pasta.caminho());
        TFrmSetup::EscolheBanco() = [&] { return outra.banco(); };
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        w->LocalizarBancoClick();
        QCOMPARE(w->CaminhoBanco()->text(), QDir::toNativeSeparators(outra.banco()));
        QCOMPARE(DM().config.CaminhoBanco, QDir::toNativeSeparators(outra.banco()));
        QCOMPARE(s.db().caminho(), QDir::toNativeSeparators(outra.banco()));
        QCOMPARE(w->Empresa()->text(), QStringLiteral("Outra Pista"));
        QCOMPARE(w->Cidade()->text(), QStringLiteral("Maringá"));
        QCOMPARE(DM().QConfiguracoes.estado(), Dataset::Estado::Editando);
        QVERIFY(s.mensagens().registros.isEmpty());

        // A cancelled dialog changes nothing.
        TFrmSetup::EscolheBanco() = [] { return QString(); };
        w->LocalizarBancoClick();
        QCOMPARE(DM().config.CaminhoBanco, QDir::toNativeSeparators(outra.banco()));
        w->reject();
    }

    // A file that is not a database: the engine's error, the setup stays open
    // and refuses to save until a database is connected.
    void localizarArquivoQueNaoEhBanco()
    {
        AmbienteShell s;
        const QString lixo = s.amb.pasta.caminho() + QStringLiteral("lixo.dat");
        {
            QFile f(lixo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("isto não é um banco de dados\n").repeated(100));
        }
        TFrmSetup::EscolheBanco() = [&] { return lixo; };
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        w->LocalizarBancoClick();
        QCOMPARE(s.mensagens().registros.size(), 1);
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Erro);
        QVERIFY(w->isVisible());
        QVERIFY(!s.db().aberto());

        // Typing into a company field now points to "Localizar".
        s.mensagens().registros.clear();
        w->Abas()->setCurrentIndex(TFrmSetup::AbaEmpresa);
        QTest::keyClick(w->Empresa(), Qt::Key_X);
        QCOMPARE(s.mensagens().textos(), QStringList({"O sistema não esta conectado ao banco de dados! Clique em "
                                                      "localizar e selecione o banco de dados do sistema."}));
        QCOMPARE(w->Abas()->currentIndex(), int(TFrmSetup::AbaBanco));
        QCOMPARE(w->focusWidget(), w->LocalizarBanco());
        QVERIFY(!w->Empresa()->text().endsWith(QLatin1Char('x')));
        w->reject();
    }

    // A cancelled folder dialog leaves the backup paths alone.
    void pastaCanceladaNaoMuda()
    {
        AmbienteShell s;
        QStringList titulos;
        TFrmSetup::EscolhePasta() = [&](const QString& titulo) {
            titulos << titulo;
            return QString();
        };
        DM().config.CaminhoBackup = QStringLiteral("a:\\trevolk.bkp");
        auto* w = Janelas::obtem<TFrmSetup>();
        w->show();
        w->LocalizarBackupClick();
        w->LocalizarBackupAutomaticoClick();
        QCOMPARE(w->CaminhoBackup()->text(), QStringLiteral("a:\\trevolk.bkp"));
        QVERIFY(w->CaminhoBackupAutomatico()->text().isEmpty());
        QCOMPARE(titulos, QStringList(2, "Selecione o caminho para o backup"));
        w->reject();
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
