#pragma once
// The liability terms: the template of the kind asked for, filled with the
// selected inscription, its driver, heat and event, shown in the print
// preview on an A4 page with the program's title and "Página # de #" at the
// foot of every page.

class QPrinter;
class QSizeF;
class QString;
class QTextDocument;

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

// Lays the document out on pages of `pagina` and keeps every signature block
// (a line of underscores with the name and identification lines below it)
// on one page with the text above it: a run of signatures and the paragraph
// before them that would be split by the end of a page start the next page.
void Pagina(QTextDocument& doc, const QSizeF& pagina);

} // namespace Termo
