// Backup and restore from the main window: the "Ferramentas" commands, the
// progress panel and its pictures, the arrow animation and the automatic
// backup when the window is closed.

#include "support/BateriasTeste.h"
#include "ShellTeste.h"
#include "core/maintenance/Backup.h"
#include "core/maintenance/ExecucaoBackup.h"
#include "ui/common/PausaSemConexao.h"
#include "ui/maintenance/BackupPrincipal.h"
#include "ui/registrations/JanelasCadastros.h"
#include "ui/maintenance/DialogoArquivo.h"
#include "ui/shell/Imagens.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace ShellTeste;
using Mensagens::Resposta;

namespace {

bool mesmaFigura(const QLabel* l, const QPixmap& p) { return l->pixmap().toImage() == p.toImage(); }

// What the window looked like while the archive was being written or read.
struct DuranteACopia {
    bool painelVisivel = false;
    bool usuariosHabilitado = true;
    bool timerAtivo = false;
    int maior = -1;
    void observa(TForm1* f)
    {
        QObject::connect(f->BarraBackup(), &QProgressBar::valueChanged, f, [this, f](int v) {
            painelVisivel = f->PainelBackup()->isVisible();
            usuariosHabilitado = f->toolbutton1()->isEnabled();
            timerAtivo = f->Timer2()->isActive();
            maior = qMax(maior, v);
        });
    }
};

} // namespace

