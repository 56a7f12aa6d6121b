#pragma once
// Drivers: age, the duplicate lookup on name and birth date, and the checks
// made before a driver is saved (guardians of a driver under 18 included).

#include "core/common/Formatos.h"
#include "core/registrations/Cadastros.h"

#include <QDate>

// Whole years between the birth date and `hoje`: the birthday counts from its
// own day on (one born on 29/02 turns a year older on 01/03 of a common year).
int IdadeEmAnos(const QDate& nascimento, const QDate& hoje);
// Under 18 on `hoje`: a driver whose 18th birthday is today is not.
bool MenorDeIdade(const QDate& nascimento, const QDate& hoje);

// Another driver with the same name (letter case and accents ignored) and
// the same birth day, the day bound as a day count; `idProprio` is left out
// when given (a driver being edited).
Consulta ConsultaPilotoDuplicado(const Dialeto& dialeto, const QString& nome, DataHora nascimento,
                                 const QVariant& idProprio = QVariant());

// What the checks read from the driver being saved, as stored in the fields.
struct DadosPiloto {
    QString nome;
    QVariant nascimento; // day count, or empty
    QString pai;
    QString mae;
    QString nomeResponsavel;
    QString rgResponsavel;
    QString cpfResponsavel;
};

// Checks in order; the first that fails is returned, with the column of the
// field that takes the focus:
//  1. a name;  2. a valid birth date;  3. no other driver with the same name
//  and birth date (`duplicado` is asked only when 1 and 2 passed);
//  4. under 18 on `hoje`: the name of a parent or of another guardian, and
//  without a parent's name the guardian's RG and CPF (values trimmed).
std::optional<Falha> VerificaPiloto(const DadosPiloto& dados, const QDate& hoje,
                                    const std::function<bool()>& duplicado);

// Every driver, in the table's order or by name (the driver picker). Throws DbError.
void AbrePilotos(Dataset& pilotos);
void AbrePilotosPorNome(Dataset& pilotos);
