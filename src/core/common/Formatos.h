#pragma once
// Time, speed and date-time texts shared by the timing windows, the heat editor
// and the reports, plus the two text helpers Substitui and EhDataHora.
//
// A date-time value ("DataHora") is a double: days since 30/12/1899 00:00 with
// the local time of day as the fraction.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

using DataHora = double;

// --- day-count date-times -------------------------------------------------
// Local QDateTime (millisecond precision) to day count and back.
DataHora ParaDataHora(const QDateTime& dt);
DataHora ParaDataHora(const QDate& d);
QDateTime DeDataHora(DataHora t);
// The workstation clock, as a day count with milliseconds.
DataHora Agora();

// Round to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
qint64 ArredondaPar(double v);

// --- time and speed texts --------------------------------------------------
QString FormataTempo(qint32 ms);                   // "HH:MM:SS.ZZZ"
qint32 ConverteTempo(const QString& texto);        // "HH:MM:SS[.ZZZ]" -> ms
// Speed of `distancia` metres in `tempo` ms as "#,##0.00 Km/h" with the
// separators of `locale` (the workstation's by default, see LocaleRegional()).
QString FormataMedia(qint32 distancia, qint32 tempo);
QString FormataMedia(qint32 distancia, qint32 tempo, const QLocale& locale);
qint64 MilissegundosEntre(DataHora a, DataHora b);
qint64 SegundosEntre(DataHora a, DataHora b);
DataHora SomaMinutos(DataHora t, qint64 minutos);
QString DataHoraSQL(DataHora t);                   // "40242.6043431713"
QString Substitui(const QString& texto, const QString& de, const QString& por);
// True when the trimmed text is a date ("dd/mm/yyyy") or date and time
// ("dd/mm/yyyy hh:nn[:ss]") or a time ("hh:nn[:ss]").
bool EhDataHora(const QString& texto);
// Reads a text accepted by EhDataHora; returns false when it is not one.
bool LeDataHora(const QString& texto, DataHora* resultado);
// As LeDataHora, but a date and a time are both required: a date alone or a
// blank time ("10/03/2010   :  :  ") is no instant.
bool LeDataEHora(const QString& texto, DataHora* resultado);
// Formats a date-time with a "dd/mm/yyyy hh:nn:ss"-style pattern
// (d, m, yyyy, h, n, s and z as in the program's formats).
QString FormataDataHora(const QString& padrao, DataHora t);

// The locale whose separators the speed texts use: the workstation's, or
// Brazilian Portuguese where the system has no regional settings (C/POSIX).
QLocale LocaleRegional();

// --- clock and counter texts of the timing windows -------------------------
QString TextoDecorrido(DataHora agora, DataHora inicio);            // "h:nn:ss"
QString TextoRestante(DataHora agora, DataHora fimProgramado);      // "h:nn:ss", "0:00:00" after the end
QString TextoDecorridoEspectador(DataHora agora, DataHora inicio);  // "nn:ss"
QString TextoRestanteEspectador(DataHora agora, DataHora fimProgramado); // "nn:ss", "00:00" after the end
QString TextoContador(qint64 n);                                    // "07", "00" for negatives
// Scheduled end of a heat: start + duration rounded to whole minutes (ties to even).
DataHora FimProgramado(DataHora inicio, double duracaoMinutos);
