// Time, speed and date-time texts of the timing screens and reports.

#include "core/common/Formatos.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A local wall-clock instant as a day count; `ms` may run past midnight.
DataHora instante(QDate dia, qint64 ms)
{
    const qint64 porDia = 86400000;
    qint64 dias = ms / porDia;
    qint64 resto = ms % porDia;
    if (resto < 0) {
        resto += porDia;
        dias -= 1;
    }
    return ParaDataHora(QDateTime(dia.addDays(dias), QTime::fromMSecsSinceStartOfDay(int(resto))));
}

qint64 hms(int h, int n, int s, int z = 0)
{
    return ((h * 60LL + n) * 60 + s) * 1000 + z;
}

const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
const QLocale enUS(QLocale::English, QLocale::UnitedStates);

}  // namespace

class TstFormatos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formataTempo_data();
    void formataTempo();
    void formataTempoNegativo();
    void converteTempo_data();
    void converteTempo();
    void tempoIdaEVolta();
    void arredondaPar_data();
    void arredondaPar();
    void formataMedia_data();
    void formataMedia();
    void localeRegional();
    void paraDataHora_data();
    void paraDataHora();
    void deDataHoraArredondaMilissegundo();
    void diferencasDeMilissegundosInteiros();
    void diferencaAbaixoDeUmMilissegundo_data();
    void diferencaAbaixoDeUmMilissegundo();
    void somaMinutosEFimProgramado_data();
    void somaMinutosEFimProgramado();
    void dataHoraSQL_data();
    void dataHoraSQL();
    void dataHoraSQLIgnoraLocale();
    void substitui_data();
    void substitui();
    void leDataHora_data();
    void leDataHora();
    void formataDataHora_data();
    void formataDataHora();
    void textosDoRelogio_data();
    void textosDoRelogio();
    void textoContador_data();
    void textoContador();
};

void TstFormatos::formataTempo_data()
{
    QTest::addColumn<qint32>("ms");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero") << 0 << "00:00:00.000";
    QTest::newRow("one ms") << 1 << "00:00:00.001";
    QTest::newRow("under a minute") << 59999 << "00:00:59.999";
    QTest::newRow("minute and seconds") << 83456 << "00:01:23.456";
    QTest::newRow("hours") << 3723004 << "01:02:03.004";
    QTest::newRow("23:59:59.999") << 86399999 << "23:59:59.999";
    QTest::newRow("over a day") << 90000000 << "25:00:00.000";
    QTest::newRow("100 hours") << 360000000 << "100:00:00.000";
    QTest::newRow("max qint32") << 2147483647 << "596:31:23.647";
}

void TstFormatos::formataTempo()
{
    QFETCH(qint32, ms);
    QFETCH(QString, texto);
    QCOMPARE(FormataTempo(ms), texto);
}

void TstFormatos::formataTempoNegativo()
{
    // Never passed by the callers; it must only not crash or wrap around.
    QCOMPARE(FormataTempo(-1500), QStringLiteral("-00:00:01.500"));
    QCOMPARE(FormataTempo(std::numeric_limits<qint32>::min()), QStringLiteral("-596:31:23.648"));
}

void TstFormatos::converteTempo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint32>("ms");
    QTest::newRow("minute and a half") << "00:01:30" << 90000;
    QTest::newRow("zero") << "00:00:00" << 0;
    QTest::newRow("with milliseconds") << "01:02:03.456" << 3723456;
    QTest::newRow("max fields") << "99:59:59.999" << 359999999;
    QTest::newRow("blanks are zeros") << "  :01: 5" << 65000;
    QTest::newRow("short millis pad right") << "01:02:03.4" << 3723400;
    QTest::newRow("short text pads right") << "1" << 36000000;
    QTest::newRow("longer text keeps positions") << "01:02:03.4567" << 3723456;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letter zeroes its piece") << "0a:01:30" << 90000;
    QTest::newRow("sign zeroes its piece") << "00:-1:30" << 30000;
    QTest::newRow("letter in millis") << "00:00:01.x00" << 1000;
}

void TstFormatos::converteTempo()
{
    QFETCH(QString, texto);
    QFETCH(qint32, ms);
    QCOMPARE(ConverteTempo(texto), ms);
}

