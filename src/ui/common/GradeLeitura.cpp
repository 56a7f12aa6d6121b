#include "ui/common/GradeLeitura.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

GradeLeitura::GradeLeitura(QWidget* parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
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
}

void GradeLeitura::vincula(QAbstractItemModel* modelo, std::function<int()> atual,
                           std::function<void(int)> defineAtual)
{
    m_atual = std::move(atual);
    m_defineAtual = std::move(defineAtual);
    setModel(modelo);
    // A reload keeps what the operator looks at: the selection (the model
    // finds its row again), the scroll position and the focus; on the first
    // (newest) row the grid follows the top as before.
    connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_rolagem = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    });
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
        const int linha = m_atual ? m_atual() : -1;
        if (linha <= 0) {
            selecionaLinhaAtual();
            return;
        }
        updateGeometries();
        horizontalScrollBar()->setValue(m_rolagem.x());
        verticalScrollBar()->setValue(m_rolagem.y());
        m_mantemRolagem = true;
        selecionaLinhaAtual();
        m_mantemRolagem = false;
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& indice) {
        if (m_sincronizando || !indice.isValid())
            return;
        m_sincronizando = true;
        m_defineAtual(indice.row());
        m_sincronizando = false;
    });
}

void GradeLeitura::selecionaLinhaAtual()
{
    if (m_sincronizando || !model() || !m_atual)
        return;
    m_sincronizando = true;
    const int linha = m_atual();
    if (linha < 0 || linha >= model()->rowCount() || model()->columnCount() == 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex indice = model()->index(linha, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!m_mantemRolagem)
            scrollTo(indice);
    }
    m_sincronizando = false;
}

void GradeLeitura::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Q_EMIT caractereDigitado(t);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void GradeLeitura::adicionaComando(QAction* comando)
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(comando);
}

