#pragma once
// Handing a report to the world outside the program: raw printing of the
// fixed-width text through the system's print spooler (CUPS `lp`), and
// sending a PDF through the desktop's mail program (`xdg-email --attach`).
// Each returns an empty text on success, otherwise the reason in Portuguese.

#include "core/reports/Saidas.h"

#include <QStringList>

namespace Envio {

// The printers the spooler knows (`lpstat -e`); empty when there is none or
// the spooler cannot be asked.
QStringList Impressoras();

// Sends the bytes unchanged (raw) to the printer.
QString ImprimeBruto(const QString& impressora, const QByteArray& dados, const QString& titulo);

// Writes the document to a temporary PDF named after its title and hands it
// to the desktop's mail program as an attachment. `arquivoEnviado`, when
// given, receives the PDF's path.
QString EnviaPorEmail(const Relatorios::Impresso& impresso, QString* arquivoEnviado = nullptr);

} // namespace Envio
