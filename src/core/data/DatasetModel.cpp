#include "core/data/DatasetModel.h"

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
{
    connect(m_dataset, &Dataset::recarregado, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(m_dataset, &Dataset::linhaMudou, this, [this](int linha) {
        if (linha >= 0 && !m_colunas.isEmpty())
            Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    });
    // Inserts and removals of single rows: a reset keeps the model simple and
    // is cheap for the sizes the catalogue grids hold.
    connect(m_dataset, &Dataset::linhaInserida, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(m_dataset, &Dataset::linhaRemovida, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void DatasetModel::setColunas(const QList<ColunaGrade>& colunas)
{
    beginResetModel();
    m_colunas = colunas;
    endResetModel();
}

int DatasetModel::colunaDoCampo(const QString& campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_colunas.size())
        return {};
    const ColunaGrade& col = m_colunas.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (col.texto)
            return col.texto(*m_dataset, index.row());
        return m_dataset->valor(index.row(), col.campo).toString();
    case Qt::EditRole:
        return m_dataset->valor(index.row(), col.campo);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alinhamento);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colunas.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_colunas.at(section).titulo;
    return {};
}
