#pragma once
// Table model over a Dataset for the grids: one model row per dataset row and
// the columns a window chooses (field, title, width, alignment, text). The
// selection of a grid and the dataset's current row are kept as one by the
// grid (see the windows' common code); this model only mirrors the data.

#include "core/data/Dataset.h"

#include <QAbstractTableModel>
#include <functional>

struct ColunaGrade {
    QString campo;
    QString titulo;
    int largura = 80;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    // Display text of the value; the raw value's text when empty.
    std::function<QString(const Dataset&, int linha)> texto = {};
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    void setColunas(const QList<ColunaGrade>& colunas);
    const QList<ColunaGrade>& colunas() const { return m_colunas; }
    Dataset* dataset() const { return m_dataset; }
    // Column of the model showing the given field, -1 when none.
    int colunaDoCampo(const QString& campo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Dataset* m_dataset;
    QList<ColunaGrade> m_colunas;
};
