#pragma once
// The read-only grid every list shows: one row selected at a time, the
// selected row and the model's current row kept as one, the current row drawn
// white on pure blue and the others black on the grid colour, bold titles,
// and a printable key typed in it handed on (caractereDigitado) instead of
// moving the selection.

#include <QPoint>
#include <QTableView>
#include <functional>

class QAction;

class GradeLeitura : public QTableView {
    Q_OBJECT
public:
    explicit GradeLeitura(QWidget* parent = nullptr);

    // Puts the selection on the model's current row.
    void selecionaLinhaAtual();
    // Adds a window's command (see Comandos) to the grid's context menu.
    void adicionaComando(QAction* comando);

Q_SIGNALS:
    // A printable character typed while the grid has the focus.
    void caractereDigitado(const QString& texto);

protected:
    // Shows `modelo`, whose current row `atual` gives and `defineAtual` sets.
    void vincula(QAbstractItemModel* modelo, std::function<int()> atual, std::function<void(int)> defineAtual);
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::function<int()> m_atual;
    std::function<void(int)> m_defineAtual;
    bool m_sincronizando = false;
    bool m_mantemRolagem = false;
    QPoint m_rolagem;
};
