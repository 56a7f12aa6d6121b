#include "ui/common/Grade.h"

#include <QHeaderView>

Grade::Grade(Dataset* dataset, QWidget* parent)
    : GradeLeitura(parent)
    , m_dataset(dataset)
    , m_modelo(new DatasetModel(dataset, this))
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    vincula(
        m_modelo, [this] { return m_dataset->linhaAtual(); }, [this](int l) { m_dataset->setLinhaAtual(l); });
    connect(m_dataset, &Dataset::linhaAtualMudou, this, &Grade::selecionaLinhaAtual);
}

void Grade::setColunas(const QList<ColunaGrade>& colunas)
{
    m_modelo->setColunas(colunas);
    // A title is never cut: the column is at least as wide as the header
    // needs for it (bold font, margins).
    for (int i = 0; i < colunas.size(); ++i)
        setColumnWidth(i, qMax(colunas.at(i).largura, horizontalHeader()->sectionSizeHint(i)));
    selecionaLinhaAtual();
}
