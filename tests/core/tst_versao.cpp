#include "core/common/Versao.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TstVersao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linhas()
    {
        const QStringList linhas = LeVersao();
        QCOMPARE(linhas.size(), 3);
        QVERIFY(linhas.at(0).startsWith(u"Empresa..........................: "_s));
        QVERIFY(linhas.at(1).startsWith(u"Descricao........................: "_s));
        QCOMPARE(linhas.at(2), u"Versão : "_s + QStringLiteral(TREVOLK_VERSION));
        QCOMPARE(LinhaVersao(), linhas.at(2));
    }

    // The update check reads the number from the ninth character on.
    void numeroNaLinha()
    {
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s).match(NumeroVersao()).hasMatch());
        QCOMPARE(LinhaVersao().mid(8), u' ' + NumeroVersao());
    }
};

QTEST_APPLESS_MAIN(TstVersao)
#include "tst_versao.moc"
