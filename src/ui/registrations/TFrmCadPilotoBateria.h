#pragma once
// The inscription window: one driver in one heat (TPilotosBateria in insert
// or edit state) with start position, vehicle, category, number and team.
// It stays open after each "Salvar", and lists the same driver's inscriptions
// in the heats of the event, where "Adicionar" enters him in one more heat
// and "Excluir" takes him out of one; it closes itself when the driver's last
// inscription in the event goes.

#include "ui/common/JanelaEdicao.h"

class ComboLookup;
class Comandos;
class QAction;
class Grade;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmCadPilotoBateria : public JanelaEdicao {
    Q_OBJECT
public:
    explicit TFrmCadPilotoBateria(QWidget* parent = nullptr);

    // True when at least one inscription was saved since the window was shown.
    bool salvou() const { return m_salvou; }

public Q_SLOTS:
    // "Salvar": the checks in order, then the save; the window stays open.
    void Confirma() override;
    // The driver: picked in TFrmLocPiloto (with a letter preset in its search
    // field) or registered anew in TFrmCadPilotos.
    void LocalizarPiloto(const QString& letra = QString());
    void CadastrarPiloto();
    void CadastrarVeiculo();
    void CadastrarCategoria();
    // The driver's grid: one more heat of the event, or one heat less.
    void Adicionar();
    void Excluir();

protected:
    void aoExibir() override;
    QWidget* primeiroCampo() const override;
    void done(int resultado) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // The id of the selected event.
    static QVariant idEvento();
    // Reopens the driver's inscriptions in the event, on the row of this inscription's heat.
    void recarregaBateriasDoPiloto();
    // A move in the driver's grid (a click, or a refresh while it is attached).
    void MudouBateriaDoPiloto();
    void carregaInscricao(const QVariant& id);
    // The driver's last inscription in the event went: refresh the heats
    // window's inscriptions and close.
    void fechaSemInscricoes();
    void defineCampo(const QString& coluna, const QVariant& valor);
    void propoeTransponder();

    bool m_salvou = false;
    bool m_gradeLigada = false;
    bool m_carregando = false;

    QLineEdit* m_ordemEdit = nullptr;
    QLineEdit* m_pilotoEdit = nullptr;
    Comandos* m_comandosPiloto = nullptr;
    QAction* m_localizarAcao = nullptr;
    QAction* m_cadastrarPilotoAcao = nullptr;
    QToolButton* m_localizarButton = nullptr;
    QToolButton* m_cadastrarPilotoButton = nullptr;
    ComboLookup* m_veiculoCombo = nullptr;
    ComboLookup* m_categoriaCombo = nullptr;
    QLineEdit* m_numeroEdit = nullptr;
    QLineEdit* m_equipeEdit = nullptr;
    QLineEdit* m_transponderEdit = nullptr;
    Grade* m_bateriasGrade = nullptr;
    QPushButton* m_adicionarButton = nullptr;
    QPushButton* m_excluirButton = nullptr;
};