void TstFormatos::tempoIdaEVolta()
{
    // The heat editor shows characters 4-8 (MM:SS) of the minimum lap time and
    // reads it back as "00:" + MM:SS.
    const QString mmss = FormataTempo(90000).mid(3, 5);
    QCOMPARE(mmss, QStringLiteral("01:30"));
    QCOMPARE(ConverteTempo(QStringLiteral("00:") + mmss), 90000);
    // Characters 1-5 (HH:MM) are the duration in the result reports.
    QCOMPARE(FormataTempo(3723004).left(5), QStringLiteral("01:02"));

    for (qint32 ms : {0, 1, 999, 59999, 83456, 3723004, 86399999, 359999999})
        QCOMPARE(ConverteTempo(FormataTempo(ms)), ms);
}

void TstFormatos::arredondaPar_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<qint64>("inteiro");
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("20.5") << 20.5 << qint64(20);
    QTest::newRow("21.5") << 21.5 << qint64(22);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("-3.5") << -3.5 << qint64(-4);
    QTest::newRow("just under half") << 2.4999999 << qint64(2);
    QTest::newRow("just over half") << 2.5000001 << qint64(3);
    QTest::newRow("negative over half") << -2.6 << qint64(-3);
    QTest::newRow("whole") << 7.0 << qint64(7);
    QTest::newRow("large") << 4503599627370495.5 << qint64(4503599627370496);
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    QTest::newRow("too large") << 1e30 << std::numeric_limits<qint64>::max();
}

void TstFormatos::arredondaPar()
{
    QFETCH(double, valor);
    QFETCH(qint64, inteiro);
    QCOMPARE(ArredondaPar(valor), inteiro);
}

void TstFormatos::formataMedia_data()
{
    QTest::addColumn<qint32>("distancia");
    QTest::addColumn<qint32>("tempo");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texto");

    QLocale semGrupo = enUS;
    semGrupo.setNumberOptions(QLocale::OmitGroupSeparator);

    QTest::newRow("no distance pt") << 0 << 60000 << ptBR << "0,00 Km/h";
    QTest::newRow("no distance en keeps comma") << 0 << 60000 << enUS << "0,00 Km/h";
    QTest::newRow("negative distance") << -100 << 60000 << enUS << "0,00 Km/h";
    QTest::newRow("72 pt") << 1200 << 60000 << ptBR << "72,00 Km/h";
    QTest::newRow("72 en") << 1200 << 60000 << enUS << "72.00 Km/h";
    QTest::newRow("no time pt") << 500 << 0 << ptBR << "0,00 Km/h";
    QTest::newRow("no time en uses point") << 500 << 0 << enUS << "0.00 Km/h";
    QTest::newRow("negative time") << 500 << -1000 << enUS << "0.00 Km/h";
    QTest::newRow("458.69") << 12120 << 95123 << ptBR << "458,69 Km/h";
    QTest::newRow("rounds up") << 1000 << 3600000 - 1 << ptBR << "1,00 Km/h";
    QTest::newRow("thousands pt") << 1234567 << 3600000 << ptBR << "1.234,57 Km/h";
    QTest::newRow("thousands en") << 1234567 << 3600000 << enUS << "1,234.57 Km/h";
    QTest::newRow("groups even if locale omits") << 1234567 << 3600000 << semGrupo << "1,234.57 Km/h";
    QTest::newRow("millions") << 2000000000 << 1000 << ptBR << "7.200.000.000,00 Km/h";
}

void TstFormatos::formataMedia()
{
    QFETCH(qint32, distancia);
    QFETCH(qint32, tempo);
    QFETCH(QLocale, locale);
    QFETCH(QString, texto);
    QCOMPARE(FormataMedia(distancia, tempo, locale), texto);
}

