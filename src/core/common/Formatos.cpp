#include "core/common/Formatos.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMsPorDia = 86400000;
constexpr qint64 kMsPorHora = 3600000;
constexpr qint64 kMsPorMinuto = 60000;

// Julian day of 30/12/1899, day zero of the day count.
qint64 diaJulianoBase()
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    return base;
}

// Day count of a date plus a time of day given in milliseconds. Days before
// 30/12/1899 are negative and the time of day is subtracted from them, so the
// fraction always reads as the time of day whatever the sign.
DataHora compoe(qint64 dias, qint64 msDoDia)
{
    // One division of an exact integer keeps the value correctly rounded.
    const qint64 total = dias >= 0 ? dias * kMsPorDia + msDoDia : dias * kMsPorDia - msDoDia;
    return static_cast<double>(total) / static_cast<double>(kMsPorDia);
}

// Splits a day count into whole days and the time of day, rounded to the
// nearest millisecond. Returns false for values that are no date at all.
bool decompoe(DataHora t, qint64* dias, qint64* msDoDia)
{
    // Roughly years 100 to 9999, the range the day count is used for.
    if (!std::isfinite(t) || t < -693593.0 || t > 2958466.0)
        return false;
    if (t >= 0) {
        const qint64 total = std::llround(t * static_cast<double>(kMsPorDia));
        *dias = total / kMsPorDia;
        *msDoDia = total % kMsPorDia;
        return true;
    }
    qint64 d = static_cast<qint64>(std::trunc(t));
    qint64 ms = std::llround(std::abs(t - static_cast<double>(d)) * static_cast<double>(kMsPorDia));
    if (ms >= kMsPorDia) {
        // 24:00 of a day before the base is 00:00 of the following day.
        ms -= kMsPorDia;
        d += 1;
    }
    *dias = d;
    *msDoDia = ms;
    return true;
}

QString doisDigitos(qint64 v)
{
    return QString::number(v).rightJustified(2, u'0');
}

// Milliseconds of a non-negative day-count difference, rounded to the nearest
// millisecond (the precision the instants are taken with).
qint64 msDaDiferenca(double dias)
{
    if (!std::isfinite(dias) || dias <= 0)
        return 0;
    return std::llround(dias * static_cast<double>(kMsPorDia));
}

// Reads a run of digits as a number; false for an empty run or any other character.
bool leDigitos(QStringView texto, int* valor)
{
    if (texto.isEmpty())
        return false;
    int v = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *valor = v;
    return true;
}

}  // namespace

// --- day-count date-times -------------------------------------------------

DataHora ParaDataHora(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    const QDateTime local = dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    return compoe(local.date().toJulianDay() - diaJulianoBase(), local.time().msecsSinceStartOfDay());
}

DataHora ParaDataHora(const QDate& d)
{
    if (!d.isValid())
        return 0;
    return compoe(d.toJulianDay() - diaJulianoBase(), 0);
}

QDateTime DeDataHora(DataHora t)
{
    qint64 dias = 0;
    qint64 ms = 0;
    if (!decompoe(t, &dias, &ms))
        return {};
    return QDateTime(QDate::fromJulianDay(diaJulianoBase() + dias),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

DataHora Agora()
{
    return ParaDataHora(QDateTime::currentDateTime());
}

qint64 ArredondaPar(double v)
{
    if (std::isnan(v))
        return 0;
    // Values beyond the 64-bit range are clamped instead of overflowing.
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    double inteiro = std::floor(v);
    const double resto = v - inteiro;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(inteiro, 2.0) != 0.0))
        inteiro += 1.0;
    return static_cast<qint64>(inteiro);
}

// --- time and speed texts --------------------------------------------------

QString FormataTempo(qint32 ms)
{
    // Lap times, totals and gaps are never negative; should one arrive anyway it
    // is written as the time of its absolute value with a leading minus sign.
    qint64 resto = ms;
    QString sinal;
    if (resto < 0) {
        sinal = QStringLiteral("-");
        resto = -resto;
    }
    const qint64 h = resto / kMsPorHora;
    resto -= h * kMsPorHora;
    const qint64 m = resto / kMsPorMinuto;
    resto -= m * kMsPorMinuto;
    const qint64 s = resto / 1000;
    const qint64 z = resto - s * 1000;
    return sinal + doisDigitos(h) + u':' + doisDigitos(m) + u':' + doisDigitos(s) + u'.'
        + QString::number(z).rightJustified(3, u'0');
}

qint32 ConverteTempo(const QString& texto)
{
    QString t = Substitui(Substitui(texto, QStringLiteral(":"), QString()), QStringLiteral("."), QString());
    t.replace(u' ', u'0');
    if (t.size() < 10)
        t = t.leftJustified(10, u'0');
    // Each fixed piece converts on its own; a piece that is not all digits counts as 0.
    auto parte = [&t](int inicio, int tamanho) -> qint32 {
        int v = 0;
        return leDigitos(QStringView(t).mid(inicio, tamanho), &v) ? v : 0;
    };
    return parte(0, 2) * 3600000 + parte(2, 2) * 60000 + parte(4, 2) * 1000 + parte(6, 3);
}

