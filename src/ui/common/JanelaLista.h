#pragma once
// The list window of a catalogue: one table in a read-only grid, sorted by a
// clicked column title and searched as the user types, with the actions
// Novo, Alterar and Excluir, each made in a modal edit window (JanelaEdicao).
// A window derives from this class and describes itself once:
//
//   TFrmMarcas::TFrmMarcas(QWidget* parent)
//       : JanelaLista({.titulo = "Marcas", .dataset = &DM().TMarcas, .tabela = "marcas",
//                      .ordemPadrao = "descricao", .colunas = {{"descricao", "Descrição", 400}},
//                      .confirmaExclusao = "Confirma a exclusão da marca selecionada?",
//                      .janelaEdicao = &TFrmCadMarcas::staticMetaObject}, parent) {}
//
// Layout: fixed size (client area 787 x 477), centred; tool bar "Novo [F1]",
// "Alterar [F2]", "Excluir [F3]", "Localizar [F4]" (when the description asks
// for it) and "Sair [ESC]"; the grid, whose double-click is Alterar and whose
// context menu has "Novo", "Alterar", "Excluir"; the search panel, hidden,
// in the lower right corner; the menu "Cadastro" ("Novo", "Alterar",
// "Excluir", a separator, "Sair"), and further menus by adicionaMenu().
//
// Keys, seen by the window before its controls: Esc hides the search panel
// when it is shown, otherwise closes the window; F1 Novo, F2 Alterar,
// F3 Excluir, F4 Localizar (when present); also while the search field has
// the focus. A character typed in the grid opens the search panel with it.
//
// State kept for the life of the program (the window lives that long): the
// sort expression (text after "order by") and the search title (the caption
// of the column last clicked, lower case).
//
// Writes (Novo, Alterar, Excluir) need full access (Sessao::AcessoTotal).

#include "core/data/DatasetModel.h"

#include <QDialog>

class Comandos;
class Grade;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class TeclasJanela;

struct DescricaoLista {
    QString titulo{};                  // caption
    Dataset* dataset = nullptr;      // the list's dataset
    QString tabela{};                  // table or view listed (AbreLista)
    QString ordemPadrao{};             // "descricao", "datainicio desc"
    QList<ColunaGrade> colunas{};      // grid columns: field, title, width...
    QStringList colunasNaoTexto{};     // columns ordered by value (dates, numbers), not as text
    bool localizar = false;          // "Localizar [F4]" button and key
    bool buscaSoComFoco = false;     // search only while the search field has the focus
    bool alterarVazioInsere = false; // Alterar on an empty list starts a new record
    QString avisoExclusao{};           // warning (warning, OK) before the confirmation; none when empty
    QString confirmaExclusao{};        // confirmation (Yes/No) of Excluir
    const QMetaObject* janelaEdicao{}; // class of the edit window (window registry)
};

class JanelaLista : public QDialog {
    Q_OBJECT
public:
    explicit JanelaLista(DescricaoLista descricao, QWidget* parent = nullptr);

    const DescricaoLista& descricao() const { return m_descricao; }
    Dataset* dataset() const { return m_descricao.dataset; }
    QString ordem() const { return m_ordem; }
    QString tituloBusca() const { return m_tituloBusca; }

    Grade* grade() const { return m_grade; }
    QWidget* painelBusca() const { return m_painelBusca; }
    QLabel* rotuloBusca() const { return m_rotuloBusca; }
    QLineEdit* campoBusca() const { return m_campoBusca; }
    QToolBar* barraFerramentas() const { return m_barra; }
    QMenuBar* barraMenus() const { return m_menus; }
    QMenu* menuCadastro() const { return m_menuCadastro; }
    // A tool button by its caption ("Novo [F1]"), nullptr when absent.
    QToolButton* botao(const QString& texto) const;
    // The window's commands (Novo, Alterar, Excluir, Localizar, Sair).
    Comandos* comandos() const { return m_comandos; }
    // Adds a menu after "Cadastro" (e.g. "Relatórios").
    QMenu* adicionaMenu(const QString& titulo);

public Q_SLOTS:
    // Reloads the list with the current sort expression (the default one
    // when it is still empty); the first row becomes current.
    void Carregar();
    // Novo: level test, a new record (preparaNovo), the edit window. Also
    // called by other windows ("Cadastrar"), with this window hidden.
    void Novo();
    // Alterar: level test, the current record in edit state (preparaAlterar),
    // the edit window. Nothing on an empty list.
    void Alterar();
    // Excluir: level test; on a non-empty list the warning, the confirmation,
    // and unless No the current record is deleted (excluiAtual).
    void Excluir();
    // Localizar: an empty search field, the panel shown with the focus.
    void Localizar();
    void Sair() { reject(); }
    // Title click on the grid's column `coluna`.
    void OrdenaPorColuna(int coluna);
    // A character typed in the grid: the panel opens with it.
    void AbreBuscaDigitando(const QString& texto);
    void EscondeBusca();

protected:
    // What differs per catalogue; the defaults work on the list's dataset.
    // Puts the edited dataset into insert state.
    virtual void preparaNovo();
    // Puts the edited dataset into edit state on the current record; false
    // when there is nothing to edit.
    virtual bool preparaAlterar();
    // Deletes the current record.
    virtual void excluiAtual();
    // The edit window; by default the registered window named in the description.
    virtual QDialog* janelaEdicao() const;

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int resultado) override;

private:
    bool trataTecla(QKeyEvent* e);
    void buscaTexto(const QString& texto);
    void posicionaPainel();
    QString textoDaLinha(int linha, const QString& coluna) const;

    DescricaoLista m_descricao;
    QString m_ordem;
    QString m_tituloBusca;

    QMenuBar* m_menus;
    QMenu* m_menuCadastro;
    QToolBar* m_barra;
    Grade* m_grade;
    QWidget* m_painelBusca;
    QLabel* m_rotuloBusca;
    QLineEdit* m_campoBusca;
    TeclasJanela* m_teclas;
    Comandos* m_comandos;
};
