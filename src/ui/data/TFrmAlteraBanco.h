#pragma once
// The schema-upgrade window: shows each statement of trevolk.sql while it runs
// against the open database, then deletes the script and closes. The user
// cannot close it.

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QTimer;
class Database;

class TFrmAlteraBanco : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAlteraBanco(QWidget* parent = nullptr);

    // Shows the window modally and runs the script of the program folder on `db`.
    void Executa(Database& db);
    // The script run itself (after the window's delay).
    void ExecutaScript();

    QLabel* rotulo() const { return m_rotulo; }
    QProgressBar* barra() const { return m_barra; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override; // Esc does not close it
    void closeEvent(QCloseEvent* e) override;

private:
    Database* m_db = nullptr;
    QString m_arquivo;
    QLabel* m_rotulo;
    QProgressBar* m_barra;
    QTimer* m_timer;
    bool m_concluido = false;
};
