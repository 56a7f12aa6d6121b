#include "ui/timing/GradeCorrida.h"

#include <QHeaderView>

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
    : GradeLeitura(parent)
{
    inicia(modelo, [modelo] { return modelo->linhaAtual(); }, [modelo](int l) { modelo->setLinhaAtual(l); });
    connect(modelo, &Classificacao::linhaAtualMudou, this, &GradeCorrida::selecionaLinhaAtual);
    for (const auto& c : Classificacao::colunas())
        m_larguras << c.largura;
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setTamanhoFonte(8);
}

GradeCorrida::GradeCorrida(Historico* modelo, QWidget* parent)
    : GradeLeitura(parent)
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
    vincula(modelo, std::move(atual), std::move(defineAtual));
    setItemDelegate(new DelegadoCorrida(this));
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
}
