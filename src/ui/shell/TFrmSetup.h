#pragma once
// The setup window: the company data and the timing options of the settings
// row (QConfiguracoes), and the workstation's settings of trevolk.ini
// (database, backups, secondary display). "Confirma" checks, saves, writes
// trevolk.ini and reconnects.

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class GrupoDecodificador;
namespace Decodificador {
struct Config;
}
class AbaOnline;

class TFrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetup(QWidget* parent = nullptr);
    ~TFrmSetup() override;

    // True while a setup window is on screen (the data module then does not
    // show it again when it reconnects from inside it).
    static bool EmExibicao();

    // The file and folder choosers and the monitor count. Tests put their
    // own answers here; empty functions use the real dialogs and screens.
    // An empty text is a cancelled dialog.
    static std::function<QString()>& EscolheBanco();
    static std::function<QString(const QString& titulo)>& EscolhePasta();
    static std::function<int()>& ContaMonitores();

    void LocalizarBancoClick();
    void LocalizarBackupClick();
    void LocalizarBackupAutomaticoClick();
    void ConfirmaClick();
    void CancelaClick();

    enum Aba { AbaEmpresa = 0, AbaBanco = 1, AbaBackup = 2, AbaGerais = 3, AbaDecodificador = 4, AbaServicos = 5 };
    QTabWidget* Abas() const { return m_abas; }
    QLineEdit* Empresa() const { return m_empresaEdit; }
    QLineEdit* Cidade() const { return m_cidadeEdit; }
    QLineEdit* Endereco() const { return m_enderecoEdit; }
    QLineEdit* Numero() const { return m_numeroEdit; }
    QLineEdit* Bairro() const { return m_bairroEdit; }
    QLineEdit* Complemento() const { return m_complementoEdit; }
    QLineEdit* Cnpj() const { return m_cnpjEdit; }
    QLineEdit* CaminhoBanco() const { return m_caminhoBancoEdit; }
    QPushButton* LocalizarBanco() const { return m_localizarBancoButton; }
    QPushButton* LocalizarBackupAutomatico() const { return m_localizarBackupAutomaticoButton; }
    class GrupoServidorBanco* ServidorBanco() const { return m_servidorBanco; }
    QLineEdit* CaminhoBackup() const { return m_caminhoBackupEdit; }
    QCheckBox* BackupAutomatico() const { return m_backupAutomaticoCheck; }
    QLineEdit* CaminhoBackupAutomatico() const { return m_caminhoBackupAutomaticoEdit; }
    QCheckBox* PermiteInsert() const { return m_permiteInsertCheck; }
    QCheckBox* PermiteClick() const { return m_permiteClickCheck; }
    QCheckBox* PermiteManipulacao() const { return m_permiteManipulacaoCheck; }
    QCheckBox* DisplaySecundario() const { return m_displayCheck; }
    QComboBox* Monitor() const { return m_monitorCombo; }
    QLabel* MonitorLabel() const { return m_monitorLabel; }
    AbaOnline* PainelOnline() const { return m_abaOnline; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    struct CampoTexto {
        QLineEdit* campo;
        QString coluna;
    };
    struct CampoMarca {
        QCheckBox* campo;
        QString coluna;
    };

    QWidget* criaAbaEmpresa();
    QWidget* criaAbaBanco();
    QWidget* criaAbaBackup();
    QWidget* criaAbaGerais();
    QWidget* criaAbaDecodificador();
    static void GravaDecodificador(const Decodificador::Config& config);
    // The settings row in edit mode (or appending), as when the window is shown.
    static void editaConfiguracao();
    void carregaCampos();
    void gravaCampos();
    void escreve(const QString& coluna, const QVariant& valor);
    void mostraFalha(int falha);
    void preparaMonitores();
    // The folder dialog of both backup paths; empty when cancelled.
    QString escolhePastaBackup();

    QTabWidget* m_abas;
    QLineEdit* m_empresaEdit;
    QLineEdit* m_cidadeEdit;
    QLineEdit* m_enderecoEdit;
    QLineEdit* m_numeroEdit;
    QLineEdit* m_bairroEdit;
    QLineEdit* m_complementoEdit;
    QLineEdit* m_cnpjEdit;
    QLineEdit* m_caminhoBancoEdit;
    QPushButton* m_localizarBancoButton;
    class GrupoServidorBanco* m_servidorBanco = nullptr;
    QLineEdit* m_caminhoBackupEdit;
    QPushButton* m_localizarBackupButton;
    QCheckBox* m_backupAutomaticoCheck;
    QLineEdit* m_caminhoBackupAutomaticoEdit;
    QPushButton* m_localizarBackupAutomaticoButton;
    QCheckBox* m_permiteInsertCheck;
    QCheckBox* m_permiteClickCheck;
    QCheckBox* m_permiteManipulacaoCheck;
    QCheckBox* m_displayCheck;
    GrupoDecodificador* m_decodificador = nullptr;
    QLabel* m_monitorLabel;
    QComboBox* m_monitorCombo;
    AbaOnline* m_abaOnline;
    QPushButton* m_confirmaButton;
    QPushButton* m_cancelaButton;
    QList<CampoTexto> m_textos;
    QList<CampoMarca> m_marcas;
    bool m_carregando = false;
};
