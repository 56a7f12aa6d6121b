#pragma once
// The report window: never shown itself, it holds the rows of the report
// about to print and turns a layout into pages, shown in a modal print
// preview from which the user prints or saves a PDF document.

#include "core/reports/Relatorio.h"

#include <QDialog>
#include <QVector>

class QPainter;
class QPrinter;
class QPrintPreviewDialog;

class TFrmRelatorios : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelatorios(QWidget* parent = nullptr);

    // The rows the next report reads, with the values its computed columns need.
    void DataSource1(QVector<Relatorios::Linha> linhas, Relatorios::Contexto contexto);

    // Fills the page frame (company, current event, title and the program's
    // title in the footer), prepares the pages and shows the preview
    // modally; returns when the preview is closed.
    void Prepara(const Relatorios::Layout& layout, const QString& titulo);

    // The pages of the last Prepara (or PreparaPaginas).
    const QVector<Relatorios::Pagina>& paginas() const { return m_paginas; }
    const Relatorios::Layout& layout() const { return m_layout; }
    // Prepares the pages without showing them.
    void PreparaPaginas(const Relatorios::Layout& layout, const QString& titulo);

    // Writes the prepared pages to a PDF document; false when the file
    // cannot be written.
    bool salvaPdf(const QString& arquivo) const;
    // Prints the prepared pages on an already set-up printer.
    void imprime(QPrinter* impressora) const;

    // Draws one page in design pixels (the painter is already scaled).
    static void desenha(QPainter& painter, const Relatorios::Pagina& pagina);

private:
    void salvaComo(QWidget* pai);

    QVector<Relatorios::Linha> m_linhas;
    Relatorios::Contexto m_contexto;
    Relatorios::Layout m_layout;
    QVector<Relatorios::Pagina> m_paginas;
};