QLocale LocaleRegional()
{
    const QLocale sistema = QLocale::system();
    if (sistema.language() == QLocale::C)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return sistema;
}

QString FormataMedia(qint32 distancia, qint32 tempo)
{
    return FormataMedia(distancia, tempo, LocaleRegional());
}

QString FormataMedia(qint32 distancia, qint32 tempo, const QLocale& locale)
{
    if (distancia <= 0)
        return QStringLiteral("0,00 Km/h");
    const double horas = tempo / 3600000.0;
    double velocidade = 0;
    if (horas > 0)
        velocidade = (1.0 / horas) * (distancia / 1000.0);
    // The thousands are always grouped, whatever options the locale carries.
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(velocidade, 'f', 2) + QStringLiteral(" Km/h");
}

// Instants are taken with millisecond resolution, but a day count near the
// present (about 40 000 to 65 000 days) holds them only to about 0.0003 ms, and
// the scheduled end (SomaMinutos) adds a few more roundings, so two instants a
// whole number of milliseconds apart can differ by up to about 0.0016 ms less
// than that number. Five microseconds are added before truncating: well above
// that error, far below the resolution, so a true 0.9 ms still gives 0.
static constexpr double kToleranciaMs = 5e-3;

// Truncates a non-negative amount toward zero, saturating instead of overflowing.
static qint64 truncaPositivo(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(std::trunc(v));
}

qint64 MilissegundosEntre(DataHora a, DataHora b)
{
    return truncaPositivo(std::abs(b - a) * static_cast<double>(kMsPorDia) + kToleranciaMs);
}

qint64 SegundosEntre(DataHora a, DataHora b)
{
    return truncaPositivo(std::abs(b - a) * 86400.0 + kToleranciaMs / 1000.0);
}

DataHora SomaMinutos(DataHora t, qint64 minutos)
{
    return (t * 1440.0 + static_cast<double>(minutos)) / 1440.0;
}

QString DataHoraSQL(DataHora t)
{
    // QString::number never uses the regional separator; the replace keeps the
    // text safe for SQL should that ever change.
    QString s = QString::number(t, 'g', 15);
    if (s.contains(u'e') && std::isfinite(t) && t != 0) {
        // Tiny time-of-day values would come out in exponent form, which SQL
        // does not read as a date; write them as fixed decimals instead.
        const int expoente = static_cast<int>(std::floor(std::log10(std::abs(t))));
        const int decimais = qBound(0, 14 - expoente, 340);
        s = QString::number(t, 'f', decimais);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    s.replace(u',', u'.');
    return s;
}

QString Substitui(const QString& texto, const QString& de, const QString& por)
{
    if (de.isEmpty())
        return texto;
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype pos = texto.indexOf(de, inicio, Qt::CaseSensitive);
        if (pos < 0)
            break;
        resultado += QStringView(texto).mid(inicio, pos - inicio);
        resultado += por;
        inicio = pos + de.size();
    }
    resultado += QStringView(texto).mid(inicio);
    return resultado;
}

// Accepted texts, after trimming:
//   d/m/y              date alone ("10/03/2010", "1/3/10")
//   d/m/y h:n[:s]      date and time
//   h:n[:s]            time alone, read as a day count below 1
// Day, month, hour, minute and second take one or two digits; the seconds may
// carry ".zzz" milliseconds. A two-digit year 00-49 is 2000-2049 and 50-99 is
// 1950-1999. The masked edit of a date and time with the time left blank
// ("10/03/2010   :  :  ") is read as the date alone; a time part that is only
// partly filled is rejected.
bool LeDataHora(const QString& texto, DataHora* resultado)
{
    static const QRegularExpression data(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(.*))?$"));
    static const QRegularExpression hora(QStringLiteral(
        "^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?$"));
    static const QRegularExpression horaEmBranco(QStringLiteral("^[\\s:]*$"));

    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;

    qint64 dias = 0;
    bool temData = false;
    QString parteHora = t;

    const QRegularExpressionMatch md = data.match(t);
    if (md.hasMatch()) {
        int dia = 0;
        int mes = 0;
        int ano = 0;
        leDigitos(md.capturedView(1), &dia);
        leDigitos(md.capturedView(2), &mes);
        leDigitos(md.capturedView(3), &ano);
        if (md.capturedLength(3) == 2)
            ano += ano < 50 ? 2000 : 1900;
        const QDate d(ano, mes, dia);
        if (!d.isValid())
            return false;
        dias = d.toJulianDay() - diaJulianoBase();
        temData = true;
        parteHora = md.captured(4);
        if (horaEmBranco.match(parteHora).hasMatch())
            parteHora.clear();
    } else if (t.contains(u'/')) {
        return false;
    }

    qint64 ms = 0;
    if (!parteHora.isEmpty()) {
        const QRegularExpressionMatch mh = hora.match(parteHora);
        if (!mh.hasMatch())
            return false;
        int h = 0;
        int n = 0;
        int s = 0;
        int z = 0;
        leDigitos(mh.capturedView(1), &h);
        leDigitos(mh.capturedView(2), &n);
        if (mh.capturedLength(3) > 0)
            leDigitos(mh.capturedView(3), &s);
        if (mh.capturedLength(4) > 0) {
            leDigitos(mh.capturedView(4), &z);
            for (qsizetype i = mh.capturedLength(4); i < 3; ++i)
                z *= 10;
        }
        if (h > 23 || n > 59 || s > 59)
            return false;
        ms = ((h * 60LL + n) * 60 + s) * 1000 + z;
    } else if (!temData) {
        return false;
    }

    if (resultado)
        *resultado = compoe(dias, ms);
    return true;
}