void TstFormatos::localeRegional()
{
    // Without regional settings (C/POSIX, as the test environment runs) the
    // Brazilian separators are used; otherwise the system's.
    const QLocale regional = LocaleRegional();
    if (QLocale::system().language() == QLocale::C) {
        QCOMPARE(regional.language(), QLocale::Portuguese);
        QCOMPARE(regional.territory(), QLocale::Brazil);
        QCOMPARE(FormataMedia(1234567, 3600000), QStringLiteral("1.234,57 Km/h"));
    } else {
        QCOMPARE(regional.name(), QLocale::system().name());
    }
    QCOMPARE(FormataMedia(12120, 95123), FormataMedia(12120, 95123, regional));
    QCOMPARE(FormataMedia(0, 95123), QStringLiteral("0,00 Km/h"));
}

void TstFormatos::paraDataHora_data()
{
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<double>("dias");
    QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("noon of day one") << QDateTime(QDate(1899, 12, 31), QTime(12, 0)) << 1.5;
    QTest::newRow("2010-03-05") << QDateTime(QDate(2010, 3, 5), QTime(0, 0)) << 40242.0;
    QTest::newRow("2010-03-05 18:00") << QDateTime(QDate(2010, 3, 5), QTime(18, 0)) << 40242.75;
    QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
}

void TstFormatos::paraDataHora()
{
    QFETCH(QDateTime, dt);
    QFETCH(double, dias);
    QCOMPARE(ParaDataHora(dt), dias);
    QCOMPARE(DeDataHora(dias), dt);
    if (dt.time() == QTime(0, 0))
        QCOMPARE(ParaDataHora(dt.date()), dias);
}

void TstFormatos::deDataHoraArredondaMilissegundo()
{
    const QDateTime dt(QDate(2010, 3, 5), QTime(14, 30, 15, 250));
    const DataHora t = ParaDataHora(dt);
    const double umMs = 1.0 / 86400000.0;
    QCOMPARE(DeDataHora(t + 0.4 * umMs), dt);
    QCOMPARE(DeDataHora(t - 0.4 * umMs), dt);
    QCOMPARE(DeDataHora(t + 0.6 * umMs), dt.addMSecs(1));
    // 23:59:59.9996 rounds into the next day.
    QCOMPARE(DeDataHora(ParaDataHora(QDate(2010, 3, 6)) - 0.4 * umMs),
             QDateTime(QDate(2010, 3, 6), QTime(0, 0)));
    QVERIFY(!DeDataHora(std::numeric_limits<double>::quiet_NaN()).isValid());
    // The workstation clock, read as a day count, is a present-day instant.
    QVERIFY(Agora() > 40000 && Agora() < 80000);
}

void TstFormatos::diferencasDeMilissegundosInteiros()
{
    // Instants a whole number of milliseconds apart must give exactly that
    // number, although the day count cannot hold every millisecond exactly.
    QRandomGenerator gerador(20100305);
    const qint64 inicio = QDate(2010, 1, 1).toJulianDay();
    const qint64 fim = QDate(2030, 12, 31).toJulianDay();
    const int umaHora = 3600000;
    int verificados = 0;
    for (int i = 0; i < 20000; ++i) {
        const QDate d1 = QDate::fromJulianDay(gerador.bounded(inicio, fim + 1));
        const QDate d2 = d1.addDays(gerador.bounded(0, 3));
        // Times from 01:00 keep clear of the midnight daylight-saving gap
        // Brazil had until 2019.
        const int ms1 = gerador.bounded(umaHora, 86400000);
        const int ms2 = gerador.bounded(umaHora, 86400000);
        const QDateTime a(d1, QTime::fromMSecsSinceStartOfDay(ms1));
        const QDateTime b(d2, QTime::fromMSecsSinceStartOfDay(ms2));
        if (!a.isValid() || !b.isValid() || a.time().msecsSinceStartOfDay() != ms1
            || b.time().msecsSinceStartOfDay() != ms2)
            continue;  // skipped by a daylight-saving change in this time zone
        const qint64 delta = d1.daysTo(d2) * 86400000LL + ms2 - ms1;
        const qint64 esperado = std::abs(delta);
        const DataHora ta = ParaDataHora(a);
        const DataHora tb = ParaDataHora(b);
        // A scheduled end as the timing windows compute it, seen from `b`.
        const qint64 minutos = gerador.bounded(0, 4000);
        const DataHora fim = SomaMinutos(ta, minutos);
        const qint64 restante = std::abs(minutos * 60000 - delta);
        if (MilissegundosEntre(ta, tb) != esperado || MilissegundosEntre(tb, ta) != esperado
            || SegundosEntre(ta, tb) != esperado / 1000
            || MilissegundosEntre(ta, fim) != minutos * 60000
            || MilissegundosEntre(tb, fim) != restante || SegundosEntre(tb, fim) != restante / 1000
            // Wall-clock fields: in a repeated daylight-saving hour the instant is ambiguous.
            || DeDataHora(ta).date() != d1 || DeDataHora(ta).time() != a.time()) {
            QFAIL(qPrintable(QStringLiteral("%1 -> %2 (+%3 min): %4 ms expected, got %5 / %6 ms, %7 s; "
                                        "%8 ms to the end expected, got %9 ms")
                                 .arg(a.toString(Qt::ISODateWithMs), b.toString(Qt::ISODateWithMs))
                                 .arg(minutos)
                                 .arg(esperado)
                                 .arg(MilissegundosEntre(ta, tb))
                                 .arg(MilissegundosEntre(tb, ta))
                                 .arg(SegundosEntre(ta, tb))
                                 .arg(restante)
                                 .arg(MilissegundosEntre(tb, fim))));
        }
        ++verificados;
    }
    QVERIFY(verificados > 19000);
}

