#pragma once
// "Altera volta": the edit of one passing of the history. The checks and the
// rewriting of the passing are Cronometragem::AlteraPassagem; this window
// collects the instant and the race number.

#include "core/timing/Historico.h"

#include <QDialog>

class CampoMascara;
class Cronometragem;
class QLineEdit;
class QPushButton;

class TFrmAlteraHistorico : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAlteraHistorico(QWidget* parent = nullptr);

    // Fills the fields from the passing; `cronometragem` is the timing
    // window's, which writes the passing and reloads.
    void Preenche(const PassagemHistorico& passagem, Cronometragem* cronometragem);
    void ConfirmaClick();

    CampoMascara* dataEdit() const { return m_dataEdit; }
    QLineEdit* numeroEdit() const { return m_numeroEdit; }
    QLineEdit* pilotoEdit() const { return m_pilotoEdit; }
    QLineEdit* descricaoEdit() const { return m_descricaoEdit; }
    QPushButton* confirmaButton() const { return m_confirmaButton; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    Cronometragem* m_cronometragem = nullptr;
    qint64 m_idPassagem = 0;
    qint64 m_inscricao = 0; // of the passing as it was; 0 without driver

    QLineEdit* m_pilotoEdit = nullptr;
    QLineEdit* m_descricaoEdit = nullptr;
    CampoMascara* m_dataEdit = nullptr;
    QLineEdit* m_numeroEdit = nullptr;
    QPushButton* m_confirmaButton = nullptr;
    QPushButton* m_cancelaButton = nullptr;
};
