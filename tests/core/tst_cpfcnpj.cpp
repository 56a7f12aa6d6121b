#include "core/common/CpfCnpj.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstCpfCnpj : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validacao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<bool>("cpf");
        QTest::addColumn<QString>("formatado"); // FormataCpfCnpj

        // CNPJ
        QTest::newRow("cnpj digits") << u"11222333000181"_s << true << false << u"11.222.333/0001-81"_s;
        QTest::newRow("cnpj formatted") << u"04.599.742/0001-36"_s << true << false << u"04.599.742/0001-36"_s;
        QTest::newRow("cnpj with blanks and letters")
            << u" 60 701 719 / 0001-81 x"_s << true << false << u"60.701.719/0001-81"_s;
        QTest::newRow("cnpj leading zeros") << u"00000000000191"_s << true << false << u"00.000.000/0001-91"_s;
        QTest::newRow("cnpj extra digits ignored") << u"112223330001819"_s << true << false << u"11.222.333/0001-81"_s;
        QTest::newRow("cnpj first check digit wrong") << u"11222333000191"_s << false << false << u"11222333000191"_s;
        QTest::newRow("cnpj second check digit wrong") << u"11.222.333/0001-80"_s << false << false
                                                       << u"11.222.333/0001-80"_s;
        QTest::newRow("cnpj all zeros") << u"00000000000000"_s << false << false << u"00000000000000"_s;
        QTest::newRow("cnpj 13 digits") << u"1122233300018"_s << false << false << u"1122233300018"_s;

        // CPF
        QTest::newRow("cpf digits") << u"52998224725"_s << false << true << u"529.982.247-25"_s;
        QTest::newRow("cpf formatted") << u"123.456.789-09"_s << false << true << u"123.456.789-09"_s;
        QTest::newRow("cpf check digits 0") << u"98765432100"_s << false << true << u"987.654.321-00"_s;
        QTest::newRow("cpf leading zeros") << u"000.000.001-91"_s << false << true << u"000.000.001-91"_s;
        QTest::newRow("cpf extra digit ignored") << u"123456789091"_s << false << true << u"123.456.789-09"_s;
        QTest::newRow("cpf first check digit wrong") << u"12345678919"_s << false << false << u"12345678919"_s;
        QTest::newRow("cpf second check digit wrong") << u"529.982.247-24"_s << false << false
                                                      << u"529.982.247-24"_s;
        QTest::newRow("cpf all zeros") << u"00000000000"_s << false << false << u"00000000000"_s;
        QTest::newRow("cpf eleven ones") << u"11111111111"_s << false << true << u"111.111.111-11"_s;
        QTest::newRow("cpf 10 digits") << u"5299822472"_s << false << false << u"5299822472"_s;

        // 14 or more digits that fail as a CNPJ are tried as a CPF on the first 11.
        QTest::newRow("cpf inside 14 digits") << u"52998224725123"_s << false << true << u"529.982.247-25"_s;
        QTest::newRow("fourteen ones") << u"11111111111111"_s << false << true << u"111.111.111-11"_s;

        QTest::newRow("empty") << QString() << false << false << QString();
        QTest::newRow("no digits") << u"isento"_s << false << false << u"isento"_s;
        // Only ASCII digits count.
        QTest::newRow("fullwidth digits") << u"５２９９８２２４７２５"_s << false << false
                                          << u"５２９９８２２４７２５"_s;
    }

    void validacao()
    {
        QFETCH(QString, texto);
        QFETCH(bool, cnpj);
        QFETCH(bool, cpf);
        QFETCH(QString, formatado);
        QCOMPARE(CnpjValido(texto), cnpj);
        QCOMPARE(CpfValido(texto), cpf);
        QCOMPARE(FormataCpfCnpj(texto), formatado);
    }

    // The two formatters group the digits whether or not they are a valid number.
    void formatacao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("cpf");

        QTest::newRow("14 digits") << u"12345678901234"_s << u"12.345.678/9012-34"_s << u"123.456.789-01"_s;
        QTest::newRow("punctuated") << u"12.345.678-90 12/34"_s << u"12.345.678/9012-34"_s << u"123.456.789-01"_s;
        QTest::newRow("11 digits") << u"12345678901"_s << u"12345678901"_s << u"123.456.789-01"_s;
        QTest::newRow("too short") << u"123-4"_s << u"123-4"_s << u"123-4"_s;
    }

    void formatacao()
    {
        QFETCH(QString, texto);
        QFETCH(QString, cnpj);
        QFETCH(QString, cpf);
        QCOMPARE(FormataCnpj(texto), cnpj);
        QCOMPARE(FormataCpf(texto), cpf);
    }
};

QTEST_APPLESS_MAIN(TstCpfCnpj)
#include "tst_cpfcnpj.moc"
