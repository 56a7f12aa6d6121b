#include "ui/timing/GradeCorrida.h"

#include <QHeaderView>
#include <QKeyEvent>

void DelegadoCorrida::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    const bool selecionada = opcao->state & QStyle::State_Selected;
    // On the current row every text stays white on blue; the colours are for the others.
    auto cor = [&](const QColor& c) {
        if (!selecionada)
            opcao->palette.setColor(QPalette::Text, c);
    };
    const QVariant estilo = indice.data(Classificacao::EstiloRole);
    if (estilo.isValid() && estilo.toInt() != Classificacao::Normal) {
        opcao->font.setBold(true);
        switch (estilo.toInt()) {
        case Classificacao::NegritoAzul:
            cor(QColor(0, 0, 255));
            break;
        case Classificacao::NegritoVerde:
            cor(QColor(0, 128, 0));
            break;
        case Classificacao::NegritoVermelho:
            cor(QColor(255, 0, 0));
            break;
        default:
            break;
        }
    }
    if (indice.data(Historico::VermelhoRole).toBool())
        cor(QColor(255, 0, 0));
}

GradeCorrida::GradeCorrida(Classificacao* modelo, QWidget* parent)
    : QTableView(parent)
{
    inicia(modelo, [modelo] { return modelo->linhaAtual(); }, [modelo](int l) { modelo->setLinhaAtual(l); });
    connect(modelo, &Classificacao::linhaAtualMudou, this, &GradeCorrida::selecionaLinhaAtual);
    for (const auto& c : Classificacao::colunas())
        m_larguras << c.largura;
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setTamanhoFonte(8);
}

GradeCorrida::GradeCorrida(Historico* modelo, QWidget* parent)
    : QTableView(parent)
{
    inicia(modelo, [modelo] { return modelo->linhaAtual(); }, [modelo](int l) { modelo->setLinhaAtual(l); });
    connect(modelo, &Historico::linhaAtualMudou, this, &GradeCorrida::selecionaLinhaAtual);
    for (const auto& c : Historico::colunas())
        m_larguras << c.largura;
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setTamanhoFonte(8);
}

void GradeCorrida::setTamanhoFonte(int pontos)
{
    QFont f = font();
    f.setPointSize(pontos);
    setFont(f);
    f.setBold(true);
    horizontalHeader()->setFont(f);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    // The designed widths hold a lap time ("00:00:00.000") in 85 pixels with
    // some room on either side.
    const int tempo = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00:00:00.000"));
    m_escala = qMax(1.0, double(tempo) / 75.0);
    aplicaLarguras();
}

void GradeCorrida::aplicaLarguras()
{
    // A column is never narrower than its bold title.
    const QFontMetrics titulos(horizontalHeader()->font());
    for (int i = 0; i < m_larguras.size(); ++i) {
        const QString titulo = model()->headerData(i, Qt::Horizontal).toString();
        setColumnWidth(i, qMax(int(m_larguras.at(i) * m_escala + 0.5), titulos.horizontalAdvance(titulo) + 10));
    }
}

void GradeCorrida::inicia(QAbstractItemModel* modelo, std::function<int()> atual, std::function<void(int)> defineAtual)
{
    m_atual = std::move(atual);
    m_defineAtual = std::move(defineAtual);
    setModel(modelo);
    setItemDelegate(new DelegadoCorrida(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);

    QPalette p = palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, QColor(0, 0, 255));
        p.setColor(grupo, QPalette::HighlightedText, Qt::white);
        p.setColor(grupo, QPalette::Text, Qt::black);
    }
    setPalette(p);

    connect(modelo, &QAbstractItemModel::modelReset, this, &GradeCorrida::selecionaLinhaAtual);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& indice) {
        if (m_sincronizando || !indice.isValid())
            return;
        m_sincronizando = true;
        m_defineAtual(indice.row());
        m_sincronizando = false;
    });
}

void GradeCorrida::selecionaLinhaAtual()
{
    if (m_sincronizando || !model())
        return;
    m_sincronizando = true;
    const int linha = m_atual();
    if (linha < 0 || linha >= model()->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex indice = model()->index(linha, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(indice);
    }
    m_sincronizando = false;
}

void GradeCorrida::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Q_EMIT caractereDigitado(t);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}
