#include "core/common/Programa.h"
#include "core/data/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstConfiguracao : public QObject
{
    Q_OBJECT

private:
    // A fresh program folder, with its trailing separator.
    static QString pasta(const QTemporaryDir& dir) { return dir.path() + u'/'; }

    static void escreve(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    static QByteArray le(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void defaultsWithoutFile()
    {
        QTemporaryDir dir;
        const Configuracao c = Configuracao::Ler(pasta(dir));
        QCOMPARE(c.CaminhoBanco, pasta(dir) + u"trevolk.dat"_s);
        QCOMPARE(c.CaminhoBackup, u"a:\\trevolk.bkp"_s);
        QCOMPARE(c.BackupAutomatico, false);
        QCOMPARE(c.CaminhoBackupAutomatico, QString());
        QCOMPARE(c.DisplaySecundario, false);
        QCOMPARE(c.MonitorSecundario, 1);
        QCOMPARE(c.CorGrade, true);
    }

    void readsEveryKey()
    {
        QTemporaryDir dir;
        escreve(Configuracao::ArquivoIni(pasta(dir)), "[Config]\r\n"
                                                      "CaminhoBackup=c:\\Backup\\trevolk.bkp\r\n"
                                                      "BackupAutomatico=1\r\n"
                                                      "CaminhoBackupAutomatico=\\\\servidor\\copias\\\r\n"
                                                      "DisplaySecundario=1\r\n"
                                                      "MonitorSecundario=0\r\n"
                                                      "CorGrade=0\r\n");
        const Configuracao c = Configuracao::Ler(pasta(dir));
        // Without CaminhoBanco the database is looked for in the program folder.
        QCOMPARE(c.CaminhoBanco, pasta(dir) + u"trevolk.dat"_s);
        QCOMPARE(c.CaminhoBackup, u"c:\\Backup\\trevolk.bkp"_s);
        QCOMPARE(c.BackupAutomatico, true);
        QCOMPARE(c.CaminhoBackupAutomatico, u"\\\\servidor\\copias\\"_s);
        QCOMPARE(c.DisplaySecundario, true);
        QCOMPARE(c.MonitorSecundario, 0);
        QCOMPARE(c.CorGrade, false);
    }

    void unreadableValuesTakeDefaults()
    {
        QTemporaryDir dir;
        escreve(Configuracao::ArquivoIni(pasta(dir)), "[Config]\r\n"
                                                      "BackupAutomatico=sim\r\n"
                                                      "MonitorSecundario=segundo\r\n"
                                                      "CorGrade=\r\n");
        const Configuracao c = Configuracao::Ler(pasta(dir));
        QCOMPARE(c.BackupAutomatico, false);
        QCOMPARE(c.MonitorSecundario, 1);
        QCOMPARE(c.CorGrade, true);
    }

    void writeThenReadBack()
    {
        QTemporaryDir dir;
        Configuracao c = Configuracao::Ler(pasta(dir));
        c.CaminhoBanco = u"\\\\servidor\\dados\\trevolk.dat"_s;
        c.CaminhoBackup = u"D:\\trevolk.bkp"_s;
        c.BackupAutomatico = true;
        c.CaminhoBackupAutomatico = u"C:\\Cópias\\"_s;
        c.DisplaySecundario = true;
        c.MonitorSecundario = -1;
        c.CorGrade = false; // not the setup window's: never written
        QString erro;
        QVERIFY2(c.Gravar(pasta(dir), &erro), qPrintable(erro));

        QCOMPARE(le(Configuracao::ArquivoIni(pasta(dir))),
                 QByteArray("[Config]\r\n"
                            "CaminhoBanco=\\\\servidor\\dados\\trevolk.dat\r\n"
                            "CaminhoBackup=D:\\trevolk.bkp\r\n"
                            "BackupAutomatico=1\r\n"
                            "CaminhoBackupAutomatico=C:\\C\xC3\xB3pias\\\r\n"
                            "DisplaySecundario=1\r\n"
                            "MonitorSecundario=-1\r\n"));

        const Configuracao lida = Configuracao::Ler(pasta(dir));
        QCOMPARE(lida.CaminhoBanco, c.CaminhoBanco);
        QCOMPARE(lida.CaminhoBackup, c.CaminhoBackup);
        QCOMPARE(lida.BackupAutomatico, true);
        QCOMPARE(lida.CaminhoBackupAutomatico, c.CaminhoBackupAutomatico);
        QCOMPARE(lida.DisplaySecundario, true);
        QCOMPARE(lida.MonitorSecundario, -1);
        QCOMPARE(lida.CorGrade, true);
    }

    void writeLeavesCorGradeAndOtherKeys()
    {
        QTemporaryDir dir;
        const QString ini = Configuracao::ArquivoIni(pasta(dir));
        escreve(ini, "[Config]\r\n"
                     "CorGrade=0\r\n"
                     "BackupAutomatico=1\r\n"
                     "; mantido\r\n"
                     "Outra=x\r\n");
        Configuracao c = Configuracao::Ler(pasta(dir));
        QCOMPARE(c.CorGrade, false);
        c.CorGrade = true;
        c.BackupAutomatico = false;
        QVERIFY(c.Gravar(pasta(dir), nullptr));

        QCOMPARE(le(ini), QByteArray("[Config]\r\n"
                                     "CorGrade=0\r\n"
                                     "BackupAutomatico=0\r\n"
                                     "; mantido\r\n"
                                     "Outra=x\r\n"
                                     "CaminhoBanco=" + pasta(dir).toUtf8() + "trevolk.dat\r\n"
                                     "CaminhoBackup=a:\\trevolk.bkp\r\n"
                                     "CaminhoBackupAutomatico=\r\n"
                                     "DisplaySecundario=0\r\n"
                                     "MonitorSecundario=1\r\n"));
        QCOMPARE(Configuracao::Ler(pasta(dir)).CorGrade, false);
    }

    void writeFailureIsReported()
    {
        QTemporaryDir dir;
        const QString semPasta = dir.filePath(u"nao-existe/"_s);
        QString erro;
        QVERIFY(!Configuracao::Ler(semPasta).Gravar(semPasta, &erro));
        QVERIFY(!erro.isEmpty());
    }

    // Where trevolk.ini and trevolk.dat live: --pasta, TREVOLK_PASTA, the
    // program file's folder, or the user's data folder for an installed program.
    void pastaDoPrograma_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("ambiente");
        QTest::addColumn<QString>("executavel");
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<bool>("dadosUsuario");
        QTest::newRow("--pasta") << QStringList{"--pasta", "/srv/corrida", "-x"} << "/srv/outra" << "/usr/bin"
                                 << "/srv/corrida/" << false;
        QTest::newRow("--pasta=") << QStringList{"--pasta=/srv/corrida"} << "" << "/usr/bin" << "/srv/corrida/"
                                  << false;
        QTest::newRow("TREVOLK_PASTA") << QStringList{} << "/srv/outra" << "/usr/bin" << "/srv/outra/" << false;
        QTest::newRow("pasta do executável") << QStringList{} << "" << "<tmp>" << "<tmp>/" << false;
        QTest::newRow("instalado em /usr/bin") << QStringList{} << "" << "/usr/bin" << "<dados>/trevolk/" << true;
        QTest::newRow("pasta inexistente") << QStringList{} << "" << "<tmp>/nao/existe" << "<dados>/trevolk/"
                                           << true;
    }
    void pastaDoPrograma()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, ambiente);
        QFETCH(QString, executavel);
        QFETCH(QString, esperada);
        QFETCH(bool, dadosUsuario);
        QTemporaryDir exe;
        QTemporaryDir dados;
        const QByteArray antigoXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dados.path().toUtf8());
        if (ambiente.isEmpty())
            qunsetenv("TREVOLK_PASTA");
        else
            qputenv("TREVOLK_PASTA", ambiente.toUtf8());
        auto troca = [&](QString t) {
            return t.replace(u"<tmp>"_s, exe.path()).replace(u"<dados>"_s, dados.path());
        };
        const QStringList resto = EscolhePastaPrograma(argumentos, troca(executavel));
        qunsetenv("TREVOLK_PASTA");
        qputenv("XDG_DATA_HOME", antigoXdg);
        QCOMPARE(PastaPrograma(), troca(esperada));
        QCOMPARE(PastaNosDadosDoUsuario(), dadosUsuario);
        QVERIFY(!resto.contains(u"--pasta"_s));
        if (dadosUsuario)
            QVERIFY(QFileInfo(PastaPrograma()).isDir());
    }
};

QTEST_APPLESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
