#pragma once
// A read-only grid over a dataset. Its selected row and the dataset's current
// row are one: selecting a row moves the dataset, moving the dataset selects
// the row. The current row is drawn white on pure blue, the other rows black
// on the grid colour.

#include "core/data/DatasetModel.h"

#include <QTableView>

class Grade : public QTableView {
    Q_OBJECT
public:
    explicit Grade(Dataset* dataset, QWidget* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    DatasetModel* modelo() const { return m_modelo; }
    // Columns with their titles, widths and alignments.
    void setColunas(const QList<ColunaGrade>& colunas);

Q_SIGNALS:
    // A printable character typed while the grid has the focus.
    void caractereDigitado(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void selecionaLinhaAtual();

    Dataset* m_dataset;
    DatasetModel* m_modelo;
    bool m_sincronizando = false;
};
