#pragma once
// "Abrir modelo...": the list of the templates; the one named in the name box
// is put in edit state for the template editor, which binds to it when this
// window closes accepted.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TFrmAbreModelo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbreModelo(QWidget* parent = nullptr);

    QListWidget* documentosList() const { return m_documentosList; }
    QLineEdit* nomeEdit() const { return m_nomeEdit; }

    // Reloads the templates dataset and lists its rows; empties the name box.
    void carrega();
    // Finds the template named in the name box; on success its row is in
    // edit state and the window closes accepted.
    void abrir();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void itemClicado(QListWidgetItem* item);

    void ajustaGrade();
    QListWidget* m_documentosList;
    QLineEdit* m_nomeEdit;
    QPushButton* m_abrirButton;
    QPushButton* m_cancelaButton;
};
