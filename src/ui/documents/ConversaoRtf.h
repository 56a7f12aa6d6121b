#pragma once
// Moving a template between its RTF model and the text document of the
// template editor. Reading the editor's document back gives the model that is
// written as the RTF stored in modelos.modelo.

#include "core/documents/Rtf.h"

class QTextDocument;

// The document's paragraphs and formatted runs: alignment, indents and
// spacing, bullet lists, font family, point size, bold, italic, underline
// and colour. Text without an explicit font or size takes the document's
// default font; line breaks inside a paragraph become '\n'.
DocumentoRtf DeQTextDocument(const QTextDocument& documento);

// Replaces the content of `destino` with the model.
void ParaQTextDocument(const DocumentoRtf& documento, QTextDocument* destino);
