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

private:
    static void reconecta(TDM& dm) { dm.Conecta(); }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
