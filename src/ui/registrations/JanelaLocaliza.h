#pragma once
// A pick window: a search field over a grid of a shared dataset and the
// buttons "Confirma" and "Cancela" (TFrmLocPiloto, TFrmLocBateria).
//
// Contract with the caller: set `Cancelou` to true, optionally preset the
// search text (setTextoBusca), show the window modally (Modal::exibe). When
// `Cancelou` is false on return, the dataset's current row is the record
// picked.
//
// Typing in the search field (while it has the focus) moves to the first row
// whose search column begins with the text. Enter in the search field goes to
// the grid; F1 anywhere back to the search field. Enter or a double-click in
// the grid, or "Confirma", picks; Esc or "Cancela" cancel (Cancelou := true);
// the close box leaves `Cancelou` as the caller set it. Closing clears the
// search field.

#include "core/data/DatasetModel.h"

#include <QDialog>

class Comandos;
class Grade;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TeclasJanela;

class JanelaLocaliza : public QDialog {
    Q_OBJECT
public:
    JanelaLocaliza(Dataset* dataset, const QString& titulo, const QString& rotulo, const QString& colunaBusca,
                   const QList<ColunaGrade>& colunas, QWidget* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // Presets the search text; it is searched only once the user changes it.
    void setTextoBusca(const QString& texto);
    QLineEdit* campoBusca() const { return m_buscaEdit; }
    Grade* grade() const { return m_grade; }
    QPushButton* botaoConfirma() const { return m_confirmaButton; }
    QPushButton* botaoCancela() const { return m_cancelaButton; }

public Q_SLOTS:
    // Picks the current row: Cancelou := false and close.
    void Confirma();
    // Cancelou := true and close.
    void Cancela();

protected:
    // Opens the dataset when the window is shown (the callers of the driver
    // pick open it themselves).
    virtual void preparaDataset() {}
    void showEvent(QShowEvent* e) override;
    void setVisible(bool visivel) override;
    void done(int resultado) override;

private:
    bool trataTecla(QWidget* alvo, QKeyEvent* e);
    void busca(const QString& texto);

    Dataset* m_dataset;
    QString m_colunaBusca;
    QLineEdit* m_buscaEdit;
    Grade* m_grade;
    QPushButton* m_confirmaButton;
    QPushButton* m_cancelaButton;
    TeclasJanela* m_teclas;
    Comandos* m_comandos;
    QAction* m_confirmaAcao;
    QAction* m_cancelaAcao;
};
