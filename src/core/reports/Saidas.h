#pragma once
// What can be done with a prepared report or document once it is laid out:
// the preview paints it, and each output writes it to a file a real
// program opens (PDF, RTF, HTML, Excel workbook, fixed-width text, CSV).
//
// Every writer returns an empty text on success and, on failure, the reason
// in Portuguese; a failed write leaves no partial file behind.

#include "core/reports/Relatorio.h"

#include <QList>
#include <QString>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace Relatorios {

enum class Formato { Pdf, Rtf, Html, Xlsx, Txt, Csv };

// The name the user sees ("Documento PDF", "Formato RichText", "Página da
// Web", "Planilha Excel", "Matricial", "CSV").
QString NomeFormato(Formato formato);
// The file extension without the dot ("pdf", "rtf", "html", "xlsx", "txt", "csv").
QString ExtensaoFormato(Formato formato);
// The format named by its extension, as the command line gives it; false
// when the text names none.
bool FormatoDeExtensao(const QString& extensao, Formato* formato);

// Text encodings of the fixed-width output.
QStringList CodificacoesMatricial();
// Default encoding of dot-matrix printers sold in Brazil (code page 850).
QString CodificacaoMatricialPadrao();
// The text in the encoding; characters the encoding lacks are written as
// their letter without accent, or '?'. An unknown encoding name is taken
// as the default.
QByteArray Codifica(const QString& texto, const QString& codificacao);

struct OpcoesSaida {
    QString codificacao = CodificacaoMatricialPadrao();  // Txt
};

// A report laid out: the rows as read, their printed texts, and the pages.
struct Preparado {
    Layout layout;
    Quadro quadro;
    QVector<Linha> linhas;
    QVector<LinhaImpressa> impressas;
    QVector<Pagina> paginas;
};

Preparado Prepara(const Layout& layout, const QVector<Linha>& linhas, const Contexto& contexto, const Quadro& quadro);

// The outputs of a report, as bytes.
QByteArray RtfDe(const Preparado& p);
QByteArray HtmlDe(const Preparado& p);
QByteArray CsvDe(const Preparado& p);
// Fixed-width text: 80 columns on a portrait page, 132 on a landscape one,
// the pages' lines in order, a form feed between pages.
QString TextoMatricialDe(const Preparado& p);
int ColunasMatricial(Orientacao orientacao);

// Draws one page in design pixels (the painter is already scaled).
void DesenhaPagina(QPainter& painter, const Pagina& pagina);

// Something the preview shows and the outputs write: a report or a filled
// document.
class Impresso {
public:
    virtual ~Impresso() = default;
    virtual QString titulo() const = 0;
    virtual Orientacao orientacao() const = 0;
    // The outputs that make sense for it (Pdf first).
    virtual QList<Formato> formatos() const = 0;
    // Draws every page on a paged device whose painter is active; the
    // painter is not scaled yet: the page spans the device's full width.
    virtual void desenha(QPainter& painter, QPagedPaintDevice& dispositivo) const = 0;
    // The output as bytes (every format but Pdf and Xlsx, which are files).
    virtual QByteArray bytes(Formato formato, const OpcoesSaida& opcoes) const = 0;
    // Writes the output to `arquivo`; empty on success, else the reason.
    virtual QString salva(Formato formato, const QString& arquivo, const OpcoesSaida& opcoes = {}) const;
    // The fixed-width text of Txt before encoding.
    virtual QString textoMatricial() const = 0;
};

std::unique_ptr<Impresso> ImpressoDe(Preparado preparado, const QString& titulo);
// The report as a read-only reference for outputs that need its rows.
const Preparado* PreparadoDe(const Impresso& impresso);

// Writes every page of `impresso` as a PDF document; empty on success.
QString SalvaPdf(const Impresso& impresso, const QString& arquivo);
QString SalvaXlsx(const Preparado& p, const QString& arquivo);
// Writes bytes to the file through a temporary file in the same folder, so
// that a failure (folder not writable, disk full) leaves nothing behind.
QString GravaArquivo(const QString& arquivo, const QByteArray& dados);

} // namespace Relatorios
