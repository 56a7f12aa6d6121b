#pragma once
// "Editor de Modelos": edits the RTF of a liability-term template (a row of
// modelos, held in edit state while open), inserts the placeholders from the
// "AutoTexto" menus, saves the row and writes a copy to an .rtf file.

#include <QDialog>
#include <QTextEdit>

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;

// The rich-text box: copies and pastes plain text only, leaves Esc to the
// window and reports the moments when the tool bar is brought in line.
class CaixaModelo : public QTextEdit {
    Q_OBJECT
public:
    explicit CaixaModelo(QWidget* parent = nullptr);

Q_SIGNALS:
    void estiloTalvezMudou();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

class TFrmModelos : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitulo = "Editor de Modelos";

    explicit TFrmModelos(QWidget* parent = nullptr);

    CaixaModelo* textoEdit() const { return m_textoEdit; }
    QMenuBar* menus() const { return m_menus; }
    QComboBox* fonteCombo() const { return m_fonteCombo; }
    QComboBox* tamanhoCombo() const { return m_tamanhoCombo; }
    QAction* salvarAction() const { return m_salvarAction; } // the tool bar button
    // The "AutoTexto" item of a submenu ("Bateria", "Evento", "Piloto") by its caption.
    QAction* acaoAutoTexto(const QString& submenu, const QString& item) const;

    bool modeloAberto() const { return m_modeloAberto; }
    bool modificado() const;

    // The commands of the menus and the tool bar.
    void Abrir();
    bool Salvar();
    void SalvarComo();
    void VerStilo();
    void Negrito();
    void Italico();
    void Sublinhado();
    void Alinha(Qt::Alignment alinhamento);
    void EscolheCor();
    void AplicaFonte();
    void AplicaTamanho();
    void InsereTexto(const QString& texto);
    // "Sair", Esc and the close box: asks about unsaved changes, then closes.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void montaMenus();
    void montaFerramentas();
    void montaAutoTexto(QMenu* autoTexto);
    QMenu* menuJustificar(QWidget* pai);
    void preencheFontes();
    // Binds the box to the current row of the templates dataset (in edit state).
    void vincula();
    // Unbinds the box; a row still in edit state leaves it with its changes discarded.
    void desvincula();
    // Writes the edited text to the row and puts the row back in edit state.
    bool gravaLinha();
    // The question of "Abrir" and of closing, when a template is open and modified.
    void perguntaSalvar();
    void aplicaFormato(const QTextCharFormat& formato);

    QMenuBar* m_menus;
    QToolBar* m_ferramentas;
    CaixaModelo* m_textoEdit;
    QStatusBar* m_statusBar;
    QMenu* m_autoTextoMenu = nullptr;

    QAction* m_abrirAction;
    QAction* m_salvarAction;     // tool bar button
    QAction* m_salvarMenuAction; // "Arquivo" > "Salvar" (Ctrl+S)
    QAction* m_salvarComoAction;
    QAction* m_sairAction;
    QAction* m_negritoAction;
    QAction* m_italicoAction;
    QAction* m_sublinhadoAction;
    QAction* m_esquerdaAction;
    QAction* m_centroAction;
    QAction* m_direitaAction;
    QAction* m_corAction;
    QComboBox* m_fonteCombo;
    QComboBox* m_tamanhoCombo;

    bool m_modeloAberto = false;
    bool m_fechando = false;
    // An activation that only ends a modal window shown over the editor
    // (the chooser, a message box) is not the user coming back to it.
    bool m_cobertoPorModal = false;
    bool m_abrindo = false;
};
