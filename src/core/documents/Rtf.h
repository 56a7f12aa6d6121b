#pragma once
// A small RTF reader and writer for the liability-term templates: the text is
// read into a plain model of paragraphs and formatted runs, which can be
// written back as RTF or converted to HTML for the text document used by the
// template editor and by the printing of a term.
//
// Read:
//   - groups with their character and paragraph state; \plain and \pard;
//   - \fonttbl (names by \fN, \deffN as the default font) and \colortbl;
//   - \b \i \ul (and the other underline styles, read as plain underline),
//     \fsN, \fN, \cfN; \ql \qc \qr \qj, \liN \riN \fiN \sbN \saN;
//   - \par, \line, \tab, \page and \sect (both end a paragraph), the special
//     characters \~ \_ \emdash \endash \bullet \lquote \rquote \ldblquote
//     \rdblquote \emspace \enspace, escaped \\ \{ \};
//   - \'xx in code page 1252 (the code page Windows uses for Portuguese;
//     a document declaring another code page is still decoded as 1252);
//     \uN with its fallback characters skipped as \ucN says (default 1);
//   - bullets: a paragraph with \pn (old style, {\*\pn ...}) or a list
//     reference \lsN is a bullet paragraph; the rendered bullet text
//     ({\pntext ...}, {\listtext ...}) is skipped. Numbered lists are read
//     as bullets too.
//   - {\* ...} destinations that are not known are skipped, as are \info,
//     \stylesheet, \pict, \object, headers, footers, footnotes, list tables
//     and field instructions (the field result is read as text); \binN data
//     is skipped; unknown control words are ignored.
// Not read: tables (cell text is read as paragraphs), images, styles,
// multi-byte code pages, per-font character sets, hidden text, super and
// subscripts, strike-through, highlighting and the other decorations.
//
// Malformed input never fails: a '}' without its '{' is ignored, groups left
// open at the end are closed, an escape cut short at the end (a lone '\',
// "\'" without two hex digits, "\u" without a number) is dropped, and text
// after the closing brace of the document is still read. A text that does not
// begin with "{\rtf" is taken as plain text, one paragraph a line.

#include <QList>
#include <QString>

enum class AlinhamentoRtf { Esquerda, Centro, Direita, Justificado };

// A piece of text with one formatting. The text may hold '\t' (tab) and
// '\n' (line break inside the paragraph).
struct TrechoRtf {
    QString texto;
    QString fonte;        // family name; empty when the document names none
    double tamanho = 12;  // points, in steps of half a point
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    int cor = 0x000000;   // 0xRRGGBB; the automatic colour reads as black

    bool mesmoFormato(const TrechoRtf& outro) const;
    bool operator==(const TrechoRtf&) const = default;
};

// Indents and spacing in twips (1/20 point), as RTF holds them; a negative
// first-line indent is a hanging indent.
struct ParagrafoRtf {
    AlinhamentoRtf alinhamento = AlinhamentoRtf::Esquerda;
    int recuoEsquerdo = 0;
    int recuoDireito = 0;
    int recuoPrimeiraLinha = 0;
    int espacoAntes = 0;
    int espacoDepois = 0;
    bool marcador = false; // bullet paragraph
    QList<TrechoRtf> trechos;

    QString texto() const; // the runs' text joined
    bool operator==(const ParagrafoRtf&) const = default;
};

struct DocumentoRtf {
    QList<ParagrafoRtf> paragrafos;

    QString texto() const; // the paragraphs' text, one a line
    bool operator==(const DocumentoRtf&) const = default;
};

// Reads an RTF text (see above for what is understood). Adjacent runs with
// the same formatting are merged into one.
DocumentoRtf LeRtf(const QString& rtf);

// Writes the model as ANSI RTF (code page 1252) in pure ASCII: a font table
// and a colour table of what the runs use, one \pard per paragraph, each run
// in its own group; letters of code page 1252 beyond ASCII as \'xx, any other
// character as \uN followed by a '?' fallback. Reading the result back gives
// the same model (text control characters other than tab and line break are
// dropped).
QString EscreveRtf(const DocumentoRtf& documento);

// A plain text as RTF text in pure ASCII: \\ { } escaped, tab and line break
// as \\tab and \\line, code page 1252 letters as \\'xx, anything else as \\uN?.
QString EscapaRtf(const QString& texto);

// The model as HTML that QTextDocument loads: a <p> per paragraph with its
// alignment (as the align attribute: the text document reads "justify" only
// there), margins and first-line indent, a <span> per run with font family,
// size in points, weight, style, underline and colour; bullet paragraphs as
// items of <ul> lists; tabs and runs of spaces kept (pre-wrap). Lengths in
// twips are given in pixels at 96 per inch.
QString ParaHtml(const DocumentoRtf& documento);
