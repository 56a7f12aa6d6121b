#pragma once
// A read-only grid over a dataset: selecting a row moves the dataset,
// moving the dataset selects the row.

#include "core/data/DatasetModel.h"
#include "ui/common/GradeLeitura.h"

class Grade : public GradeLeitura {
    Q_OBJECT
public:
    explicit Grade(Dataset* dataset, QWidget* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    DatasetModel* modelo() const { return m_modelo; }
    // Columns with their titles, widths and alignments.
    void setColunas(const QList<ColunaGrade>& colunas);

private:
    Dataset* m_dataset;
    DatasetModel* m_modelo;
};
