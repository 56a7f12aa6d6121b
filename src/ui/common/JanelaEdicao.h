#pragma once
// The modal edit window of a catalogue: one record of a shared dataset.
//
// Contract with the caller: before showing the window modally (Modal::exibe),
// the caller puts the dataset into insert state (append) or edit state (edit).
// When shown, the window shows the record in its fields and gives the first
// field (primeiroCampo()) the focus. "Confirma" writes the fields, runs the
// checks, posts, clears `Cancelou` and closes, leaving the dataset's current
// row on the saved record. Closing in any other way ("Cancela", Esc, the
// close box) cancels the pending changes and leaves `Cancelou` as it was.
//
// Layout: a white banner with an icon and the bold title, the fields of the
// window in corpo(), the buttons "Confirma" and "Cancela" at the bottom
// right. Enter or Down moves to the next field, Up to the previous one, and a
// one-line field is trimmed when it loses the focus (NavegacaoCampos).
//
// A window derives from this class, builds its fields in corpo() (with its
// own layout), binds them with campos().texto(...), data(...) etc., and
// overrides verifica() with its checks in order:
//
//   bool TFrmCadMarcas::verifica()
//   {
//       if (dataset()->asString("descricao").isEmpty())
//           return falha("Informe a descrição da marca!", m_descricaoEdit);
//       if (duplicado(ConsultaDuplicado(...), "A marca '...' já foi ...", m_descricaoEdit))
//           return false;
//       return true;
//   }

#include "core/data/Dataset.h"
#include "core/registrations/Cadastros.h"
#include "ui/common/VinculoCampos.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class NavegacaoCampos;
class QLabel;
class QPushButton;

class JanelaEdicao : public QDialog {
    Q_OBJECT
public:
    // `titulo`: the caption; `faixa`: the bold title of the banner.
    JanelaEdicao(Dataset* dataset, const QString& titulo, const QString& faixa, QWidget* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    VinculoCampos& campos() { return m_campos; }
    QPushButton* botaoConfirma() const { return m_confirmaButton; }
    QPushButton* botaoCancela() const { return m_cancelaButton; }
    QLabel* faixa() const { return m_faixaLabel; }

public Q_SLOTS:
    // "Confirma": 1. write the fields as leaving them would; 2. verifica();
    // 3. post, `Cancelou` := false (unless setLimpaCancelou(false)),
    // aposGravar(), close. A refused check keeps the window open with
    // everything typed and the dataset still inserting or editing.
    virtual void Confirma();
    // "Cancela" (and Esc): close, cancelling the pending changes.
    void Cancela() { reject(); }

protected:
    // The area under the banner that holds the fields.
    QWidget* corpo() const { return m_corpo; }

    // A line edit of at most `maximo` characters.
    static QLineEdit* campoTexto(QWidget* pai, int maximo);
    // Puts a label over its field in a grid (the label on `linha`, the field below).
    static void rotulado(QGridLayout* g, const QString& rotulo, QWidget* campo, int linha, int coluna,
                         int colunas = 1);

    // Called when the window is shown, after the fields show the record and
    // before the first field takes the focus.
    virtual void aoExibir() {}
    // The window's checks in order; false stops "Confirma" (use falha()).
    virtual bool verifica() { return true; }
    // After the post, before the window closes.
    virtual void aposGravar() {}
    // The field that takes the focus when the window is shown; by default
    // the first field of the tab order.
    virtual QWidget* primeiroCampo() const;

    // Shows `mensagem` (information, OK), gives `campo` the focus (bringing
    // its tab to the front) and returns false, for `return falha(...)`.
    bool falha(const QString& mensagem, QWidget* campo);
    // The same for a check of the core, focusing the field bound to its column.
    bool falha(const Falha& f);
    // Runs the duplicate lookup on the scratch query; when it finds a row,
    // shows `mensagem` (information, OK), focuses `campo` and returns true.
    bool duplicado(const Consulta& consulta, const QString& mensagem, QWidget* campo);
    // Whether a successful "Confirma" clears `Cancelou` (default: yes).
    void setLimpaCancelou(bool limpa) { m_limpaCancelou = limpa; }

    void showEvent(QShowEvent* e) override;
    void done(int resultado) override;

private:
    Dataset* m_dataset;
    VinculoCampos m_campos;
    NavegacaoCampos* m_navegacao;
    QWidget* m_corpo;
    QLabel* m_faixaLabel;
    QPushButton* m_confirmaButton;
    QPushButton* m_cancelaButton;
    bool m_limpaCancelou = true;
};
