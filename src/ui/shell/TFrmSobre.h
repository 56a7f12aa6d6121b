#pragma once
// The about box: banner, the program's title, its version line and the web
// address, which opens in the browser when clicked.

#include <QDialog>

class QLabel;
class QPushButton;

class TFrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget* parent = nullptr);

    // The vendor's web address shown in the link.
    static QString EnderecoSite();

    QLabel* Titulo() const { return m_tituloLabel; }
    QLabel* Versao() const { return m_versaoLabel; }
    QLabel* Link() const { return m_linkLabel; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_tituloLabel;
    QLabel* m_versaoLabel;
    QLabel* m_linkLabel;
    QPushButton* m_okButton;
};
