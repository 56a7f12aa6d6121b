#pragma once
// The report window: never shown itself, it holds the rows of the report
// about to print and turns a layout into pages, shown in a modal print
// preview from which the user prints, saves in every output format, prints
// on a dot-matrix printer or sends the report by e-mail. The liability terms
// go through the same preview.

#include "core/reports/Saidas.h"

#include <QDialog>
#include <QVector>
#include <memory>

class QPrinter;
class QPrintPreviewDialog;

class TFrmRelatorios : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelatorios(QWidget* parent = nullptr);
    ~TFrmRelatorios() override;

    // The rows the next report reads, with the values its computed columns need.
    void DataSource1(QVector<Relatorios::Linha> linhas, Relatorios::Contexto contexto);

    // Fills the page frame (company, current event, title and the program's
    // title in the footer), prepares the pages and shows the preview
    // modally; returns when the preview is closed.
    void Prepara(const Relatorios::Layout& layout, const QString& titulo);
    // Shows a prepared document (a liability term) in the same preview.
    void Mostra(std::unique_ptr<Relatorios::Impresso> impresso);

    // The pages of the last Prepara (or PreparaPaginas).
    const QVector<Relatorios::Pagina>& paginas() const { return m_preparado.paginas; }
    const Relatorios::Layout& layout() const { return m_preparado.layout; }
    // What the preview shows now.
    const Relatorios::Impresso* impresso() const { return m_impresso.get(); }
    // Prepares the pages without showing them.
    void PreparaPaginas(const Relatorios::Layout& layout, const QString& titulo);

    // Writes the prepared pages to a PDF document; false when the file
    // cannot be written.
    bool salvaPdf(const QString& arquivo) const;
    // Prints the prepared pages on an already set-up printer.
    void imprime(QPrinter* impressora) const;

    // The preview's commands, each reporting its own failure in a message box.
    // Asks for a file and writes the output there; false when it was not written.
    bool salvaComo(Relatorios::Formato formato, QWidget* pai = nullptr);
    // Dot-matrix output: to the printer chosen (raw, in the configured
    // encoding), or to a .txt file when `impressora` is empty.
    bool imprimeMatricial(const QString& impressora, QWidget* pai = nullptr);
    // A temporary PDF handed to the desktop's mail program.
    bool envia();

    // The entry of the dot-matrix choice that saves a file instead of printing.
    static QString opcaoArquivoTexto();

private:
    void exibe();
    void escolheMatricial(QWidget* pai);
    Relatorios::OpcoesSaida opcoes() const;

    QVector<Relatorios::Linha> m_linhas;
    Relatorios::Contexto m_contexto;
    Relatorios::Preparado m_preparado;
    std::unique_ptr<Relatorios::Impresso> m_impresso;
};
