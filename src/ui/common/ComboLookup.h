#pragma once
// A drop-down list of the rows of a dataset (a brand box, a championship
// box): it shows one text column and keeps each entry's key ("id"). It is
// bound to no field: the window reads the key of the chosen entry and writes
// it where it belongs. The entries follow the dataset: they are rebuilt when
// its rows are reloaded, added, changed or removed, keeping the entry shown.
//
// Choosing an entry (mouse, keyboard) emits escolheu(key) and, by default,
// makes that row the dataset's current row. Delete or Backspace clear the box
// (escolheu with a null key). F1 and the button of criaBotaoCadastrar() emit
// cadastrar(), for the window's "Cadastrar" action. Enter in the open list
// takes the highlighted entry and moves on to the next field.

#include "core/data/Dataset.h"

#include <QComboBox>

class Comandos;
class QAction;
class QToolButton;

class ComboLookup : public QComboBox {
    Q_OBJECT
public:
    ComboLookup(Dataset* dataset, const QString& campoTexto, QWidget* parent = nullptr,
                const QString& campoChave = QStringLiteral("id"));

    Dataset* dataset() const { return m_dataset; }
    // Key of the entry shown; null when the box is clear.
    QVariant chave() const;
    // Shows the entry of `chave` (true), or clears the box when there is none
    // (false). Emits nothing and does not move the dataset.
    bool selecionaChave(const QVariant& chave);
    void limpa();
    // Whether a choice moves the dataset's current row (default: yes).
    void setMoveDataset(bool move) { m_moveDataset = move; }

    // A small button with the hint "Cadastrar" that emits cadastrar(); the
    // window places it next to the box. It is the button of the box's
    // "Cadastrar" command, which F1 in the box runs too.
    QToolButton* criaBotaoCadastrar(QWidget* parent);
    QAction* cadastrarAcao() const { return m_cadastrarAcao; }

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void escolheu(const QVariant& chave);
    void cadastrar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void recarrega();
    void aoMudarIndice(int indice);

    Dataset* m_dataset;
    QString m_campoTexto;
    QString m_campoChave;
    bool m_moveDataset = true;
    bool m_interno = false;
    bool m_avancaAoFechar = false;
    Comandos* m_comandos = nullptr;
    QAction* m_cadastrarAcao = nullptr;
};
