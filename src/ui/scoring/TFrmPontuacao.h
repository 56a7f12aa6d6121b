#pragma once
// The points table of one heat: how many championship points each finishing
// position earns. Opened from the heats window for the heat that is current
// in TBaterias; the rows live in the shared TPontuacaoBateria and one row is
// edited in TFrmCadPontuacao. "Padrão" replaces the whole table by one of the
// standard tables.
//
// Novo and Alterar need full access (Sessao::AcessoTotal); Excluir and Padrão
// need none. The key F3 and the menu entry "Cadastro" > "Novo" do nothing:
// the window has always behaved so.

#include <QDialog>

class Grade;
class Comandos;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

class TFrmPontuacao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPontuacao(QWidget* parent = nullptr);

    // The heat whose table is shown (0 while there is none).
    qint64 bateria() const { return m_idBateria; }

    Grade* grade() const { return m_grade; }
    QToolBar* barraFerramentas() const { return m_barra; }
    QMenuBar* barraMenus() const { return m_menus; }
    QMenu* menuCadastro() const { return m_menuCadastro; }
    // The menu of standard tables under "Padrão".
    QMenu* menuPadrao() const { return m_menuPadrao; }
    QToolButton* padraoButton() const { return m_padraoButton; }

public Q_SLOTS:
    // Opening: the table of the heat current in TBaterias, by position.
    void FormShow();
    // A new row with the next position, in the edit window.
    void Novo();
    // The selected row in the edit window.
    void Alterar();
    // The selected row deleted after a confirmation.
    void Excluir();
    // Adopts the standard table of that index (order of the "Padrão" menu).
    void AdotaPadrao(int indice);
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int resultado) override;

private:
    void montaComandos();
    void montaMenus();
    void montaBarra();
    bool trataTecla(QKeyEvent* e);
    QDialog* janelaEdicao() const;

    qint64 m_idBateria = 0;

    Comandos* m_comandos = nullptr;
    QAction* m_novoAcao = nullptr;
    QAction* m_alterarAcao = nullptr;
    QAction* m_excluirAcao = nullptr;
    QAction* m_sairAcao = nullptr;
    QMenuBar* m_menus = nullptr;
    QMenu* m_menuCadastro = nullptr;
    QToolBar* m_barra = nullptr;
    QToolButton* m_padraoButton = nullptr;
    QMenu* m_menuPadrao = nullptr;
    Grade* m_grade = nullptr;
};
