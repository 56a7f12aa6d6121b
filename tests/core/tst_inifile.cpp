#include "core/data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstIniFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_count = 0;

    // A new file name in the temporary folder, written with these bytes unless null.
    QString file(const QByteArray& bytes = QByteArray())
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_count));
        if (!bytes.isNull()) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                qFatal("cannot write the test file");
        }
        return path;
    }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void missingFileGivesDefaults()
    {
        const IniFile ini(m_dir.filePath(QStringLiteral("nao-existe.ini")));
        QCOMPARE(ini.readString(u"Config"_s, u"CaminhoBanco"_s, u"padrao"_s), u"padrao"_s);
        QCOMPARE(ini.readInteger(u"Config"_s, u"MonitorSecundario"_s, 1), 1);
        QCOMPARE(ini.readBool(u"Config"_s, u"CorGrade"_s, true), true);
    }

    void unreadableFileGivesDefaults()
    {
        // A folder stands where the file should be.
        const QString path = m_dir.filePath(QStringLiteral("pasta.ini"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("pasta.ini")));
        IniFile ini(path);
        QCOMPARE(ini.readString(u"Config"_s, u"x"_s, u"d"_s), u"d"_s);
        ini.writeString(u"Config"_s, u"x"_s, u"1"_s);
        QString error;
        QVERIFY(!ini.save(&error));
        QVERIFY(!error.isEmpty());
    }

    void readValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // null: the key is absent

        const QByteArray base = "; comentário\r\n"
                                "Solta=antes de qualquer seção\r\n"
                                "[Config]\r\n"
                                "CaminhoBanco = \\\\server\\share\\trevolk.dat  \r\n"
                                "Aspas=\"c:\\a b\\\"\r\n"
                                "Vazio=\r\n"
                                ";Comentado=1\r\n"
                                "Sinal=a=b\r\n"
                                "sem igual\r\n"
                                "\r\n"
                                "[Outra]\r\n"
                                "CaminhoBanco=outro\r\n"
                                "[config]\r\n"
                                "Repetida=segunda seção com o mesmo nome\r\n";
        QTest::newRow("backslashes literal, blanks trimmed")
            << base << u"Config"_s << u"CaminhoBanco"_s << u"\\\\server\\share\\trevolk.dat"_s;
        QTest::newRow("section and key case-insensitive")
            << base << u"CONFIG"_s << u"caminhobanco"_s << u"\\\\server\\share\\trevolk.dat"_s;
        QTest::newRow("key of another section") << base << u"Outra"_s << u"caminhoBanco"_s << u"outro"_s;
        QTest::newRow("quotes kept") << base << u"Config"_s << u"Aspas"_s << u"\"c:\\a b\\\""_s;
        QTest::newRow("empty value present") << base << u"Config"_s << u"Vazio"_s << u""_s;
        QTest::newRow("value with equals sign") << base << u"Config"_s << u"Sinal"_s << u"a=b"_s;
        QTest::newRow("commented key absent") << base << u"Config"_s << u"Comentado"_s << QString();
        QTest::newRow("key before any section ignored") << base << u"Config"_s << u"Solta"_s << QString();
        QTest::newRow("first of two same-named sections")
            << base << u"Config"_s << u"Repetida"_s << QString();
        QTest::newRow("missing section") << base << u"Nenhuma"_s << u"CaminhoBanco"_s << QString();
        QTest::newRow("LF line ends, no final line end")
            << QByteArray("[Config]\nA=1\nB=dois") << u"Config"_s << u"B"_s << u"dois"_s;
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Config]\r\nCidade=S\xC3\xA3o Paulo\r\n") << u"Config"_s << u"Cidade"_s
            << u"São Paulo"_s;
        QTest::newRow("Latin-1 file")
            << QByteArray("[Config]\r\nCaminhoBackup=c:\\C\xF3pias\\trevolk.bkp\r\n") << u"Config"_s
            << u"CaminhoBackup"_s << u"c:\\Cópias\\trevolk.bkp"_s;
    }

    void readValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const IniFile ini(file(text));
        const QString absent = QStringLiteral("<ausente>");
        QCOMPARE(ini.readString(section, key, absent), expected.isNull() ? absent : expected);
    }

    void numbersAndBooleans_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("integer");   // with default 42
        QTest::addColumn<bool>("ifTrue");   // with default true
        QTest::addColumn<bool>("ifFalse");  // with default false

        QTest::newRow("1") << QByteArray("1") << 1 << true << true;
        QTest::newRow("0") << QByteArray("0") << 0 << false << false;
        QTest::newRow("2") << QByteArray("2") << 2 << true << true;
        QTest::newRow("-1") << QByteArray("-1") << -1 << true << true;
        QTest::newRow("blanks around") << QByteArray("  7 ") << 7 << true << true;
        QTest::newRow("x") << QByteArray("x") << 42 << true << false;
        QTest::newRow("empty") << QByteArray("") << 42 << true << false;
        QTest::newRow("trailing text") << QByteArray("12abc") << 42 << true << false;
        QTest::newRow("decimal fraction") << QByteArray("1.5") << 42 << true << false;
        QTest::newRow("true as a word") << QByteArray("true") << 42 << true << false;
    }

    void numbersAndBooleans()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, integer);
        QFETCH(bool, ifTrue);
        QFETCH(bool, ifFalse);
        const IniFile ini(file("[Config]\r\nValor=" + value + "\r\n"));
        QCOMPARE(ini.readInteger(u"Config"_s, u"Valor"_s, 42), integer);
        QCOMPARE(ini.readBool(u"Config"_s, u"Valor"_s, true), ifTrue);
        QCOMPARE(ini.readBool(u"Config"_s, u"Valor"_s, false), ifFalse);
    }

    void writeNewFile()
    {
        const QString path = file();
        IniFile ini(path);
        ini.writeString(u"Config"_s, u"CaminhoBanco"_s, u"\\\\server\\share\\trevolk.dat"_s);
        ini.writeBool(u"Config"_s, u"BackupAutomatico"_s, true);
        ini.writeBool(u"Config"_s, u"DisplaySecundario"_s, false);
        ini.writeInteger(u"Config"_s, u"MonitorSecundario"_s, -1);
        ini.writeString(u"Config"_s, u"Cidade"_s, u"São José"_s);
        QVERIFY(ini.save());

        QCOMPARE(contents(path), QByteArray("[Config]\r\n"
                                            "CaminhoBanco=\\\\server\\share\\trevolk.dat\r\n"
                                            "BackupAutomatico=1\r\n"
                                            "DisplaySecundario=0\r\n"
                                            "MonitorSecundario=-1\r\n"
                                            "Cidade=S\xC3\xA3o Jos\xC3\xA9\r\n"));

        const IniFile again(path);
        QCOMPARE(again.readString(u"Config"_s, u"CaminhoBanco"_s), u"\\\\server\\share\\trevolk.dat"_s);
        QCOMPARE(again.readBool(u"Config"_s, u"BackupAutomatico"_s, false), true);
        QCOMPARE(again.readInteger(u"Config"_s, u"MonitorSecundario"_s, 1), -1);
        QCOMPARE(again.readString(u"Config"_s, u"Cidade"_s), u"São José"_s);
    }

    void updateKeepsTheRestOfTheFile()
    {
        const QString path = file("; arquivo editado a mao\n"
                                  "[Config]\n"
                                  "caminhobanco=c:\\velho.dat\n"
                                  "; a grade de cores\n"
                                  "CorGrade=0\n"
                                  "Desconhecida=mantida\n"
                                  "\n"
                                  "[Outra]\n"
                                  "Chave=valor\n");
        IniFile ini(path);
        ini.writeString(u"CONFIG"_s, u"CaminhoBanco"_s, u"d:\\novo.dat"_s);
        ini.writeInteger(u"config"_s, u"MonitorSecundario"_s, 2);
        ini.writeString(u"Outra"_s, u"Chave"_s, u"novo valor"_s);
        ini.writeString(u"Nova"_s, u"A"_s, u"b"_s);
        QVERIFY(ini.save());

        QCOMPARE(contents(path), QByteArray("; arquivo editado a mao\r\n"
                                            "[Config]\r\n"
                                            "CaminhoBanco=d:\\novo.dat\r\n"
                                            "; a grade de cores\r\n"
                                            "CorGrade=0\r\n"
                                            "Desconhecida=mantida\r\n"
                                            "MonitorSecundario=2\r\n"
                                            "\r\n"
                                            "[Outra]\r\n"
                                            "Chave=novo valor\r\n"
                                            "\r\n"
                                            "[Nova]\r\n"
                                            "A=b\r\n"));
    }

    void latin1FileIsRewrittenAsUtf8()
    {
        const QString path = file("[Config]\r\nCidade=Bel\xE9m\r\n");
        IniFile ini(path);
        QCOMPARE(ini.readString(u"Config"_s, u"Cidade"_s), u"Belém"_s);
        ini.writeInteger(u"Config"_s, u"MonitorSecundario"_s, 0);
        QVERIFY(ini.save());
        QCOMPARE(contents(path), QByteArray("[Config]\r\nCidade=Bel\xC3\xA9m\r\nMonitorSecundario=0\r\n"));
    }

    void valuesStayOnOneLine()
    {
        const QString path = file();
        IniFile ini(path);
        ini.writeString(u"Config"_s, u"A"_s, u"um\r\n[Injetada]\nB=2"_s);
        QVERIFY(ini.save());
        const IniFile again(path);
        QCOMPARE(again.readString(u"Injetada"_s, u"B"_s, u"ausente"_s), u"ausente"_s);
    }
};

QTEST_APPLESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
