#pragma once
// The timing window: the race clock, the start/resume/finish buttons, the
// live standings, the passing history and the entry of passings for the heat
// selected in the heats list (TBaterias) when it is shown. The logic is in
// Cronometragem; this window binds it to the panels, grids, buttons, keys and
// menus.

#include "core/timing/Cronometragem.h"

#include <QDialog>
#include <QPointer>

class GradeCorrida;
class LuzDecodificador;
class PainelLCD;
class Comandos;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TFrmAlteraHistorico;
class TFrmTempos;
namespace Decodificador {
class Servico;
}

class TFrmDisplay : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDisplay(QWidget* parent = nullptr);

    Cronometragem& cronometragem() { return m_cronometragem; }

    // --- handlers ---------------------------------------------------------
    void LargadaClick();
    void ReiniciarClick();
    void EncerrarClick();
    void LancarClick();
    void Carregar();
    void ExibirTempos();
    void AdicionarVoltaPiloto();
    void RemoverVoltaPiloto();
    void AdicionarVoltaSemPiloto(bool doHistorico);
    void AlterarVolta();
    void RemoverVolta();
    void ClassificacaoDuploClique();
    void HistoricoDuploClique();

    // --- controls, for the tests -------------------------------------------
    QLineEdit* numeroEdit() const { return m_numeroEdit; }
    QPushButton* lancarButton() const { return m_lancarButton; }
    GradeCorrida* classificacaoGrade() const { return m_classificacaoGrade; }
    GradeCorrida* historicoGrade() const { return m_historicoGrade; }
    PainelLCD* painelDecorrido() const { return m_decorridoPainel; }
    PainelLCD* painelRestante() const { return m_restantePainel; }
    PainelLCD* painelVoltas() const { return m_voltasPainel; }
    PainelLCD* painelAdicionais() const { return m_adicionaisPainel; }
    QMenu* classificacaoMenu() const { return m_classificacaoMenu; }
    QMenu* historicoMenu() const { return m_historicoMenu; }
    QTimer* relogioTimer() const { return m_relogioTimer; }
    QTimer* recargaTimer() const { return m_recargaTimer; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void montaTela();
    void montaMenus();
    void atualizaPaineis();
    void ativaMudou(bool ativa);
    // The decoder's passings go to this heat while timing is active and the window is shown.
    void ligaDecodificador(bool liga);
    void focaNumero();
    void focaNumeroAposRecarga();
    void digitadoNaGrade(const QString& texto);
    TFrmAlteraHistorico* janelaAltera();
    TFrmTempos* janelaTempos();

    Cronometragem m_cronometragem;

    PainelLCD* m_decorridoPainel = nullptr;
    PainelLCD* m_restantePainel = nullptr;
    PainelLCD* m_voltasPainel = nullptr;
    PainelLCD* m_adicionaisPainel = nullptr;
    QToolButton* m_largadaButton = nullptr;
    QToolButton* m_reiniciarButton = nullptr;
    QToolButton* m_encerrarButton = nullptr;
    GradeCorrida* m_classificacaoGrade = nullptr;
    GradeCorrida* m_historicoGrade = nullptr;
    QLineEdit* m_numeroEdit = nullptr;
    LuzDecodificador* m_luzDecodificador = nullptr;
    QPointer<Decodificador::Servico> m_servico;
    QPushButton* m_lancarButton = nullptr;

    // Commands: Largada, Reiniciar and Encerrar (window keys F1 to F3); Lançar
    // and the passing without a driver (keys of the number field).
    Comandos* m_comandos = nullptr;
    Comandos* m_comandosNumero = nullptr;
    QAction* m_lancarAcao = nullptr;
    QAction* m_semPilotoNumeroAcao = nullptr;

    QMenu* m_classificacaoMenu = nullptr;
    QAction* m_exibirTemposAcao = nullptr;
    QAction* m_adicionarVoltaPilotoAcao = nullptr;
    QAction* m_removerVoltaPilotoAcao = nullptr;
    QAction* m_adicionarSemPilotoAcao = nullptr;
    QMenu* m_historicoMenu = nullptr;
    QAction* m_alterarVoltaAcao = nullptr;
    QAction* m_adicionarSemPilotoHistoricoAcao = nullptr;
    QAction* m_removerVoltaAcao = nullptr;

    QTimer* m_relogioTimer = nullptr;
    QTimer* m_recargaTimer = nullptr;

    // Made here when the program's registry has none (tests).
    TFrmAlteraHistorico* m_alteraLocal = nullptr;
    TFrmTempos* m_temposLocal = nullptr;
};
