// Backup and restore: the archive itself (round trip, what a restore
// refuses, failures to write), the dated archives of the automatic backup and
// their purge, and the three commands on a connected data module.

#include "core/maintenance/Backup.h"
#include "core/maintenance/ExecucaoBackup.h"
#include "core/shell/Sessao.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using Mensagens::Resposta;
using Mensagens::Tipo;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// A small SQLite database of its own, closed, with one marked row.
QString criaBanco(const QString& pasta, const QString& nome, const QString& marca)
{
    const QString caminho = pasta + QLatin1Char('/') + nome;
    {
        if (!QFileInfo::exists(caminho))
            Database::criaBanco(caminho);
        Database db(QStringLiteral("backup-") + nome);
        db.abre(caminho);
        db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {marca});
        db.fecha();
    }
    return caminho;
}

struct Falhas {
    QList<int> codigos;
    QStringList textos;
    void liga(Backup::ArquivoBackup& a)
    {
        a.aoErro = [this](int codigo, const QString& texto) {
            codigos << codigo;
            textos << texto;
        };
    }
};

// Files left in a folder, sorted (a temporary file left over would show here).
QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A medium with `livre` free bytes under the backup commands, while it lives.
struct Midia {
    explicit Midia(qint64 livre)
    {
        Backup::DefineSondaEspaco([livre](const QString&) { return livre; });
    }
    ~Midia() { Backup::DefineSondaEspaco({}); }
    Midia(const Midia&) = delete;
    Midia& operator=(const Midia&) = delete;
};

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void idaEVolta()
    {
        QTemporaryDir dir;
        const QString banco = criaBanco(dir.path(), QStringLiteral("trevolk.dat"), QStringLiteral("antes"));
        const QByteArray original = conteudo(banco);
        const QString bkp = dir.filePath(QStringLiteral("trevolk.bkp"));

        Backup::ArquivoBackup a;
        Falhas falhas;
        falhas.liga(a);
        QList<int> progresso;
        QStringList nomes;
        a.aoProgresso = [&](const QString& nome, int p) {
            nomes << nome;
            progresso << p;
        };
        QVERIFY(a.Backup({banco}, bkp));
        QVERIFY(falhas.codigos.isEmpty());
        QVERIFY(conteudo(bkp).startsWith("PK\x03\x04")); // a zip archive
        QCOMPARE(progresso.first(), 0);
        QCOMPARE(progresso.last(), 100);
        QVERIFY(std::is_sorted(progresso.begin(), progresso.end()));
        QCOMPARE(nomes.first(), QFileInfo(banco).absoluteFilePath());

        // The database changes; the restore brings the archived one back.
        criaBanco(dir.path(), QStringLiteral("trevolk.dat"), QStringLiteral("depois"));
        QVERIFY(conteudo(banco) != original);
        QStringList restaurados;
        a.aoRestaurar = [&](const QString& nome) { restaurados << nome; };
        progresso.clear();
        QVERIFY(a.Restore(bkp, banco));
        QVERIFY(falhas.codigos.isEmpty());
        QCOMPARE(conteudo(banco), original);
        QCOMPARE(restaurados, QStringList{banco});
        QCOMPARE(progresso.last(), 100);
        QCOMPARE(a.NomeArmazenado(), QFileInfo(banco).absoluteFilePath());
        QCOMPARE(arquivos(dir.path()), (QStringList{"trevolk.bkp", "trevolk.dat"}));
    }

    void restauracaoVaiSoParaODestino()
    {
        // An archive made of another path still only writes the target given.
        QTemporaryDir origem, destino;
        const QString outro = criaBanco(origem.path(), QStringLiteral("outro.dat"), QStringLiteral("x"));
        const QString bkp = destino.filePath(QStringLiteral("copia.bkp"));
        Backup::ArquivoBackup a;
        QVERIFY(a.Backup({outro}, bkp));
        QFile::remove(outro);
        const QString alvo = destino.filePath(QStringLiteral("trevolk.dat"));
        QVERIFY(a.Restore(bkp, alvo));
        QVERIFY(!QFileInfo::exists(outro));
        QCOMPARE(conteudo(alvo).left(16), QByteArray("SQLite format 3\0", 16));
    }

    void restauracaoRecusada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("texto no lugar do banco") << "texto" << int(Backup::TipoInvalido) << "não é um banco de dados";
        QTest::newRow("dois arquivos") << "dois" << int(Backup::TipoInvalido) << "mais de um arquivo";
        QTest::newRow("não é zip") << "naozip" << int(Backup::TipoInvalido) << "";
        QTest::newRow("arquivo truncado") << "truncado" << int(Backup::LeituraArquivoBackup) << "";
        QTest::newRow("banco truncado no zip") << "vazio" << int(Backup::TipoInvalido) << "não é um banco de dados";
        QTest::newRow("inexistente") << "inexistente" << int(Backup::LeituraArquivoBackup) << "não encontrado";
    }

    void restauracaoRecusada()
    {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QFETCH(QString, detalhe);

        QTemporaryDir fontes, alvo;
        const QString banco = criaBanco(alvo.path(), QStringLiteral("trevolk.dat"), QStringLiteral("atual"));
        const QByteArray original = conteudo(banco);
        const QString bkp = fontes.filePath(QStringLiteral("x.bkp"));

        Backup::ArquivoBackup a;
        if (caso == "texto") {
            const QString txt = fontes.filePath(QStringLiteral("notas.txt"));
            grava(txt, QByteArray("apenas um texto, não um banco").repeated(10));
            QVERIFY(a.Backup({txt}, bkp));
        } else if (caso == "dois") {
            const QString outro = criaBanco(fontes.path(), QStringLiteral("b.dat"), QStringLiteral("b"));
            QVERIFY(a.Backup({outro, outro}, bkp));
        } else if (caso == "naozip") {
            grava(bkp, QByteArray("isto não é um arquivo de backup\n").repeated(100));
        } else if (caso == "truncado") {
            const QString outro = criaBanco(fontes.path(), QStringLiteral("b.dat"), QStringLiteral("b"));
            QVERIFY(a.Backup({outro}, bkp));
            const QByteArray zip = conteudo(bkp);
            grava(bkp, zip.left(zip.size() / 2));
        } else if (caso == "vazio") {
            const QString curto = fontes.filePath(QStringLiteral("curto.dat"));
            grava(curto, QByteArray("SQLite"));
            QVERIFY(a.Backup({curto}, bkp));
        }

        Falhas falhas;
        falhas.liga(a);
        QVERIFY(!a.Restore(bkp, banco));
        QCOMPARE(falhas.codigos, QList<int>{codigo});
        QVERIFY2(falhas.textos.first().startsWith(Backup::TextoErro(codigo) + QStringLiteral(": ")),
                 qPrintable(falhas.textos.first()));
        QVERIFY2(falhas.textos.first().contains(detalhe), qPrintable(falhas.textos.first()));
        // The database is untouched and no temporary file is left beside it.
        QCOMPARE(conteudo(banco), original);
        QCOMPARE(arquivos(alvo.path()), QStringList{"trevolk.dat"});
    }

    void falhasAoGravar_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo");
        QTest::newRow("pasta do backup inexistente") << "pasta" << int(Backup::GravacaoArquivoBackup);
        QTest::newRow("sem espaço") << "limite" << int(Backup::GravacaoArquivoBackup);
        QTest::newRow("banco inexistente") << "origem" << int(Backup::LeituraArquivo);
        QTest::newRow("restauração em pasta inexistente") << "restaura" << int(Backup::SobrescritaArquivo);
    }

    void falhasAoGravar()
    {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QTemporaryDir dir;
        const QString banco = criaBanco(dir.path(), QStringLiteral("trevolk.dat"), QStringLiteral("a"));
        const QString bkp = dir.filePath(QStringLiteral("trevolk.bkp"));
        // A previous archive that a failed backup must leave as it was.
        grava(bkp, "anterior");

        Backup::ArquivoBackup a;
        Falhas falhas;
        falhas.liga(a);
        QString nomeNaMensagem;
        bool ok = true;
        if (caso == "pasta") {
            nomeNaMensagem = dir.filePath(QStringLiteral("nao/existe/trevolk.bkp"));
            ok = a.Backup({banco}, nomeNaMensagem);
        } else if (caso == "limite") {
            nomeNaMensagem = bkp;
            a.TamanhoMaximo = 100;
            ok = a.Backup({banco}, bkp);
        } else if (caso == "origem") {
            nomeNaMensagem = dir.filePath(QStringLiteral("sumiu.dat"));
            ok = a.Backup({nomeNaMensagem}, bkp);
        } else {
            QVERIFY(Backup::ArquivoBackup().Backup({banco}, dir.filePath(QStringLiteral("bom.bkp"))));
            nomeNaMensagem = dir.filePath(QStringLiteral("nao/existe/trevolk.dat"));
            ok = a.Restore(dir.filePath(QStringLiteral("bom.bkp")), nomeNaMensagem);
        }
        QVERIFY(!ok);
        QCOMPARE(falhas.codigos, QList<int>{codigo});
        QVERIFY2(falhas.textos.first().startsWith(Backup::TextoErro(codigo) + QStringLiteral(": ") + nomeNaMensagem),
                 qPrintable(falhas.textos.first()));
        QCOMPARE(conteudo(bkp), QByteArray("anterior"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao"))));
    }

    void textos()
    {
        QCOMPARE(Backup::TextoErro(1), QStringLiteral("Cannot read file"));
        QCOMPARE(Backup::TextoErro(4), QStringLiteral("Cannot write to archive"));
        QCOMPARE(Backup::TextoErro(7), QStringLiteral("Cannot create temporary file to save the file IDs"));
        const QString curto = QString(51, QLatin1Char('a'));
        QCOMPARE(Backup::TextoCopiando(curto), QStringLiteral("Copiando ") + curto);
        const QString longo = QStringLiteral("b") + QString(50, QLatin1Char('c')) + QStringLiteral("d");
        QCOMPARE(Backup::TextoCopiando(longo), QStringLiteral("Copiando ...") + longo.right(50));
        QCOMPARE(Backup::NomeBackupAutomatico(QStringLiteral("/srv/copias/"), QDate(2005, 1, 31)),
                 QStringLiteral("/srv/copias/31_01_2005.bkp"));
        QCOMPARE(Backup::NomeBackupAutomatico(QStringLiteral("C:\\Backup"), QDate(2005, 2, 3)),
                 QStringLiteral("C:\\Backup\\03_02_2005.bkp"));
    }

    void vencimento_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("vencido");
        // Today is 31/01/2005.
        QTest::newRow("hoje") << "31_01_2005.bkp" << false;
        QTest::newRow("14 dias") << "17_01_2005.bkp" << false;
        QTest::newRow("15 dias") << "16_01_2005.bkp" << true;
        QTest::newRow("ano anterior") << "31_12_2004.bkp" << true;
        QTest::newRow("futuro distante") << "20_02_2005.bkp" << true;
        QTest::newRow("futuro próximo") << "10_02_2005.bkp" << false;
        QTest::newRow("qualquer extensão") << "01_01_2005.txt" << true;
        QTest::newRow("sem extensão") << "01_01_2005" << true;
        QTest::newRow("não é data") << "notas.txt" << false;
        QTest::newRow("data inválida") << "31_02_2004.bkp" << false;
        QTest::newRow("data no meio") << "x01_01_2005.bkp" << false;
        QTest::newRow("manual") << "trevolk.bkp" << false;
    }

    void vencimento()
    {
        QFETCH(QString, nome);
        QFETCH(bool, vencido);
        QCOMPARE(Backup::BackupVencido(nome, QDate(2005, 1, 31)), vencido);
    }

    void purgaApagaSoArquivosVencidos()
    {
        QTemporaryDir dir;
        for (const char* n : {"17_01_2005.bkp", "16_01_2005.bkp", "notas.txt", "01_01_2005.txt"})
            grava(dir.filePath(QString::fromLatin1(n)), "x");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("01_01_2004"))); // a folder stays
        const QStringList removidos = Backup::RemoveBackupsVencidos(dir.path(), QDate(2005, 1, 31));
        QCOMPARE(removidos, (QStringList{"01_01_2005.txt", "16_01_2005.bkp"}));
        QCOMPARE(arquivos(dir.path()), (QStringList{"17_01_2005.bkp", "notas.txt"}));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("01_01_2004"))).isDir());
    }

    void espacoLivre()
    {
        QTemporaryDir dir;
        QVERIFY(Backup::EspacoLivre(dir.filePath(QStringLiteral("a/b/trevolk.bkp"))) > 0);
        QCOMPARE(Backup::EspacoLivre(QStringLiteral("\\\\servidor\\copias\\trevolk.bkp")), qint64(-1));
        QCOMPARE(Backup::EspacoLivre(QString()), qint64(-1));
    }

    // --- the commands on a connected data module -------------------------

    void gerarERestaurar()
    {
        AmbienteDM amb;
        QVERIFY(amb.dm->db.aberto());
        TDM& dm = *amb.dm;
        dm.config.CaminhoBackup = amb.pasta.caminho() + QStringLiteral("trevolk.bkp");
        Sessao::Entra(QStringLiteral("ana"), Sessao::AcessoTotal, QStringLiteral("T1"));
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Antes")});

        QStringList passos;
        Backup::Tela tela;
        tela.figuras = [&](bool r) { passos << (r ? "figuras restauração" : "figuras backup"); };
        tela.painel = [&](bool v) { passos << (v ? "painel" : "sem painel") + QString(dm.db.aberto() ? " aberto" : " fechado"); };
        tela.comandos = [&](bool h) { passos << (h ? "habilita" : "desabilita"); };
        QString ultimoRotulo;
        tela.rotulo = [&](const QString& t) { ultimoRotulo = t; };

        QVERIFY(Backup::GerarBackup(dm, tela));
        QCOMPARE(amb.mensagens.textos(),
                 (QStringList{"Confirma a execução do backup?", "Backup executado com sucesso."}));
        QCOMPARE(passos, (QStringList{"figuras backup", "desabilita", "painel fechado", "sem painel fechado", "habilita"}));
        QVERIFY(dm.db.aberto());
        QVERIFY(ultimoRotulo.startsWith(QStringLiteral("Copiando ")));

        // New data, then the restore from a copy of the archive elsewhere.
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Depois")});
        QTemporaryDir outra;
        const QString escolhido = outra.filePath(QStringLiteral("copia.bkp"));
        QVERIFY(QFile::copy(dm.config.CaminhoBackup, escolhido));
        tela.escolheArquivo = [&] { return escolhido; };
        amb.mensagens.registros.clear();
        passos.clear();
        QVERIFY(Backup::RestaurarBackup(dm, tela));
        // The replaced database is kept, and the message says where.
        const QString anterior = dm.config.CaminhoBanco + QStringLiteral(".anterior");
        QCOMPARE(amb.mensagens.textos(),
                 (QStringList{"ATENÇÃO: a restauração irá suprimir todas as alterações desde a data da geração do "
                              "backup!\n\nConfirma a restauração do backup?",
                              "Backup restaurado com sucesso.\n\nO banco de dados substituído foi guardado em \"" +
                                  anterior + "\"."}));
        {
            Database copia(QStringLiteral("anterior"));
            copia.abre(anterior);
            QCOMPARE(copia.valor(QStringLiteral("select count(*) from marcas")).toInt(), 2);
        }
        QCOMPARE(amb.mensagens.registros.first().tipo, Tipo::Aviso);
        QCOMPARE(passos, (QStringList{"figuras restauração", "painel aberto", "desabilita", "sem painel aberto", "habilita"}));
        QVERIFY(dm.db.aberto());
        QCOMPARE(dm.db.valor(QStringLiteral("select count(*) from marcas")).toInt(), 1);
        // The chosen archive is now the backup path.
        QCOMPARE(dm.config.CaminhoBackup, escolhido);
        Sessao::Sai();
    }

    void recusasAntesDeComecar_data()
    {
        QTest::addColumn<bool>("restaura");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QStringList>("textos");
        const QString acesso = QStringLiteral("Você não tem acesso a este nível!");
        QTest::newRow("backup somente leitura") << false << 0 << "" << QStringList{acesso};
        QTest::newRow("restauração leitura e gravação") << true << 1 << "" << QStringList{acesso};
        QTest::newRow("banco inexistente")
            << false << 1 << "banco"
            << QStringList{"O caminho informado para o banco de dados não é válido! Talvez seja necessário executar o "
                           "backup no servidor!"};
        QTest::newRow("caminho de rede")
            << false << 1 << "rede"
            << QStringList{"Confirma a execução do backup?",
                           "Houve um erro ao tentar acessar o caminho informado para o backup!"};
        QTest::newRow("backup não confirmado") << false << 1 << "nao" << QStringList{"Confirma a execução do backup?"};
        QTest::newRow("arquivo não encontrado") << true << 2 << "sumiu" << QStringList{"O arquivo de backup não foi encontrado!"};
        QTest::newRow("escolha cancelada") << true << 2 << "cancela" << QStringList{};
    }

    void recusasAntesDeComecar()
    {
        QFETCH(bool, restaura);
        QFETCH(int, nivel);
        QFETCH(QString, ajuste);
        QFETCH(QStringList, textos);
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        dm.config.CaminhoBackup = amb.pasta.caminho() + QStringLiteral("trevolk.bkp");
        Sessao::Entra(QStringLiteral("ana"), nivel, QStringLiteral("T1"));
        const QString bancoReal = dm.config.CaminhoBanco;
        if (ajuste == "banco")
            dm.config.CaminhoBanco = amb.pasta.caminho() + QStringLiteral("outro.dat");
        if (ajuste == "rede")
            dm.config.CaminhoBackup = QStringLiteral("\\\\servidor\\copias\\trevolk.bkp");
        if (ajuste == "nao")
            amb.mensagens.responde(Resposta::Nao);
        Backup::Tela tela;
        int paineis = 0;
        tela.painel = [&](bool) { ++paineis; };
        tela.escolheArquivo = [&] { return ajuste == "cancela" ? QString() : amb.pasta.caminho() + QStringLiteral("x.bkp"); };
        const QByteArray antes = conteudo(bancoReal);

        QVERIFY(!(restaura ? Backup::RestaurarBackup(dm, tela) : Backup::GerarBackup(dm, tela)));
        QCOMPARE(amb.mensagens.textos(), textos);
        QCOMPARE(paineis, 0);
        QVERIFY(dm.db.aberto());
        QVERIFY(dm.db.valor(QStringLiteral("select count(*) from configuracoes")).toInt() == 1);
        QCOMPARE(conteudo(bancoReal), antes);
        QVERIFY(!QFileInfo::exists(amb.pasta.caminho() + QStringLiteral("trevolk.bkp")));
        Sessao::Sai();
    }

    void restauracaoInvalidaMantemOBanco()
    {
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        Sessao::Entra(QStringLiteral("ana"), Sessao::AcessoTotal, QStringLiteral("T1"));
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Fica")});
        const QString bkp = amb.pasta.caminho() + QStringLiteral("ruim.bkp");
        grava(bkp, "nada disso");
        Backup::Tela tela;
        tela.escolheArquivo = [&] { return bkp; };
        QVERIFY(!Backup::RestaurarBackup(dm, tela));
        const QStringList t = amb.mensagens.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t.at(1).startsWith(QStringLiteral("Erro ao executar o backup! : Invalid archive type: ")), qPrintable(t.at(1)));
        QCOMPARE(t.at(2), QStringLiteral("O backup não pode ser restaurado com sucesso."));
        QCOMPARE(amb.mensagens.registros.at(2).tipo, Tipo::Erro);
        QVERIFY(dm.db.aberto());
        QCOMPARE(dm.db.valor(QStringLiteral("select descricao from marcas")).toString(), QStringLiteral("Fica"));
        Sessao::Sai();
    }

    // A file that is not a sound Trevolk database never replaces the working one.
    void restauracaoDeBancoRecusado_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("banco de outro programa") << "estranho" << "não é um banco de dados do Trevolk";
        QTest::newRow("zeros atrás do cabeçalho") << "zeros" << "não é um banco de dados";
        QTest::newRow("páginas zeradas") << "danificado" << "está danificado";
        QTest::newRow("versão mais nova") << "nova" << "versão mais nova";
    }
    void restauracaoDeBancoRecusado()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        Sessao::Entra(QStringLiteral("ana"), Sessao::AcessoTotal, QStringLiteral("T1"));
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Fica")});
        dm.db.fecha();
        const QByteArray original = conteudo(dm.config.CaminhoBanco);
        dm.Conecta();

        QTemporaryDir fontes;
        const QString arquivo = fontes.filePath(QStringLiteral("trevolk.dat"));
        if (caso == "estranho") {
            QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("estranho"));
            outro.setDatabaseName(arquivo);
            QVERIFY(outro.open());
            QVERIFY(QSqlQuery(outro).exec(QStringLiteral("create table clientes (id integer primary key, nome text)")));
            outro.close();
            outro = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("estranho"));
        } else if (caso == "zeros") {
            grava(arquivo, QByteArray("SQLite format 3\0", 16) + QByteArray(1 << 20, '\0'));
        } else {
            criaBanco(fontes.path(), QStringLiteral("trevolk.dat"), QStringLiteral("Restaurada"));
            if (caso == "nova") {
                Database db(QStringLiteral("nova"));
                db.abre(arquivo);
                db.executa(QStringLiteral("pragma user_version = 99"));
                db.fecha();
            } else {
                // The pages of the tables zeroed, the header left as it was.
                QByteArray dados = conteudo(arquivo);
                const int pagina = 4096;
                QVERIFY(dados.size() > 4 * pagina);
                dados.replace(pagina, dados.size() - 2 * pagina, QByteArray(dados.size() - 2 * pagina, '\0'));
                grava(arquivo, dados);
            }
        }
        const QString bkp = fontes.filePath(QStringLiteral("hostil.bkp"));
        QVERIFY(Backup::ArquivoBackup().Backup({arquivo}, bkp));

        Backup::Tela tela;
        tela.escolheArquivo = [&] { return bkp; };
        QVERIFY(!Backup::RestaurarBackup(dm, tela));
        const QStringList t = amb.mensagens.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t.at(1).startsWith(QStringLiteral("O backup foi recusado e o banco de dados atual não foi alterado.")),
                 qPrintable(t.at(1)));
        QVERIFY2(t.at(1).contains(motivo), qPrintable(t.at(1)));
        QCOMPARE(t.at(2), QStringLiteral("O backup não pode ser restaurado com sucesso."));
        // The working database is the same file, open, and nothing was left beside it.
        QVERIFY(dm.db.aberto());
        QCOMPARE(dm.db.valor(QStringLiteral("select descricao from marcas")).toString(), QStringLiteral("Fica"));
        dm.db.fecha();
        QCOMPARE(conteudo(dm.config.CaminhoBanco), original);
        QCOMPARE(arquivos(amb.pasta.caminho()), QStringList{"trevolk.dat"});
        Sessao::Sai();
    }

    // A restore after which the database does not open is no success: the
    // replaced database goes back.
    void restauracaoQueNaoAbreDevolveOAnterior()
    {
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        Sessao::Entra(QStringLiteral("ana"), Sessao::AcessoTotal, QStringLiteral("T1"));
        QTemporaryDir fontes;
        const QString outro = criaBanco(fontes.path(), QStringLiteral("trevolk.dat"), QStringLiteral("Restaurada"));
        const QString bkp = fontes.filePath(QStringLiteral("bom.bkp"));
        QVERIFY(Backup::ArquivoBackup().Backup({outro}, bkp));
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Atual")});

        // The connection step fails once, right after the file was replaced.
        grava(amb.pasta.caminho() + QStringLiteral("trevolk.sql"), "select 1;");
        int falhas = 0;
        dm.ganchos.alteraBanco = [&] {
            if (falhas++ == 0)
                throw DbError(QStringLiteral("falha ao conectar"));
        };
        Backup::Tela tela;
        tela.escolheArquivo = [&] { return bkp; };
        QVERIFY(!Backup::RestaurarBackup(dm, tela));
        const QStringList t = amb.mensagens.textos();
        QCOMPARE(t.mid(1), (QStringList{"falha ao conectar",
                                        "O banco de dados restaurado não pôde ser aberto; o banco de dados anterior "
                                        "foi recolocado em \"" + dm.config.CaminhoBanco + "\".",
                                        "O backup não pode ser restaurado com sucesso."}));
        QVERIFY(dm.db.aberto());
        QCOMPARE(dm.db.valor(QStringLiteral("select descricao from marcas")).toString(), QStringLiteral("Atual"));
        Sessao::Sai();
    }

    // The size the archive declares is a claim: the bytes written are counted
    // against it and against the real free space, for a relative target too.
    void restauracaoLimitada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("declara menos do que contém") << "declarado" << int(Backup::LeituraArquivoBackup)
                                                     << "maior que o tamanho declarado";
        QTest::newRow("disco menor que o declarado") << "disco" << int(Backup::SobrescritaArquivo)
                                                     << "espaço insuficiente";
        QTest::newRow("limite durante a gravação") << "limite" << int(Backup::SobrescritaArquivo)
                                                   << "espaço insuficiente";
    }
    void restauracaoLimitada()
    {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QFETCH(QString, detalhe);
        QTemporaryDir fontes, alvo;
        // 256 KiB of zeros behind the header compress to almost nothing.
        const QString grande = fontes.filePath(QStringLiteral("grande.dat"));
        grava(grande, QByteArray("SQLite format 3\0", 16) + QByteArray(256 * 1024, '\0'));
        const QString bkp = fontes.filePath(QStringLiteral("x.bkp"));
        QVERIFY(Backup::ArquivoBackup().Backup({grande}, bkp));
        if (caso == "declarado") {
            // Every size field of the zip says 4 KiB.
            QByteArray zip = conteudo(bkp);
            const quint32 declarado = 4096;
            auto poe = [&](qsizetype pos) {
                for (int i = 0; i < 4; ++i)
                    zip[pos + i] = char((declarado >> (8 * i)) & 0xff);
            };
            for (qsizetype p = zip.indexOf("PK\x03\x04"); p >= 0; p = zip.indexOf("PK\x03\x04", p + 4))
                poe(p + 22);
            for (qsizetype p = zip.indexOf("PK\x01\x02"); p >= 0; p = zip.indexOf("PK\x01\x02", p + 4))
                poe(p + 24);
            for (qsizetype p = zip.indexOf("PK\x07\x08"); p >= 0; p = zip.indexOf("PK\x07\x08", p + 4))
                poe(p + 12);
            grava(bkp, zip);
        }
        const QString anterior = QStringLiteral("antes");
        grava(alvo.filePath(QStringLiteral("trevolk.dat")), anterior.toUtf8());

        // The target is relative to the working folder, as CaminhoBanco may be.
        const QString pastaAntes = QDir::currentPath();
        QDir::setCurrent(alvo.path());
        Backup::ArquivoBackup a;
        Falhas falhas;
        falhas.liga(a);
        QStringList perguntas;
        a.espacoLivre = [&](const QString& arquivo) {
            perguntas << arquivo;
            return caso == "disco" ? qint64(100 * 1024) : qint64(1) << 40;
        };
        if (caso == "limite")
            a.TamanhoMaximo = 64 * 1024;
        qint64 maiorProgresso = 0;
        a.aoProgresso = [&](const QString&, int p) { maiorProgresso = qMax<qint64>(maiorProgresso, p); };
        const bool ok = a.Restore(bkp, QStringLiteral("trevolk.dat"));
        QDir::setCurrent(pastaAntes);

        QVERIFY(!ok);
        QCOMPARE(falhas.codigos, QList<int>{codigo});
        QVERIFY2(falhas.textos.first().contains(detalhe), qPrintable(falhas.textos.first()));
        QCOMPARE(perguntas, QStringList{QDir(alvo.path()).absoluteFilePath(QStringLiteral("trevolk.dat"))});
        QCOMPARE(conteudo(alvo.filePath(QStringLiteral("trevolk.dat"))), anterior.toUtf8());
        QCOMPARE(arquivos(alvo.path()), QStringList{"trevolk.dat"});
    }

    void backupAoSair()
    {
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("auto")) + QLatin1Char('/');
        dm.config.CaminhoBackupAutomatico = pasta;
        const QDate hoje(2005, 1, 31);

        Backup::Tela tela;
        Backup::BackupAoSair(dm, tela, hoje); // creates the folder
        QCOMPARE(arquivos(pasta), QStringList{"31_01_2005.bkp"});
        const QByteArray primeiro = conteudo(pasta + QStringLiteral("31_01_2005.bkp"));

        for (const char* n : {"17_01_2005.bkp", "16_01_2005.bkp", "notas.txt"})
            grava(pasta + QString::fromLatin1(n), "x");
        reconecta(dm);
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Nova")});
        Backup::BackupAoSair(dm, tela, hoje); // replaces the day's archive and purges
        QCOMPARE(arquivos(pasta), (QStringList{"17_01_2005.bkp", "31_01_2005.bkp", "notas.txt"}));
        QVERIFY(conteudo(pasta + QStringLiteral("31_01_2005.bkp")) != primeiro);
        QVERIFY(amb.mensagens.textos().isEmpty());

        // The archive restores to a working database with the new row.
        QTemporaryDir alvo;
        Backup::ArquivoBackup a;
        QVERIFY(a.Restore(pasta + QStringLiteral("31_01_2005.bkp"), alvo.filePath(QStringLiteral("r.dat"))));
        Database db(QStringLiteral("conferencia"));
        db.abre(alvo.filePath(QStringLiteral("r.dat")));
        QCOMPARE(db.valor(QStringLiteral("select descricao from marcas")).toString(), QStringLiteral("Nova"));
        db.fecha();
    }

    // --- volumes: the archive split when the medium is smaller -----------

    // "Gerar backup" and "Restaurar backup" on a medium with room for a
    // fraction of the archive: a prompt per further volume, answered here,
    // each with its exact text.
    void volumes_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("cabe em um volume") << "um";
        QTest::newRow("vários volumes") << "varios";
        QTest::newRow("backup cancelado no disco 2") << "cancela backup";
        QTest::newRow("restauração cancelada no disco 2") << "cancela restauracao";
        QTest::newRow("volume que falta") << "falta";
        QTest::newRow("volume de outro backup") << "trocado";
        QTest::newRow("backup de volume único truncado") << "truncado";
    }
    void volumes()
    {
        QFETCH(QString, caso);
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        Sessao::Entra(QStringLiteral("ana"), Sessao::AcessoTotal, QStringLiteral("T1"));
        const QString pasta = amb.pasta.caminho() + QStringLiteral("midia/");
        QVERIFY(QDir().mkpath(pasta));
        const QString bkp = pasta + QStringLiteral("trevolk.bkp");
        dm.config.CaminhoBackup = bkp;
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("No backup")});

        // The medium takes a quarter of the archive (plus the 20 bytes kept free).
        qint64 volume = qint64(1) << 40;
        if (caso != "um") {
            QTemporaryDir ensaio;
            QVERIFY(Backup::ArquivoBackup().Backup({dm.config.CaminhoBanco}, ensaio.filePath("x.bkp")));
            volume = QFileInfo(ensaio.filePath("x.bkp")).size() / 4;
        }
        Midia midia(volume + 20);
        auto pedidos = [&](int de, int ate) {
            QStringList t;
            for (int n = de; n <= ate; ++n)
                t << "Insira o disco " + QString::number(n) + " no drive '" + pasta + "' e pressione ENTER";
            return t;
        };
        const QString confirma = QStringLiteral("Confirma a execução do backup?");
        const QString falhaBackup = QStringLiteral("Backup não pode ser executado com sucesso.");
        const QString pergunta = QStringLiteral("ATENÇÃO: a restauração irá suprimir todas as alterações desde a "
                                                "data da geração do backup!\n\nConfirma a restauração do backup?");
        const QString falhaRestauracao = QStringLiteral("O backup não pode ser restaurado com sucesso.");
        Backup::Tela tela;
        tela.escolheArquivo = [&] { return bkp; };

        if (caso == "cancela backup") {
            grava(bkp, "backup anterior");
            amb.mensagens.responde(Resposta::Sim);
            amb.mensagens.responde(Resposta::Cancela);
            QVERIFY(!Backup::GerarBackup(dm, tela));
            const QStringList t = amb.mensagens.textos();
            QCOMPARE(t.size(), 4);
            QCOMPARE(t.mid(0, 2), (QStringList{confirma} + pedidos(2, 2)));
            QCOMPARE(amb.mensagens.registros.at(1).tipo, Tipo::Informacao);
            QCOMPARE(amb.mensagens.registros.at(1).botoes, Mensagens::Botoes::OkCancela);
            QVERIFY2(t.at(2).startsWith("Erro ao executar o backup! : Cannot write to archive: " + bkp), qPrintable(t.at(2)));
            QCOMPARE(t.at(3), falhaBackup);
            // No volume left behind to pass for a backup.
            QCOMPARE(arquivos(pasta), QStringList{});
            QVERIFY(dm.db.aberto());
            Sessao::Sai();
            return;
        }

        if (caso == "truncado") {
            // An archive of one file, cut short: the rest is asked for as the next disk.
            QVERIFY(Backup::ArquivoBackup().Backup({dm.config.CaminhoBanco}, bkp));
            const QByteArray zip = conteudo(bkp);
            grava(bkp, zip.left(zip.size() / 2));
        } else {
            QVERIFY(Backup::GerarBackup(dm, tela));
            const int n = arquivos(pasta).size();
            QCOMPARE(amb.mensagens.textos(),
                     QStringList{confirma} + pedidos(2, n) + QStringList{"Backup executado com sucesso."});
            if (caso == "um")
                QCOMPARE(arquivos(pasta), QStringList{"trevolk.bkp"});
            else
                QVERIFY2(n >= 3, qPrintable(arquivos(pasta).join(' ')));
            // Volume n is the archive's name + ".00n".
            QVERIFY(QFileInfo::exists(Backup::NomeVolume(bkp, n)));
            QCOMPARE(Backup::NomeVolume(bkp, 3), bkp + ".003");
        }
        const int volumes = arquivos(pasta).size();
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Depois")});
        dm.db.fecha();
        const QByteArray atual = conteudo(dm.config.CaminhoBanco);
        dm.Conecta();
        amb.mensagens.registros.clear();

        // Each disk is answered here; one asked for past those is refused.
        amb.mensagens.padrao = Resposta::Cancela;
        if (caso == "um" || caso == "varios" || caso == "trocado") {
            amb.mensagens.responde(Resposta::Sim);
            for (int n = 2; n <= volumes; ++n)
                amb.mensagens.responde(Resposta::Ok);
        }
        QStringList esperado{pergunta};
        bool restaura = false;
        if (caso == "um" || caso == "varios") {
            esperado << pedidos(2, volumes) << "Backup restaurado com sucesso.\n\nO banco de dados substituído foi "
                                                "guardado em \"" + Backup::CopiaAnterior(dm.config.CaminhoBanco) + "\".";
            restaura = true;
        } else if (caso == "cancela restauracao" || caso == "truncado") {
            amb.mensagens.responde(Resposta::Sim);
            amb.mensagens.responde(Resposta::Cancela);
            esperado << pedidos(2, 2) << "Erro ao executar o backup! : Cannot read archive" << falhaRestauracao;
        } else if (caso == "falta") {
            // Disk 3 is not there: asked again until the user gives up.
            QVERIFY(QFile::remove(Backup::NomeVolume(bkp, 3)));
            for (Resposta r : {Resposta::Sim, Resposta::Ok, Resposta::Ok, Resposta::Ok, Resposta::Cancela})
                amb.mensagens.responde(r);
            esperado << pedidos(2, 3) << pedidos(3, 3) << pedidos(3, 3)
                     << "Erro ao executar o backup! : Cannot read archive" << falhaRestauracao;
        } else if (caso == "trocado") {
            // Volume 2 of a backup made later from another database.
            QTemporaryDir outra;
            const QString banco = criaBanco(outra.path(), QStringLiteral("trevolk.dat"), QStringLiteral("Outro"));
            Backup::ArquivoBackup a;
            a.TamanhoMaximo = volume;
            a.aoPedirDisco = [](int) { return true; };
            QVERIFY(a.Backup({banco}, outra.filePath("t.bkp")));
            QVERIFY(QFile::remove(Backup::NomeVolume(bkp, 2)));
            QVERIFY(QFile::copy(Backup::NomeVolume(outra.filePath("t.bkp"), 2), Backup::NomeVolume(bkp, 2)));
        }

        QCOMPARE(Backup::RestaurarBackup(dm, tela), restaura);
        const QStringList t = amb.mensagens.textos();
        // A foreign volume is found out while it is read or at the end: the
        // disks asked for up to then, the error, the failure.
        if (caso == "trocado") {
            QVERIFY2(t.size() >= 4, qPrintable(t.join('|')));
            esperado << pedidos(2, int(t.size()) - 2) << "Erro ao executar o backup! : " << falhaRestauracao;
        }
        QCOMPARE(t.size(), esperado.size());
        for (int i = 0; i < t.size(); ++i)
            QVERIFY2(t.at(i) == esperado.at(i) || (esperado.at(i).startsWith("Erro") && t.at(i).startsWith(esperado.at(i))),
                     qPrintable(t.at(i) + " | " + esperado.at(i)));
        QVERIFY(dm.db.aberto());
        if (restaura) {
            QCOMPARE(dm.db.valor(QStringLiteral("select count(*) from marcas")).toInt(), 1);
        } else {
            // The working database stays as it was, with nothing left beside it.
            dm.db.fecha();
            QCOMPARE(conteudo(dm.config.CaminhoBanco), atual);
            QVERIFY(!QFileInfo::exists(Backup::CopiaAnterior(dm.config.CaminhoBanco)));
        }
        Sessao::Sai();
    }

    // The archive level: the room asked for each volume after the disk is
    // swapped, a disk without room asked for again, and a new archive that
    // takes fewer volumes than the one it replaces.
    void volumesNoArquivo()
    {
        QTemporaryDir dir;
        const QString banco = dir.filePath(QStringLiteral("grande.dat"));
        // Incompressible bytes, so the archive is about as large as the file.
        QByteArray dados("SQLite format 3\0", 16);
        quint32 x = 1;
        for (int i = 0; i < 40000; ++i) {
            x = x * 1103515245u + 12345u;
            dados.append(char(x >> 16));
        }
        grava(banco, dados);
        const QString bkp = dir.filePath(QStringLiteral("copia.bkp"));

        Backup::ArquivoBackup a;
        QList<int> pedidos, limites;
        // Disk 2 comes full first (no room): it is asked for again.
        QList<qint64> espaco{16000, 0, 16000, 100000};
        a.limiteVolume = [&](int v) {
            limites << v;
            return espaco.takeFirst();
        };
        a.aoPedirDisco = [&](int v) {
            pedidos << v;
            return true;
        };
        QVERIFY(a.Backup({banco}, bkp));
        QCOMPARE(a.Volumes(), 3);
        QCOMPARE(pedidos, (QList<int>{2, 2, 3}));
        QCOMPARE(limites, (QList<int>{1, 2, 2, 3}));
        QCOMPARE(QFileInfo(bkp).size(), 16000);
        QCOMPARE(QFileInfo(Backup::NomeVolume(bkp, 2)).size(), 16000);

        pedidos.clear();
        const QString alvo = dir.filePath(QStringLiteral("r.dat"));
        QVERIFY(a.Restore(bkp, alvo));
        QCOMPARE(pedidos, (QList<int>{2, 3}));
        QCOMPARE(conteudo(alvo), dados);

        // Replaced by a one-volume archive: the old volumes go with it.
        Backup::ArquivoBackup b;
        QVERIFY(b.Backup({banco}, bkp));
        QCOMPARE(b.Volumes(), 1);
        QCOMPARE(arquivos(dir.path()), (QStringList{"copia.bkp", "grande.dat", "r.dat"}));
    }

    // On exit the user always hears of an automatic backup that was not
    // written, and a failed one purges nothing.
    void backupAoSairAvisa_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("sem pasta") << "vazia";
        QTest::newRow("pasta que não pode ser criada") << "impossivel";
        QTest::newRow("disco seguinte cancelado") << "cancela";
        QTest::newRow("volumes") << "volumes";
    }
    void backupAoSairAvisa()
    {
        QFETCH(QString, caso);
        AmbienteDM amb;
        TDM& dm = *amb.dm;
        QTemporaryDir raiz;
        grava(raiz.filePath("arquivo"), "não é pasta");
        QString pasta = raiz.filePath(QStringLiteral("auto")) + QLatin1Char('/');
        if (caso == "vazia")
            pasta = QStringLiteral("  ");
        else if (caso == "impossivel")
            pasta = raiz.filePath(QStringLiteral("arquivo/auto/"));
        else
            QVERIFY(QDir().mkpath(pasta));
        const QDate hoje(2005, 1, 31);
        const QString destino = Backup::NomeBackupAutomatico(pasta, hoje);
        const QString velho = pasta + QStringLiteral("01_01_2005.bkp");
        // Room for a few KiB per disk.
        std::optional<Midia> midia;
        if (caso == "cancela" || caso == "volumes") {
            grava(velho, "x");
            midia.emplace(4096 + 20);
            if (caso == "cancela")
                amb.mensagens.responde(Resposta::Cancela);
        }
        dm.config.CaminhoBackupAutomatico = pasta;

        const bool ok = Backup::BackupAoSair(dm, Backup::Tela{}, hoje);
        midia.reset();
        const QStringList t = amb.mensagens.textos();
        const QString disco2 = "Insira o disco 2 no drive '" + pasta + "' e pressione ENTER";
        if (caso == "volumes") {
            QVERIFY(ok);
            const QStringList volumes = QDir(pasta).entryList({QStringLiteral("31_01_2005.bkp*")}, QDir::Files);
            QVERIFY(volumes.size() >= 2);
            QStringList pedidos;
            for (int n = 2; n <= volumes.size(); ++n)
                pedidos << "Insira o disco " + QString::number(n) + " no drive '" + pasta + "' e pressione ENTER";
            QCOMPARE(t, pedidos);
            QVERIFY(!QFileInfo::exists(velho));
            Backup::ArquivoBackup a;
            a.aoPedirDisco = [](int) { return true; };
            QTemporaryDir alvo;
            QVERIFY(a.Restore(destino, alvo.filePath(QStringLiteral("r.dat"))));
            return;
        }
        QVERIFY(!ok);
        QVERIFY(amb.mensagens.registros.last().tipo == Tipo::Erro);
        if (caso == "vazia") {
            QCOMPARE(t, QStringList{"O backup automático não foi executado: nenhuma pasta foi informada para ele. "
                                    "Informe a pasta do backup automático no Setup, aba \"Backup\"."});
            return;
        }
        const QString falhou = "O backup automático não pode ser executado com sucesso: o arquivo \"" + destino +
                               "\" não foi gravado.";
        QStringList inicio;
        if (caso == "cancela")
            inicio << disco2;
        QCOMPARE(t.size(), inicio.size() + 2);
        QCOMPARE(t.mid(0, inicio.size()), inicio);
        QVERIFY2(t.at(inicio.size()).startsWith("Erro ao executar o backup! : Cannot write to archive: " + destino),
                 qPrintable(t.at(inicio.size())));
        QCOMPARE(t.last(), falhou);
        if (caso == "cancela")
            QCOMPARE(arquivos(pasta), QStringList{"01_01_2005.bkp"});
    }

private:
    static void reconecta(TDM& dm) { dm.Conecta(); }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
