#pragma once
// The read-only grids of the timing windows, over the standings or the
// passing history (core/timing). As in the other grids, the selected row and
// the model's current row are one, the current row is drawn white on pure
// blue and the others black on the grid colour; on top of that the cells
// carry the styles the models give (bold, blue best lap, green or red
// positions gained, red passings in the history).

#include "core/timing/Classificacao.h"
#include "core/timing/Historico.h"

#include "ui/common/GradeLeitura.h"

#include <QStyledItemDelegate>

class DelegadoCorrida : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;
};

class GradeCorrida : public GradeLeitura {
    Q_OBJECT
public:
    GradeCorrida(Classificacao* modelo, QWidget* parent = nullptr);
    GradeCorrida(Historico* modelo, QWidget* parent = nullptr);

    // Font of the cells and titles (the operator's grids use 8 points). The
    // column widths are the designed ones, widened in proportion when the
    // font would not fit a lap time in its column.
    void setTamanhoFonte(int pontos);
    // How much the designed widths are widened for the current font (>= 1).
    double escala() const { return m_escala; }

private:
    void inicia(QAbstractItemModel* modelo, std::function<int()> atual, std::function<void(int)> defineAtual);
    void aplicaLarguras();

    QVector<int> m_larguras;
    double m_escala = 1;
};
