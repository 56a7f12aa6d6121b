#pragma once
// The heats window, the operator's hub for a meeting: the event box, the
// event's heats and, under them, the drivers inscribed in the selected heat.
// From here heats are added and edited (TFrmCadBaterias), inscriptions are
// made (TFrmCadPilotoBateria), and the points table, the reports, the
// liability terms and the timing of a heat are reached.

#include <QDialog>

class ComboLookup;
class Comandos;
class Grade;
class QAction;
class QMenu;
class QToolBar;

class TFrmBaterias : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBaterias(QWidget* parent = nullptr);

    // The sort expression of the heats list; kept for the life of the program.
    QString ordem() const { return m_ordem; }

public Q_SLOTS:
    // Opening: events by latest start, the heats of the current event.
    void FormShow();
    // Loads the heats of the selected event (also after an event is chosen
    // and after a title click).
    void Carregar();
    // Heats.
    void Novo();
    void Alterar();
    void Excluir();
    // Inscriptions of the selected heat.
    void IncluirInscricao();
    void AlterarInscricao();
    void ExcluirInscricao();
    // Points table of the selected heat and the start of its timing.
    void Pontuacao();
    void Iniciar();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int resultado) override;

private:
    void montaComandos();
    QToolBar* montaBarra();
    void montaMenus();
    void montaGrades();
    bool trataTecla(QKeyEvent* e);
    void mostraEventoAtual();
    void tituloClicado(int coluna);
    // The inscriptions grid follows the selected heat.
    void SeguirBateria();
    // Place of the liability-term question after an inscription was saved.
    void OfereceTermoAposInscricao();

    QString m_ordem;

    Comandos* m_comandos = nullptr;
    ComboLookup* m_eventoCombo = nullptr;
    Grade* m_bateriasGrade = nullptr;
    Grade* m_inscritosGrade = nullptr;

    QAction* m_novoAcao = nullptr;
    QAction* m_alterarAcao = nullptr;
    QAction* m_excluirAcao = nullptr;
    QAction* m_pontuacaoAcao = nullptr;
    QAction* m_pilotosAcao = nullptr;
    QAction* m_iniciarAcao = nullptr;
    QAction* m_sairAcao = nullptr;
    QAction* m_alterarInscricaoAcao = nullptr;
    QAction* m_excluirInscricaoAcao = nullptr;

    QMenu* m_bateriasMenu = nullptr;
    QMenu* m_inscritosMenu = nullptr;
};
