#pragma once
// The users list: a grid of QUsuarios (name and level) with "Novo",
// "Alterar" and "Excluir". Shown without blocking the main window; when it
// closes, the main window's users menu is rebuilt.

#include <QDialog>

class Comandos;
class Grade;
class QAction;

class TFrmUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUsuarios(QWidget* parent = nullptr);

    void NovoClick();
    void AlterarClick();
    void ExcluirClick();

    Grade* grade() const { return m_grade; }
    QAction* NovoAction() const { return m_novoAction; }
    QAction* AlterarAction() const { return m_alterarAction; }
    QAction* ExcluirAction() const { return m_excluirAction; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // The users, opened when a reconnection closed them.
    static void abreUsuarios();

    Grade* m_grade;
    Comandos* m_comandos;
    QAction* m_novoAction;
    QAction* m_alterarAction;
    QAction* m_excluirAction;
};