void TstFormatos::diferencaAbaixoDeUmMilissegundo_data()
{
    QTest::addColumn<double>("msAMais");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("0.9 ms") << 0.9 << qint64(0);
    QTest::newRow("0.99 ms") << 0.99 << qint64(0);
    QTest::newRow("1 ms") << 1.0 << qint64(1);
    QTest::newRow("1234.9 ms") << 1234.9 << qint64(1234);
    QTest::newRow("999.9 ms") << 999.9 << qint64(999);
}

void TstFormatos::diferencaAbaixoDeUmMilissegundo()
{
    QFETCH(double, msAMais);
    QFETCH(qint64, ms);
    for (const QDate& d : {QDate(2010, 3, 5), QDate(2024, 11, 30), QDate(2030, 12, 31)}) {
        const DataHora a = ParaDataHora(QDateTime(d, QTime(14, 30, 15, 250)));
        const DataHora b = a + msAMais / 86400000.0;
        QCOMPARE(MilissegundosEntre(a, b), ms);
        QCOMPARE(MilissegundosEntre(b, a), ms);
        QCOMPARE(SegundosEntre(a, b), ms / 1000);
    }
}

void TstFormatos::somaMinutosEFimProgramado_data()
{
    QTest::addColumn<double>("duracao");
    QTest::addColumn<qint64>("minutos");
    QTest::newRow("20") << 20.0 << qint64(20);
    QTest::newRow("20.5 rounds to even") << 20.5 << qint64(20);
    QTest::newRow("21.5 rounds to even") << 21.5 << qint64(22);
    QTest::newRow("20.6") << 20.6 << qint64(21);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("past midnight") << 600.0 << qint64(600);
}

void TstFormatos::somaMinutosEFimProgramado()
{
    QFETCH(double, duracao);
    QFETCH(qint64, minutos);
    const QDateTime inicio(QDate(2010, 3, 5), QTime(14, 30, 15, 250));
    const DataHora t = ParaDataHora(inicio);
    const DataHora fim = FimProgramado(t, duracao);
    QCOMPARE(fim, SomaMinutos(t, minutos));
    QCOMPARE(MilissegundosEntre(t, fim), minutos * 60000);
    QCOMPARE(DeDataHora(fim), QDateTime(inicio.date(), inicio.time()).addSecs(minutos * 60));
    QCOMPARE(MilissegundosEntre(t, SomaMinutos(fim, -minutos)), qint64(0));
}

void TstFormatos::dataHoraSQL_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<QString>("texto");
    QTest::newRow("example") << ParaDataHora(QDateTime(QDate(2010, 3, 5), QTime(14, 30, 15, 250)))
                             << "40242.6043431713";
    QTest::newRow("whole day") << ParaDataHora(QDate(2010, 3, 5)) << "40242";
    QTest::newRow("half day") << 40242.5 << "40242.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("time alone") << 0.75 << "0.75";
    QTest::newRow("one second alone") << 1.0 / 86400.0 << "0.0000115740740740741";
    QTest::newRow("before day zero") << -1.25 << "-1.25";
}