bool LeDataEHora(const QString& texto, DataHora* resultado)
{
    static const QRegularExpression comHora(QStringLiteral("^\\S+\\s+\\d"));
    return comHora.match(texto.trimmed()).hasMatch() && LeDataHora(texto, resultado);
}

bool EhDataHora(const QString& texto)
{
    return LeDataHora(texto, nullptr);
}

QString FormataDataHora(const QString& padrao, DataHora t)
{
    qint64 dias = 0;
    qint64 ms = 0;
    if (!decompoe(t, &dias, &ms))
        return {};
    const QDate d = QDate::fromJulianDay(diaJulianoBase() + dias);
    const qint64 h = ms / kMsPorHora;
    const qint64 n = ms / kMsPorMinuto % 60;
    const qint64 s = ms / 1000 % 60;
    const qint64 z = ms % 1000;

    // Tokens are read case-insensitively, longest first, as in "HH:NN".
    QString r;
    const qsizetype tam = padrao.size();
    qsizetype i = 0;
    auto comeca = [&](QLatin1String token) {
        return QStringView(padrao).mid(i).startsWith(token, Qt::CaseInsensitive);
    };
    while (i < tam) {
        if (comeca(QLatin1String("yyyy"))) {
            r += QString::number(d.year()).rightJustified(4, u'0');
            i += 4;
        } else if (comeca(QLatin1String("yy"))) {
            r += doisDigitos(d.year() % 100);
            i += 2;
        } else if (comeca(QLatin1String("zzz"))) {
            r += QString::number(z).rightJustified(3, u'0');
            i += 3;
        } else if (comeca(QLatin1String("dd"))) {
            r += doisDigitos(d.day());
            i += 2;
        } else if (comeca(QLatin1String("mm"))) {
            r += doisDigitos(d.month());
            i += 2;
        } else if (comeca(QLatin1String("hh"))) {
            r += doisDigitos(h);
            i += 2;
        } else if (comeca(QLatin1String("nn"))) {
            r += doisDigitos(n);
            i += 2;
        } else if (comeca(QLatin1String("ss"))) {
            r += doisDigitos(s);
            i += 2;
        } else {
            const QChar c = padrao.at(i).toLower();
            if (c == u'd')
                r += QString::number(d.day());
            else if (c == u'm')
                r += QString::number(d.month());
            else if (c == u'h')
                r += QString::number(h);
            else if (c == u'n')
                r += QString::number(n);
            else if (c == u's')
                r += QString::number(s);
            else if (c == u'z')
                r += QString::number(z);
            else
                r += padrao.at(i);
            ++i;
        }
    }
    return r;
}

// --- clock and counter texts of the timing windows -------------------------

QString TextoDecorrido(DataHora agora, DataHora inicio)
{
    // A start a little ahead of this workstation's clock shows no time yet.
    const qint64 segundos = msDaDiferenca(agora - inicio) / 1000 % 86400;
    return QString::number(segundos / 3600) + u':' + doisDigitos(segundos / 60 % 60) + u':'
        + doisDigitos(segundos % 60);
}

QString TextoRestante(DataHora agora, DataHora fimProgramado)
{
    if (agora >= fimProgramado)
        return QStringLiteral("0:00:00");
    const qint64 total = SegundosEntre(agora, fimProgramado);
    qint64 m = total / 60;
    qint64 h = 0;
    if (m >= 60) {
        h = m / 60;
        m = m % 60;
    }
    const qint64 s = total % 60;
    // The panel has room for one hour digit only.
    return QString::number(h % 10) + u':' + doisDigitos(m) + u':' + doisDigitos(s);
}

QString TextoDecorridoEspectador(DataHora agora, DataHora inicio)
{
    const qint64 segundos = msDaDiferenca(agora - inicio) / 1000;
    return doisDigitos(segundos / 60 % 60) + u':' + doisDigitos(segundos % 60);
}

QString TextoRestanteEspectador(DataHora agora, DataHora fimProgramado)
{
    if (agora >= fimProgramado)
        return QStringLiteral("00:00");
    const qint64 segundos = msDaDiferenca(fimProgramado - agora) / 1000;
    return doisDigitos(segundos / 60 % 60) + u':' + doisDigitos(segundos % 60);
}

QString TextoContador(qint64 n)
{
    if (n < 0)
        return QStringLiteral("00");
    return doisDigitos(n);
}

DataHora FimProgramado(DataHora inicio, double duracaoMinutos)
{
    return SomaMinutos(inicio, ArredondaPar(duracaoMinutos));
}
