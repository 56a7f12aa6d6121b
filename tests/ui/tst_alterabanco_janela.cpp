// The upgrade window: asks nothing, runs the script after its delay, closes itself.

#include "support/TestSupport.h"
#include "ui/data/TFrmAlteraBanco.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

class TestJanelaAlteraBanco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conectaRodaOScriptPelaJanela()
    {
        AmbienteDM amb;
        {
            QFile f(amb.pasta.caminho() + "trevolk.sql");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("// nova coluna\ninsert into marcas (descricao) values ('Uma marca com um nome bem comprido para o rótulo');\n");
        }
        TFrmAlteraBanco janela;
        QVERIFY(!janela.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        amb.dm->ganchos.alteraBanco = [&] { janela.Executa(amb.dm->db); };
        amb.dm->Conecta();
        // The summary follows the run: the backup written before it and the log, both in the program folder.
        const QStringList textos = amb.mensagens.textos();
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos.first(), QStringLiteral("Algumas alterações no banco de dados são necessárias!"));
        const QString pasta = amb.pasta.caminho();
        QVERIFY2(textos.at(1).startsWith("Atualização do banco de dados concluída: 1 de 1 comandos executados.\n\n"
                                         "Backup do banco de dados anterior ao script: \"" +
                                         pasta + "trevolk_antes_do_script_"),
                 qPrintable(textos.at(1)));
        QVERIFY(textos.at(1).endsWith("O registro dos comandos está em \"" + pasta + "trevolk.sql.log\"."));
        QCOMPARE(QDir(pasta).entryList({"trevolk_antes_do_script_*.bkp"}).size(), 1);
        QVERIFY(QFile::exists(pasta + "trevolk.sql.log"));
        QVERIFY(!QFile::exists(amb.pasta.caminho() + "trevolk.sql"));
        QCOMPARE(amb.dm->db.valor("select count(*) from marcas").toInt(), 1);
        QCOMPARE(janela.barra()->value(), 2);
        QVERIFY(janela.rotulo()->text().endsWith("..."));
        QCOMPARE(janela.rotulo()->text().size(), 53);
        QVERIFY(!janela.isVisible());
        // The next connection finds no script and shows nothing.
        amb.mensagens.registros.clear();
        amb.dm->Conecta();
        QVERIFY(amb.mensagens.registros.isEmpty());
    }
};

QTEST_MAIN(TestJanelaAlteraBanco)
#include "tst_alterabanco_janela.moc"