void TstFormatos::dataHoraSQL()
{
    QFETCH(double, t);
    QFETCH(QString, texto);
    const QString sql = DataHoraSQL(t);
    QCOMPARE(sql, texto);
    QVERIFY(!sql.contains(u'e', Qt::CaseInsensitive));
    QVERIFY(!sql.contains(u','));
}

void TstFormatos::dataHoraSQLIgnoraLocale()
{
    const DataHora t = ParaDataHora(QDateTime(QDate(2010, 3, 5), QTime(14, 30, 15, 250)));
    const QLocale anterior;
    QLocale::setDefault(ptBR);
    const QString comVirgula = DataHoraSQL(t);
    QLocale::setDefault(enUS);
    const QString comPonto = DataHoraSQL(t);
    QLocale::setDefault(anterior);
    QCOMPARE(comVirgula, QStringLiteral("40242.6043431713"));
    QCOMPARE(comPonto, comVirgula);
}

void TstFormatos::substitui_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("por");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("every occurrence") << "a:b:c" << ":" << "" << "abc";
    QTest::newRow("case sensitive") << "aXx" << "x" << "y" << "aXy";
    QTest::newRow("at both ends") << "xax" << "x" << "[]" << "[]a[]";
    QTest::newRow("replacement holds the pattern")
        << "Nome: [NOME] ([NOME])" << "[NOME]" << "a [NOME] b" << "Nome: a [NOME] b (a [NOME] b)";
    QTest::newRow("no re-search of joined text") << "aab" << "ab" << "a" << "aa";
    QTest::newRow("overlapping left to right") << "aaa" << "aa" << "b" << "ba";
    QTest::newRow("longer replacement") << "1.2.3" << "." << "..." << "1...2...3";
    QTest::newRow("empty pattern") << "abc" << "" << "x" << "abc";
    QTest::newRow("not found") << "abc" << "d" << "x" << "abc";
    QTest::newRow("empty text") << "" << "a" << "x" << "";
    QTest::newRow("accents") << "ação ação" << "ção" << "to" << "ato ato";
}

void TstFormatos::substitui()
{
    QFETCH(QString, texto);
    QFETCH(QString, de);
    QFETCH(QString, por);
    QFETCH(QString, resultado);
    QCOMPARE(Substitui(texto, de, por), resultado);
}

