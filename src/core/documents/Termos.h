#pragma once
// Filling a liability-term template: the placeholders ("<NomePiloto>" ...)
// of the RTF source are replaced, in a fixed order, by the data of the
// selected inscription, its driver, heat and event.

#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QString>
#include <QVariantMap>

class TDM;

namespace Termos {

// The records a filling reads: columns by lower-case name, as the data module
// holds them (dates as day counts). idPiloto and idEvento feed the two list
// placeholders.
struct Contexto {
    QVariantMap inscricao; // a row of cpilotosbateria
    QVariantMap piloto;    // a row of pilotos
    QVariantMap bateria;   // a row of baterias
    QVariantMap evento;    // a row of eventos
    qint64 idPiloto = 0;
    qint64 idEvento = 0;
};

// Fills every placeholder in one pass over the template, so an inserted
// value is never searched again (a driver named "<CPFPiloto>" prints as
// named, not as the CPF): placeholders 1 to 38 with their values, and
// "<NumeraisPiloto>" and "<BateriasPiloto>" (read only when the template has
// them) with the driver's numbers and heats in the event, joined by ", "
// (race numbers in numeric order: 7 before 12, where text order would put
// 12 first). Values are written as RTF text
// (backslash and braces escaped, letters beyond ASCII as \uN? escapes), so a
// name can neither break the document nor lose its accents.
QString AlteraTexto(const QString& modelo, const Contexto& contexto, Database& db);

// A value as RTF text.
QString TextoRtf(const QString& valor);

// Line ends as CR LF, with one after the last line.
QString NormalizaLinhas(const QString& texto);

// The context of the data module's current records: the selected inscription
// (QPilotosBateria), its driver (TPilotos, positioned by the caller), the
// selected heat (TBaterias) and event (TEventos).
Contexto ContextoAtual(const TDM& dm);

// The templates of one kind (`tipo` of modelos). Throws DbError.
void AbreModelosDoTipo(Dataset& modelos, int tipo);
// Every template by description (the template chooser). Throws DbError.
void AbreModelos(Dataset& modelos);

} // namespace Termos
