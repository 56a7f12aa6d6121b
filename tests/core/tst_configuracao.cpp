#include "core/data/Configuracao.h"

#include <QDir>
#include <QFile>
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
};

QTEST_APPLESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