void TstFormatos::leDataHora_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QDateTime>("esperado");

    const QDate d(2010, 3, 5);
    const QDate base(1899, 12, 30);
    QTest::newRow("date") << "05/03/2010" << true << QDateTime(d, QTime(0, 0));
    QTest::newRow("date with blanks") << "  05/03/2010 " << true << QDateTime(d, QTime(0, 0));
    QTest::newRow("one-digit day and month") << "5/3/2010" << true << QDateTime(d, QTime(0, 0));
    QTest::newRow("two-digit year 2000s") << "05/03/10" << true << QDateTime(d, QTime(0, 0));
    QTest::newRow("two-digit year 49") << "01/01/49" << true << QDateTime(QDate(2049, 1, 1), QTime(0, 0));
    QTest::newRow("two-digit year 1900s") << "01/01/50" << true << QDateTime(QDate(1950, 1, 1), QTime(0, 0));
    QTest::newRow("leap day") << "29/02/2012" << true << QDateTime(QDate(2012, 2, 29), QTime(0, 0));
    QTest::newRow("date hh:nn") << "05/03/2010 14:30" << true << QDateTime(d, QTime(14, 30));
    QTest::newRow("date hh:nn:ss") << "05/03/2010 14:30:15" << true << QDateTime(d, QTime(14, 30, 15));
    QTest::newRow("date hh:nn:ss.zzz") << "05/03/2010 14:30:15.250" << true << QDateTime(d, QTime(14, 30, 15, 250));
    QTest::newRow("one-digit hour") << "05/03/2010 9:05" << true << QDateTime(d, QTime(9, 5));
    QTest::newRow("several blanks") << "05/03/2010   23:59:59" << true << QDateTime(d, QTime(23, 59, 59));
    QTest::newRow("blank masked time") << "05/03/2010   :  :  " << true << QDateTime(d, QTime(0, 0));
    QTest::newRow("blank masked hh:nn") << "05/03/2010   :  " << true << QDateTime(d, QTime(0, 0));
    QTest::newRow("time alone") << "14:30" << true << QDateTime(base, QTime(14, 30));
    QTest::newRow("time alone with seconds") << "14:30:15" << true << QDateTime(base, QTime(14, 30, 15));
    QTest::newRow("midnight alone") << "00:00" << true << QDateTime(base, QTime(0, 0));

    const QDateTime nada;
    QTest::newRow("empty") << "" << false << nada;
    QTest::newRow("blanks") << "    " << false << nada;
    QTest::newRow("empty date mask") << "  /  /    " << false << nada;
    QTest::newRow("empty date-time mask") << "  /  /       :  :  " << false << nada;
    QTest::newRow("partial mask") << "12/  /    " << false << nada;
    QTest::newRow("day and month only") << "12/03" << false << nada;
    QTest::newRow("31 February") << "31/02/2010" << false << nada;
    QTest::newRow("29 February not leap") << "29/02/2010" << false << nada;
    QTest::newRow("month 13") << "01/13/2010" << false << nada;
    QTest::newRow("99/99/9999") << "99/99/9999" << false << nada;
    QTest::newRow("three-digit year") << "05/03/201" << false << nada;
    QTest::newRow("letters") << "abc" << false << nada;
    QTest::newRow("letters in date") << "05/mar/2010" << false << nada;
    QTest::newRow("hour 24") << "05/03/2010 24:00" << false << nada;
    QTest::newRow("minute 60") << "14:60" << false << nada;
    QTest::newRow("second 60") << "14:30:60" << false << nada;
    QTest::newRow("partial time") << "05/03/2010 14:  :  " << false << nada;
    QTest::newRow("hour alone") << "14" << false << nada;
    QTest::newRow("trailing garbage") << "05/03/2010 x" << false << nada;
    QTest::newRow("dashes") << "05-03-2010" << false << nada;
    QTest::newRow("iso") << "2010-03-05" << false << nada;
}

void TstFormatos::leDataHora()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QDateTime, esperado);
    QCOMPARE(EhDataHora(texto), valido);
    DataHora t = -999;
    QCOMPARE(LeDataHora(texto, &t), valido);
    if (valido) {
        QCOMPARE(t, ParaDataHora(esperado));
        QCOMPARE(DeDataHora(t), esperado);
    } else {
        QCOMPARE(t, -999.0);
    }
}

void TstFormatos::formataDataHora_data()
{
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<QString>("texto");
    const QDateTime dt(QDate(2010, 3, 5), QTime(9, 7, 4, 25));
    QTest::newRow("date") << "dd/mm/yyyy" << dt << "05/03/2010";
    QTest::newRow("time") << "hh:nn" << dt << "09:07";
    QTest::newRow("upper-case time") << "HH:NN" << dt << "09:07";
    QTest::newRow("passing edit") << "dd/mm/yyyy hh:nn:ss" << dt << "05/03/2010 09:07:04";
    QTest::newRow("milliseconds") << "hh:nn:ss.zzz" << dt << "09:07:04.025";
    QTest::newRow("short tokens") << "d/m/yy h:n:s" << dt << "5/3/10 9:7:4";
    QTest::newRow("backup file name") << "dd_mm_yyyy" << dt << "05_03_2010";
    QTest::newRow("other characters kept") << "yyyy-mm-dd (hh)" << dt << "2010-03-05 (09)";
    QTest::newRow("late") << "dd/mm/yyyy hh:nn:ss" << QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59, 999))
                          << "31/12/2030 23:59:59";
    QTest::newRow("day zero") << "dd/mm/yyyy hh:nn" << QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                              << "30/12/1899 00:00";
}

void TstFormatos::formataDataHora()
{
    QFETCH(QString, padrao);
    QFETCH(QDateTime, dt);
    QFETCH(QString, texto);
    QCOMPARE(FormataDataHora(padrao, ParaDataHora(dt)), texto);
}

