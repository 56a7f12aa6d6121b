#pragma once
// A filled liability term as something the report preview shows, prints,
// saves and sends: an A4 portrait page with the text box 32 in and 32 down
// from the margins, 649 wide, and the program's title and "Página # de #" at
// the foot of every page.

#include "core/reports/Saidas.h"

#include <QSizeF>
#include <memory>

class QTextDocument;

std::unique_ptr<Relatorios::Impresso> ImpressoDeTermo(const QString& rtf, const QString& titulo);

// Lays the document out in pages of `pagina`, moving each signature block
// (the line, the name below it and the text above it) to the next page when a
// page break would split it.
void PaginaTermo(QTextDocument& doc, const QSizeF& pagina);
