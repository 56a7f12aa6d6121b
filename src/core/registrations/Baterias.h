#pragma once
// Heats of an event: the texts of the heat editor's masked fields and the
// checks its "Confirma" runs, in order, before the heat is saved.

#include "core/common/Formatos.h"
#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Baterias {

// Default order of the heats list; a title click replaces it for the life of the program.
inline constexpr QLatin1String OrdemPadrao{"inicioprogramado"};

// The columns a title click can sort the heats list by.
const QStringList& ColunasOrdenaveis();
// The sort expression a title click on column `campo` gives: the column when
// it is one of ColunasOrdenaveis (letter case ignored), OrdemPadrao otherwise.
QString OrdemDaColuna(const QString& campo);
// Opens `baterias` on the heats of event `idevento` (-1: the columns and no
// row) sorted by `ordem`, looked up through OrdemDaColuna: descriptions
// ignoring letter case, dates and numbers by value. Throws DbError.
void AbreBateriasDoEvento(Dataset& baterias, const QVariant& idevento, const QString& ordem);
// Opens `inscritos` on the inscriptions of heat `idbateria` in start order,
// ties by name; with -1 the columns and no row. Throws DbError.
void AbreInscritos(Dataset& inscritos, const QVariant& idbateria);

// Minimum lap as the editor shows it: minutes and seconds "MM:SS" (characters
// 4 to 8 of FormataTempo), or an empty text when there is no minimum (0 or less).
QString TextoVoltaMinima(qint64 ms);
// Minimum lap typed as "MM:SS" (the field's text with blanks in their places):
// every blank counts as 0 and the text is read as "00:MM:SS". An empty or
// untouched field gives 0; seconds are not limited to 59 (01:75 is 2 min 15 s).
qint32 LeVoltaMinima(const QString& texto);

// Scheduled start as the editor shows it, "dd/mm/yyyy hh:nn"; empty when unset.
QString TextoInicioProgramado(const QVariant& valor);
// Scheduled start typed as "dd/mm/yyyy hh:nn": true with its day count when the
// date is valid and the time is there and valid; false otherwise (a date
// without its time, an impossible date, blanks).
bool LeInicioProgramado(const QString& texto, DataHora* resultado);

// A number typed in a numeric field (decimal comma or point); null when the
// text is empty or not a number.
QVariant LeNumero(const QString& texto);
// The text a numeric field shows for a stored value; empty for null.
QString TextoNumero(const QVariant& valor);

enum class Campo { Nenhum, Descricao, Inicio, Duracao };

// What the heat editor holds when "Confirma" is chosen.
struct Dados {
    qint64 id = 0; // 0 or less while the heat is new
    qint64 idevento = 0;
    QString descricao;
    QString inicio; // text of the start field
    QVariant duracaotempo;
    QVariant duracaovoltas;
    QString voltaMinima; // text of the minimum-lap field, blanks in their places
};

struct Checagem {
    Campo campo = Campo::Nenhum; // field that takes the focus on a refusal
    QString mensagem;            // the refusal's text (information, OK)
    DataHora inicioprogramado = 0;
    qint32 tempominimo = 0;
    bool ok() const { return campo == Campo::Nenhum; }
};

// The checks of "Confirma", stopping at the first that fails: description,
// start date and time, a duration by time or by laps, the description unique
// within the event (the heat's own id left out; letter case and accents
// ignored). On success carries the values to store in inicioprogramado and
// tempominimo.
Checagem Checa(Database& db, const Dados& dados);

// Every event, the latest start first (the heats window's events). Throws DbError.
void AbreEventos(Dataset& eventos);
// Every championship by description (the heat edit window's choice). Throws DbError.
void AbreCampeonatos(Dataset& campeonatos);
// The heats of event `idevento` by description (the heat picker). Throws DbError.
void AbreDoEvento(Dataset& baterias, const QVariant& idevento);

} // namespace Baterias