void TstFormatos::textosDoRelogio_data()
{
    // Instants are taken from a heat started at 14:00:00 with the given
    // duration, `agora` milliseconds after the start.
    QTest::addColumn<qint64>("agora");
    QTest::addColumn<double>("duracao");
    QTest::addColumn<QString>("decorrido");
    QTest::addColumn<QString>("restante");
    QTest::addColumn<QString>("decorridoEspectador");
    QTest::addColumn<QString>("restanteEspectador");

    QTest::newRow("start") << qint64(0) << 20.0 << "0:00:00" << "0:20:00" << "00:00" << "20:00";
    QTest::newRow("fraction dropped") << qint64(1999) << 20.0 << "0:00:01" << "0:19:58" << "00:01" << "19:58";
    QTest::newRow("3725 s left") << hms(0, 27, 55) << 90.0 << "0:27:55" << "1:02:05" << "27:55" << "02:05";
    QTest::newRow("59 s left") << hms(0, 19, 1) << 20.0 << "0:19:01" << "0:00:59" << "19:01" << "00:59";
    QTest::newRow("half second left") << hms(0, 19, 59, 500) << 20.0 << "0:19:59" << "0:00:00" << "19:59" << "00:00";
    QTest::newRow("at the end") << hms(0, 20, 0) << 20.0 << "0:20:00" << "0:00:00" << "20:00" << "00:00";
    QTest::newRow("after the end") << hms(0, 25, 0) << 20.0 << "0:25:00" << "0:00:00" << "25:00" << "00:00";
    QTest::newRow("10 h 5 min left") << qint64(0) << 605.0 << "0:00:00" << "0:05:00" << "00:00" << "05:00";
    QTest::newRow("over an hour") << hms(1, 2, 3) << 180.0 << "1:02:03" << "1:57:57" << "02:03" << "57:57";
    QTest::newRow("wraps after a day") << hms(25, 1, 1) << 20.0 << "1:01:01" << "0:00:00" << "01:01" << "00:00";
    QTest::newRow("20.5 min rounds to 20") << qint64(0) << 20.5 << "0:00:00" << "0:20:00" << "00:00" << "20:00";
    QTest::newRow("21.5 min rounds to 22") << qint64(0) << 21.5 << "0:00:00" << "0:22:00" << "00:00" << "22:00";
    QTest::newRow("clock behind the start") << qint64(-5000) << 20.0 << "0:00:00" << "0:20:05" << "00:00" << "20:05";
}

void TstFormatos::textosDoRelogio()
{
    QFETCH(qint64, agora);
    QFETCH(double, duracao);
    QFETCH(QString, decorrido);
    QFETCH(QString, restante);
    QFETCH(QString, decorridoEspectador);
    QFETCH(QString, restanteEspectador);

    const QDate dia(2010, 3, 5);
    const qint64 largada = hms(14, 0, 0);
    const DataHora inicio = instante(dia, largada);
    const DataHora agoraDH = instante(dia, largada + agora);
    const DataHora fim = FimProgramado(inicio, duracao);
    QCOMPARE(TextoDecorrido(agoraDH, inicio), decorrido);
    QCOMPARE(TextoRestante(agoraDH, fim), restante);
    QCOMPARE(TextoDecorridoEspectador(agoraDH, inicio), decorridoEspectador);
    QCOMPARE(TextoRestanteEspectador(agoraDH, fim), restanteEspectador);
}

void TstFormatos::textoContador_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero") << qint64(0) << "00";
    QTest::newRow("one digit") << qint64(7) << "07";
    QTest::newRow("two digits") << qint64(42) << "42";
    QTest::newRow("three digits") << qint64(123) << "123";
    QTest::newRow("negative") << qint64(-1) << "00";
    QTest::newRow("very negative") << qint64(-100) << "00";
}

void TstFormatos::textoContador()
{
    QFETCH(qint64, n);
    QFETCH(QString, texto);
    QCOMPARE(TextoContador(n), texto);
}

QTEST_APPLESS_MAIN(TstFormatos)
#include "tst_formatos.moc"
