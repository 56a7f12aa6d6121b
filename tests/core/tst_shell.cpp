// The rules of the shell that need no window: sign-in and its failed
// attempts, the user checks, saving one's own row, level gates, the setup
// checks and paths, and the main window's texts and geometry.

#include "core/common/Mensagens.h"
#include "core/shell/Principal.h"
#include "core/shell/Senhas.h"
#include "core/shell/Sessao.h"
#include "core/shell/Setup.h"
#include "core/shell/Usuarios.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QtTest>

using Usuarios::Login;

namespace {
qint64 insereUsuario(Database& db, const QString& nome, const QString& senha, int nivel)
{
    return db.executa(QStringLiteral("insert into usuarios (nome, senha, nivel) values (?, ?, ?)"),
                      {nome, Senhas::Gera(senha), nivel})
        .lastInsertId()
        .toLongLong();
}
} // namespace

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Sessao::Sai(); }

    // --- sign-in ------------------------------------------------------------

    // Two users may share a name; the password tells them apart.
    void autenticaPeloNomeESenha()
    {
        BancoTeste b;
        const qint64 ana1 = insereUsuario(b.db, "Ana", "abc", 2);
        const qint64 ana2 = insereUsuario(b.db, "Ana", "xyz", 0);
        insereUsuario(b.db, "Bia", "abc", 1);

        auto a = Usuarios::Autentica(b.db, "Ana", "abc");
        QVERIFY(a);
        QCOMPARE(a->id, ana1);
        QCOMPARE(a->nivel, 2);
        a = Usuarios::Autentica(b.db, "Ana", "xyz");
        QVERIFY(a);
        QCOMPARE(a->id, ana2);
        QCOMPARE(a->nivel, 0);
        QVERIFY(!Usuarios::Autentica(b.db, "Ana", "ABC"));
        // The name ignores letter case; the password does not.
        QVERIFY(Usuarios::Autentica(b.db, "ana", "abc"));
        QVERIFY(!Usuarios::Autentica(b.db, "Ninguém", "abc"));
        // Whatever the name holds is a value, never a part of the statement.
        QVERIFY(!Usuarios::Autentica(b.db, "' or '1'='1", "abc"));
    }

    // Empty fields are refused before the database is asked and do not
    // count; the third wrong password locks the user out; each showing of
    // the window starts the count again.
    void tentativasDoLogin()
    {
        BancoTeste b;
        insereUsuario(b.db, "Ana", "abc", 2);
        Login login;
        Usuarios::Acesso acesso;
        QCOMPARE(login.confirma(b.db, "  ", "abc", &acesso), Login::Resultado::NomeVazio);
        QCOMPARE(login.confirma(b.db, "Ana", "   ", &acesso), Login::Resultado::SenhaVazia);
        QCOMPARE(login.falhas(), 0);
        QCOMPARE(login.confirma(b.db, "Ana", "errada", &acesso), Login::Resultado::SenhaInvalida);
        QCOMPARE(login.confirma(b.db, "Ana", "errada", &acesso), Login::Resultado::SenhaInvalida);
        QCOMPARE(login.confirma(b.db, "Ana", "abc", &acesso), Login::Resultado::Entrou);
        QCOMPARE(acesso.nivel, 2);
        QCOMPARE(login.confirma(b.db, "Ana", "errada", &acesso), Login::Resultado::Bloqueado);

        login.reinicia();
        QCOMPARE(login.confirma(b.db, "Ana", "errada", &acesso), Login::Resultado::SenhaInvalida);
        QCOMPARE(login.falhas(), 1);
        // The name is found whatever its letter case.
        QCOMPARE(login.confirma(b.db, "ANA", "abc", &acesso), Login::Resultado::Entrou);
    }

    void textosDoLogin()
    {
        QCOMPARE(Login::mensagem(Login::Resultado::NomeVazio), QStringLiteral("Determine o nome do usuário!"));
        QCOMPARE(Login::mensagem(Login::Resultado::SenhaVazia), QStringLiteral("Determine a senha do usuário!"));
        QCOMPARE(Login::mensagem(Login::Resultado::SenhaInvalida),
                 QStringLiteral("Senha inválida! Talvez o \"CAPS LOCK\" esteja ligado!"));
        QCOMPARE(Login::mensagem(Login::Resultado::Bloqueado), QStringLiteral("Você não tem acesso a este sistema!"));
    }

    // --- the user-edit checks -----------------------------------------------

    void verificaCadastro_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("confirmacao");
        QTest::addColumn<bool>("editandoAna");
        QTest::addColumn<int>("falha");
        QTest::addColumn<QString>("mensagem");
        using F = Usuarios::Falha;
        QTest::newRow("nome vazio antes de tudo") << "  " << "" << "x" << false << int(F::NomeVazio)
                                                  << "Determine o nome!";
        QTest::newRow("senha vazia") << "Nova" << "   " << "" << false << int(F::SenhaVazia) << "Determine a senha!";
        QTest::newRow("confirmacao diferente") << "Nova" << "abc" << "abd" << false << int(F::SenhasDiferentes)
                                               << "A senha e sua confimação não são iguais!";
        QTest::newRow("brancos em volta contam como iguais") << "Nova" << " abc" << "abc " << false
                                                             << int(F::Nenhuma) << "";
        QTest::newRow("mesmo nome e senha") << "Ana" << "abc" << "abc" << false << int(F::Duplicado)
                                            << "Já existe um usuário cadastrado com o mesmo nome e a mesma senha!";
        QTest::newRow("mesmo nome e senha com brancos") << " Ana " << "abc " << "abc" << false << int(F::Duplicado)
                                                        << "Já existe um usuário cadastrado com o mesmo nome e a "
                                                           "mesma senha!";
        QTest::newRow("mesmo nome em outra caixa") << "ANA" << "abc" << "abc" << false << int(F::Duplicado)
                                                   << "Já existe um usuário cadastrado com o mesmo nome e a "
                                                      "mesma senha!";
        QTest::newRow("mesmo nome, outra senha") << "Ana" << "outra" << "outra" << false << int(F::Nenhuma) << "";
        QTest::newRow("a propria linha nao conta") << "Ana" << "abc" << "abc" << true << int(F::Nenhuma) << "";
    }
    void verificaCadastro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, confirmacao);
        QFETCH(bool, editandoAna);
        QFETCH(int, falha);
        QFETCH(QString, mensagem);
        BancoTeste b;
        const qint64 ana = insereUsuario(b.db, "Ana", "abc", 2);
        const auto f = Usuarios::VerificaCadastro(b.db, nome, senha, confirmacao,
                                                  editandoAna ? QVariant(ana) : QVariant());
        QCOMPARE(int(f), falha);
        QCOMPARE(Usuarios::Mensagem(f), mensagem);
    }

    void textoDoNivelNaLista_data()
    {
        QTest::addColumn<QVariant>("nivel");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << QVariant(0) << "Somente leitura";
        QTest::newRow("1") << QVariant(1) << "Leitura e gravação";
        QTest::newRow("2") << QVariant(2) << "Acesso total";
        QTest::newRow("7") << QVariant(7) << "Acesso total";
        QTest::newRow("-1") << QVariant(-1) << "Acesso total";
    }
    void textoDoNivelNaLista()
    {
        QFETCH(QVariant, nivel);
        QFETCH(QString, texto);
        QCOMPARE(Usuarios::TextoNivelLista(nivel), texto);
    }

    // Saving the signed-in user's own row renames and re-levels him at once;
    // another row, even of the same name, changes nothing.
    void proprioCadastroMudaASessao()
    {
        QVERIFY(!Usuarios::AplicaNaSessao(5, "Ana", 0)); // nobody signed in
        QVERIFY(!Sessao::Conectado());

        Sessao::Entra("Ana", Sessao::AcessoTotal, "pc1", 5);
        QVERIFY(!Usuarios::AplicaNaSessao(6, "Ana", 0));
        QCOMPARE(Sessao::NivelUsuario(), 2);
        QVERIFY(!Usuarios::AplicaNaSessao(-1, "Ana", 0));

        QVERIFY(Usuarios::AplicaNaSessao(5, "Ana Maria", 0));
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Ana Maria"));
        QCOMPARE(Sessao::NivelUsuario(), 0);
        QCOMPARE(Sessao::Terminal(), QStringLiteral("pc1"));

        Mensagens::MensagensRoteiro msgs;
        QVERIFY(!Sessao::Exige(Sessao::LeituraEGravacao));
        QCOMPARE(msgs.textos(), QStringList({"Você não tem acesso a este nível!"}));
    }

    // "at least read-write" and "at least full access"; signed out nothing passes.
    void portoesDeNivel_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<bool>("passa");
        const int rw = Sessao::LeituraEGravacao, total = Sessao::AcessoTotal;
        QTest::newRow("0, leitura e gravação") << 0 << rw << false;
        QTest::newRow("1, leitura e gravação") << 1 << rw << true;
        QTest::newRow("2, leitura e gravação") << 2 << rw << true;
        QTest::newRow("0, acesso total") << 0 << total << false;
        QTest::newRow("1, acesso total") << 1 << total << false;
        QTest::newRow("2, acesso total") << 2 << total << true;
        QTest::newRow("saiu, leitura e gravação") << -1 << rw << false;
    }
    void portoesDeNivel()
    {
        QFETCH(int, nivel);
        QFETCH(int, minimo);
        QFETCH(bool, passa);
        if (nivel >= 0)
            Sessao::Entra("Ana", nivel, "pc1", 1);
        Mensagens::MensagensRoteiro msgs;
        QCOMPARE(Sessao::Exige(Sessao::Nivel(minimo)), passa);
        QCOMPARE(msgs.registros.size(), passa ? 0 : 1);
        if (!passa) {
            QCOMPARE(msgs.registros.first().tipo, Mensagens::Tipo::Informacao);
            QCOMPARE(msgs.registros.first().texto, QStringLiteral("Você não tem acesso a este nível!"));
        }
    }

    // --- setup --------------------------------------------------------------

    void verificaSetupNaOrdem_data()
    {
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<bool>("bancoExiste");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("mensagem");
        const QString desconectado = "O sistema não esta conectado ao banco de dados! Clique em localizar e "
                                     "selecione o banco de dados do sistema.";
        QTest::newRow("desconectado antes de tudo") << false << "" << "" << false << "" << desconectado;
        QTest::newRow("empresa em branco") << true << "  " << "" << false << "" << "Informe o nome da empresa!";
        QTest::newRow("cidade em branco") << true << "Kart" << " " << false << "x" << "Informe a cidade da empresa!";
        QTest::newRow("banco inexistente") << true << "Kart" << "Curitiba" << false << "x"
                                           << "Informe o caminho para o banco de dados!";
        QTest::newRow("cpf/cnpj invalido") << true << "Kart" << "Curitiba" << true << "11.222.333/0001-82"
                                           << "CPF / CNPJ inválido!";
        QTest::newRow("cpf/cnpj vazio") << true << "Kart" << "Curitiba" << true << "" << "CPF / CNPJ inválido!";
        QTest::newRow("cnpj valido") << true << "Kart" << "Curitiba" << true << "11222333000181" << "";
        QTest::newRow("cpf valido") << true << "Kart" << "Curitiba" << true << "123.456.789-09" << "";
    }
    void verificaSetupNaOrdem()
    {
        QFETCH(bool, conectado);
        QFETCH(QString, empresa);
        QFETCH(QString, cidade);
        QFETCH(bool, bancoExiste);
        QFETCH(QString, cnpj);
        QFETCH(QString, mensagem);
        PastaTeste pasta(bancoExiste);
        const auto falha = Setup::Verifica({conectado, empresa, cidade, pasta.banco(), cnpj});
        QCOMPARE(Setup::Mensagem(falha), mensagem);
        QCOMPARE(falha == Setup::Falha::Nenhuma, mensagem.isEmpty());
    }

    // A folder is not a database file.
    void pastaNaoEhBanco()
    {
        PastaTeste pasta;
        QCOMPARE(Setup::Verifica({true, "Kart", "Curitiba", pasta.caminho(), "11222333000181"}),
                 Setup::Falha::BancoInvalido);
        QCOMPARE(Setup::Verifica({true, "Kart", "Curitiba", QString(), "11222333000181"}),
                 Setup::Falha::BancoInvalido);
    }

    void caminhosDeBackup_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QString>("automatico");
        QTest::newRow("pasta windows") << "C:\\Backup" << "C:\\Backup\\trevolk.bkp" << "C:\\Backup\\";
        QTest::newRow("raiz de drive") << "D:\\" << "D:\\trevolk.bkp" << "D:\\";
        QTest::newRow("drive sem barra") << "D:" << "D:\\trevolk.bkp" << "D:\\";
        QTest::newRow("rede") << "\\\\srv\\copias" << "\\\\srv\\copias\\trevolk.bkp" << "\\\\srv\\copias\\";
        QTest::newRow("pasta unix") << "/srv/copias" << "/srv/copias/trevolk.bkp" << "/srv/copias/";
        QTest::newRow("pasta unix com barra") << "/srv/copias/" << "/srv/copias/trevolk.bkp" << "/srv/copias/";
        QTest::newRow("raiz unix") << "/" << "/trevolk.bkp" << "/";
    }
    void caminhosDeBackup()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, manual);
        QFETCH(QString, automatico);
        QCOMPARE(Setup::CaminhoBackupNaPasta(pasta), manual);
        QCOMPARE(Setup::PastaComSeparador(pasta), automatico);
    }

    void caminhoBackupSoComONomeCerto_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("nome certo") << "C:\\Backup\\trevolk.bkp" << "C:\\Backup\\trevolk.bkp";
        QTest::newRow("nome certo unix") << "/srv/trevolk.bkp" << "/srv/trevolk.bkp";
        QTest::newRow("outro nome") << "C:\\Backup\\copia.bkp" << "a:\\trevolk.bkp";
        QTest::newRow("so a pasta") << "C:\\Backup\\" << "a:\\trevolk.bkp";
        QTest::newRow("vazio") << "" << "a:\\trevolk.bkp";
        QTest::newRow("so o nome") << "trevolk.bkp" << "trevolk.bkp";
    }
    void caminhoBackupSoComONomeCerto()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, resultado);
        QCOMPARE(Setup::ConfereCaminhoBackup(caminho), resultado);
    }

    void listaDeMonitores()
    {
        QCOMPARE(Setup::ListaMonitores(1), QStringList({"Monitor 1"}));
        QCOMPARE(Setup::ListaMonitores(3), QStringList({"Monitor 1", "Monitor 2", "Monitor 3"}));
        QVERIFY(Setup::ListaMonitores(0).isEmpty());
    }

    // --- main window texts and geometry -------------------------------------

    void mensagemDeResolucao_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("mensagem");
        const QString minima = "Este sistema foi desenvolvido para resolução mínima de 800 X 600!";
        const QString melhor = "Este sistema terá melhor aparência com resulução de 1024 X 768!";
        QTest::newRow("640") << 640 << minima;
        QTest::newRow("799") << 799 << minima;
        QTest::newRow("800") << 800 << melhor;
        QTest::newRow("1023") << 1023 << melhor;
        QTest::newRow("1024") << 1024 << "";
        QTest::newRow("1920") << 1920 << "";
    }
    void mensagemDeResolucao()
    {
        QFETCH(int, largura);
        QFETCH(QString, mensagem);
        QCOMPARE(Principal::MensagemResolucao(largura), mensagem);
    }

    void posicaoDoLogo_data()
    {
        QTest::addColumn<QSize>("janela");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<QPoint>("posicao");
        QTest::newRow("centrado") << QSize(800, 600) << QSize(200, 100) << QPoint(300, 250);
        QTest::newRow("impares") << QSize(801, 601) << QSize(201, 101) << QPoint(300, 250);
        QTest::newRow("mais largo que a janela") << QSize(400, 300) << QSize(1000, 100) << QPoint(0, 100);
        QTest::newRow("mais alto que a janela") << QSize(400, 300) << QSize(100, 500) << QPoint(150, -100);
    }
    void posicaoDoLogo()
    {
        QFETCH(QSize, janela);
        QFETCH(QSize, logo);
        QFETCH(QPoint, posicao);
        QCOMPARE(Principal::PosicaoLogo(janela, logo), posicao);
    }

    void painelCentralizado()
    {
        QCOMPARE(Principal::PosicaoCentralizada(QSize(1024, 700), QSize(400, 120)), QPoint(312, 290));
    }

    void textoDaData_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("texto");
        QTest::newRow("segunda") << QDate(2024, 2, 5) << "SEGUNDA-FEIRA ,05/FEVEREIRO/2024";
        QTest::newRow("sabado, marco") << QDate(2024, 3, 9) << "SÁBADO ,09/MARÇO/2024";
        QTest::newRow("domingo") << QDate(2006, 12, 31) << "DOMINGO ,31/DEZEMBRO/2006";
    }
    void textoDaData()
    {
        QFETCH(QDate, data);
        QFETCH(QString, texto);
        QCOMPARE(Principal::TextoData(data), texto);
    }

    void textosDaJanela()
    {
        QCOMPARE(Principal::TextoHora(QTime(7, 5, 59)), QStringLiteral("07:05"));
        QCOMPARE(Principal::TituloComVersao(),
                 QStringLiteral("Trevolk - Sistema de Cronometragem - Versão : ") + QStringLiteral(TREVOLK_VERSION));
        QCOMPARE(Principal::TextoLogoffDe("Ana"), QStringLiteral("Efetuar logoff de Ana"));
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
