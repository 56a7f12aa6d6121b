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
    for (int i = 0; i < colunas.size(); ++i)
        setColumnWidth(i, colunas.at(i).largura);
    selecionaLinhaAtual();
}
