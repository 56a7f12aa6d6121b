#pragma once
// The liability terms: the template of the kind asked for, filled with the
// selected inscription, its driver, heat and event, shown in the print
// preview on an A4 page with the program's title and "Página # de #" at the
// foot of every page.

class QPrinter;
class QString;

namespace Termo {

enum Tipo { Adulto = 1, Menor = 2 };

// The term commands of the heats window ("Termo de responsabilidade" and
// "Termo de responsabilidade - Menor de idade"). A refused step shows its
// message and prints nothing.
void Imprime(Tipo tipo);

// After an inscription was saved: asks "Emitir termo de responsabilidade?"
// and on Yes prints the minor's term when the inscription's driver is under
// 18, the adult's otherwise.
void OfereceAposInscricao();

// Prints a filled RTF document on an already set-up printer (used by the
// preview, and by tests with a PDF printer).
void Desenha(const QString& rtf, QPrinter* impressora);

} // namespace Termo
