#include "ui/common/Grade.h"

#include <QHeaderView>
#include <QKeyEvent>

Grade::Grade(Dataset* dataset, QWidget* parent)
    : QTableView(parent)
    , m_dataset(dataset)
    , m_modelo(new DatasetModel(dataset, this))
{
    setModel(m_modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont negrito = horizontalHeader()->font();
    negrito.setBold(true);
    horizontalHeader()->setFont(negrito);
    horizontalHeader()->setHighlightSections(false);

    QPalette p = palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, QColor(0, 0, 255));
        p.setColor(grupo, QPalette::HighlightedText, Qt::white);
        p.setColor(grupo, QPalette::Text, Qt::black);
    }
    setPalette(p);

    connect(m_dataset, &Dataset::linhaAtualMudou, this, [this] { selecionaLinhaAtual(); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { selecionaLinhaAtual(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (m_sincronizando || !atual.isValid())
                    return;
                m_sincronizando = true;
                m_dataset->setLinhaAtual(atual.row());
                m_sincronizando = false;
            });
}

void Grade::setColunas(const QList<ColunaGrade>& colunas)
{
    m_modelo->setColunas(colunas);
    for (int i = 0; i < colunas.size(); ++i)
        setColumnWidth(i, colunas.at(i).largura);
    selecionaLinhaAtual();
}

void Grade::selecionaLinhaAtual()
{
    if (m_sincronizando)
        return;
    m_sincronizando = true;
    const int linha = m_dataset->linhaAtual();
    if (linha < 0 || m_modelo->columnCount() == 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex idx = m_modelo->index(linha, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    m_sincronizando = false;
}

void Grade::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Q_EMIT caractereDigitado(t);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}
