#pragma once
// Field navigation of the edit windows: Enter and the Down arrow move to the
// next field, the Up arrow to the previous one, and leaving a line edit
// removes leading and trailing blanks from its text. Install on the window.

#include <QObject>

class QWidget;

class NavegacaoCampos : public QObject {
    Q_OBJECT
public:
    // Watches every line edit, combo box and spin box inside `janela`.
    explicit NavegacaoCampos(QWidget* janela);
    // Re-scans the window's fields (after adding fields later).
    void instala();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QWidget* m_janela;
};