class TestBackupJanela : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        DialogoArquivo::instala({});
        TForm1::acoes() = {};
        Backup::DefineSondaEspaco({});
    }

    // A medium smaller than the archive: each further disk is asked for, and
    // the restore asks for them again in order.
    void volumesPeloMenu()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        InstalaBackup(*f);
        f->show();
        TDM& dm = *s.amb.dm;
        const QString pasta = s.amb.pasta.caminho() + QStringLiteral("pendrive/");
        QVERIFY(QDir().mkpath(pasta));
        dm.config.CaminhoBackup = pasta + QStringLiteral("trevolk.bkp");
        s.entra(QStringLiteral("Ana"), s.ana, Sessao::AcessoTotal);
        Backup::DefineSondaEspaco([](const QString&) { return qint64(1024 + 20); });
        f->Comando(QStringLiteral("Gerar backup"))->trigger();
        const int volumes = int(QDir(pasta).entryList(QDir::Files).size());
        QVERIFY(volumes >= 2);
        QStringList esperado{"Confirma a execução do backup?"};
        for (int n = 2; n <= volumes; ++n)
            esperado << "Insira o disco " + QString::number(n) + " no drive '" + pasta + "' e pressione ENTER";
        QCOMPARE(s.mensagens().textos(), esperado + QStringList{"Backup executado com sucesso."});
        QVERIFY(!f->PainelBackup()->isVisible());
        QVERIFY(!QApplication::overrideCursor());

        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Depois")});
        DialogoArquivo::instala([&](const QString&, const QString&) { return dm.config.CaminhoBackup; });
        s.mensagens().registros.clear();
        // Every disk answered; one asked for past those would be refused.
        s.mensagens().padrao = Resposta::Cancela;
        s.mensagens().responde(Resposta::Sim);
        for (int n = 2; n <= volumes; ++n)
            s.mensagens().responde(Resposta::Ok);
        f->Comando(QStringLiteral("Restaurar backup"))->trigger();
        const QStringList t = s.mensagens().textos();
        QCOMPARE(t.mid(1, volumes - 1), esperado.mid(1));
        QVERIFY2(t.last().startsWith(QStringLiteral("Backup restaurado com sucesso.")), qPrintable(t.last()));
        QCOMPARE(dm.db.valor(QStringLiteral("select count(*) from marcas")).toInt(), 0);
        QVERIFY(f->toolbutton1()->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void gerarERestaurarPeloMenu()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        InstalaBackup(*f);
        f->show();
        TDM& dm = *s.amb.dm;
        dm.config.CaminhoBackup = s.amb.pasta.caminho() + QStringLiteral("trevolk.bkp");
        s.entra(QStringLiteral("Ana"), s.ana, Sessao::AcessoTotal);
        DuranteACopia durante;
        durante.observa(f);

        f->Comando(QStringLiteral("Gerar backup"))->trigger();
        QCOMPARE(s.mensagens().textos(),
                 (QStringList{"Confirma a execução do backup?", "Backup executado com sucesso."}));
        QVERIFY(QFileInfo::exists(dm.config.CaminhoBackup));
        QVERIFY(durante.painelVisivel);
        QVERIFY(!durante.usuariosHabilitado);
        QVERIFY(durante.timerAtivo);
        QCOMPARE(durante.maior, 100);
        QVERIFY(mesmaFigura(f->ImagemOrigem(), Imagens::Computador()));
        QVERIFY(mesmaFigura(f->ImagemDestino(), Imagens::Disquete()));
        QVERIFY(f->RotuloBackup()->text().startsWith(QStringLiteral("Copiando ")));
        // Afterwards: panel hidden, animation stopped, commands back, connection open.
        QVERIFY(!f->PainelBackup()->isVisible());
        QVERIFY(!f->Timer2()->isActive());
        QVERIFY(f->toolbutton1()->isEnabled());
        QVERIFY(f->Comando(QStringLiteral("Restaurar backup"))->isEnabled());
        QVERIFY(dm.db.aberto());

        // A row added after the backup goes away with the restore.
        dm.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Depois")});
        QString filtroPedido;
        DialogoArquivo::instala([&](const QString&, const QString& filtro) {
            filtroPedido = filtro;
            return dm.config.CaminhoBackup;
        });
        s.mensagens().registros.clear();
        durante = {};
        f->Comando(QStringLiteral("Restaurar backup"))->trigger();
        QCOMPARE(filtroPedido, QStringLiteral("Arquivos de backup (*.bkp*)"));
        QCOMPARE(s.mensagens().textos().last(),
                 QStringLiteral("Backup restaurado com sucesso.\n\nO banco de dados substituído foi guardado em \"") +
                     dm.config.CaminhoBanco + QStringLiteral(".anterior\"."));
        QVERIFY(durante.painelVisivel);
        QVERIFY(!durante.usuariosHabilitado);
        QVERIFY(mesmaFigura(f->ImagemOrigem(), Imagens::Disquete()));
        QVERIFY(mesmaFigura(f->ImagemDestino(), Imagens::Computador()));
        QVERIFY(!f->PainelBackup()->isVisible());
        QVERIFY(f->toolbutton1()->isEnabled());
        QCOMPARE(dm.db.valor(QStringLiteral("select count(*) from marcas")).toInt(), 0);
    }

    // Windows opened before keep what they showed, nothing reads the closed
    // connection, and timers that read stop while the file is copied.
    void janelasIntactasSemConsultaDuranteACopia()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        InstalaBackup(*f);
        TDM& dm = *s.amb.dm;
        dm.config.CaminhoBackup = s.amb.pasta.caminho() + QStringLiteral("trevolk.bkp");
        Database& db = dm.db;
        const qint64 ev = BateriasTeste::evento(db, QStringLiteral("Copa"));
        BateriasTeste::bateria(db, ev, QStringLiteral("Primeira"));
        const qint64 segunda = BateriasTeste::bateria(db, ev, QStringLiteral("Segunda"));
        const qint64 idveiculo = BateriasTeste::veiculo(db, BateriasTeste::marca(db, QStringLiteral("M")), QStringLiteral("V"));
        BateriasTeste::inscricao(db, segunda, BateriasTeste::piloto(db, QStringLiteral("Rui")), idveiculo, QStringLiteral("7"), 1);
        const qint64 segundaInscricao = BateriasTeste::inscricao(
            db, segunda, BateriasTeste::piloto(db, QStringLiteral("Lia")), idveiculo, QStringLiteral("8"), 2);
        QWidget* baterias = CriaJanelaCadastros(QStringLiteral("TFrmBaterias"));
        Janelas::registra(baterias);
        s.entra(QStringLiteral("Ana"), s.ana, Sessao::AcessoTotal);
        baterias->show();
        QVERIFY(dm.TBaterias.locate(QStringLiteral("id"), segunda));
        QVERIFY(dm.QPilotosBateria.locate(QStringLiteral("id"), segundaInscricao));
        baterias->hide();
        QTimer leitura;
        leitura.setInterval(60000);
        PausaSemConexao(&leitura);
        leitura.start();
        bool leituraDuranteACopia = true;
        connect(f->BarraBackup(), &QProgressBar::valueChanged, f, [&] { leituraDuranteACopia = leitura.isActive(); });
        DialogoArquivo::instala([&](const QString&, const QString&) { return dm.config.CaminhoBackup; });
        s.mensagens().registros.clear();

        for (const QString& comando : {QStringLiteral("Gerar backup"), QStringLiteral("Restaurar backup")}) {
            leituraDuranteACopia = true;
            f->Comando(comando)->trigger();
            QCOMPARE(s.mensagens().textos().size(), 2);
            QVERIFY2(s.mensagens().textos().last().contains(QStringLiteral("sucesso")),
                     qPrintable(s.mensagens().textos().join(QLatin1Char('|'))));
            s.mensagens().registros.clear();
            QVERIFY(!leituraDuranteACopia);
            QVERIFY(leitura.isActive());
            QCOMPARE(dm.TBaterias.field(QStringLiteral("id")).toLongLong(), segunda);
            QCOMPARE(dm.QPilotosBateria.rowCount(), 2);
            QCOMPARE(dm.QPilotosBateria.field(QStringLiteral("id")).toLongLong(), segundaInscricao);
            QCOMPARE(dm.TEventos.field(QStringLiteral("id")).toLongLong(), ev);
        }
    }

    void saidaComBackupAutomatico()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        InstalaBackup(*f);
        TDM& dm = *s.amb.dm;
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("auto")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(pasta));
        const QString antigo = pasta + QDate::currentDate().addDays(-15).toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".bkp");
        QFile velho(antigo);
        QVERIFY(velho.open(QIODevice::WriteOnly));
        velho.close();
        dm.config.BackupAutomatico = true;
        dm.config.CaminhoBackupAutomatico = pasta;

        QVERIFY(f->close());
        QCOMPARE(s.finalizacoes, 1);
        QVERIFY(QFileInfo::exists(Backup::NomeBackupAutomatico(pasta, QDate::currentDate())));
        QVERIFY(!QFileInfo::exists(antigo));
        QCOMPARE(s.mensagens().textos(), QStringList{"Confirma a saida do sistema?"});
    }

    // An automatic backup that is not written is told before the program ends.
    void saidaSemBackupAvisa_data()
    {
        QTest::addColumn<bool>("semPasta");
        QTest::newRow("sem pasta") << true;
        QTest::newRow("pasta que não pode ser criada") << false;
    }
    void saidaSemBackupAvisa()
    {
        QFETCH(bool, semPasta);
        AmbienteShell s;
        TForm1* f = s.principal;
        InstalaBackup(*f);
        TDM& dm = *s.amb.dm;
        QTemporaryDir raiz;
        QFile arquivo(raiz.filePath(QStringLiteral("arquivo")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        dm.config.BackupAutomatico = true;
        dm.config.CaminhoBackupAutomatico = semPasta ? QString() : raiz.filePath(QStringLiteral("arquivo/auto/"));

        QVERIFY(f->close());
        QCOMPARE(s.finalizacoes, 1);
        const QStringList t = s.mensagens().textos();
        QCOMPARE(t.first(), QStringLiteral("Confirma a saida do sistema?"));
        QCOMPARE(t.last(), semPasta ? Backup::MensagemSemPastaAutomatica()
                                    : Backup::MensagemFalhaBackupAutomatico(Backup::NomeBackupAutomatico(
                                          dm.config.CaminhoBackupAutomatico, QDate::currentDate())));
        QCOMPARE(s.mensagens().registros.last().tipo, Mensagens::Tipo::Erro);
        QCOMPARE(t.size(), semPasta ? 2 : 3);
    }

    void seta_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("esperado");
        // A 24-pixel arrow on a 120-pixel path.
        QTest::newRow("início") << 0 << 10;
        QTest::newRow("último passo") << 86 << 96;
        QTest::newRow("fim do caminho") << 96 << 46;
        QTest::newRow("perto do começo") << 90 << 40;
    }

    void seta()
    {
        QFETCH(int, x);
        QFETCH(int, esperado);
        QCOMPARE(PosicaoSeta(x, 24, 120), esperado);
    }

    void timerMoveASeta()
    {
        AmbienteShell s;
        TForm1* f = s.principal;
        InstalaBackup(*f);
        const int x0 = f->ImagemSeta()->x();
        f->Timer2()->start();
        QTRY_VERIFY(f->ImagemSeta()->x() > x0);
        QCOMPARE((f->ImagemSeta()->x() - x0) % 10, 0);
        f->Timer2()->stop();
    }
};

QTEST_MAIN(TestBackupJanela)
#include "tst_backup_janela.moc"
