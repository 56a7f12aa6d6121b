#pragma once
// The main window: menu bar, tool bar with F1-F5 and Esc, the users
// drop-down menu, the status bar with the clock, the logo and the hidden
// backup panel. It opens the other windows, hands the choice of user to the
// sign-in window and runs the exit sequence.

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;
class AreaLogo;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Commands whose work is done elsewhere (backup and restore, the support
    // upload and the version check). Left empty, the command does nothing.
    struct Acoes {
        std::function<void()> gerarBackup;
        std::function<void()> restaurarBackup;
        // Runs on exit, before the connection is closed, when BackupAutomatico is set.
        std::function<void()> backupAutomatico;
        std::function<void()> enviarBanco;
        std::function<void()> verificarVersoes;
    };
    static Acoes& acoes();

    // Creation: screen-size warning, clock, everything disabled, the users
    // loaded into the drop-down menu; on an empty users table the first user
    // is asked for, and without one the program is ended (Finalizacao).
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Disables every tool button and menu item (the sign-off entry of the
    // users menu too, not the user names), then enables the users button.
    void DesabilitaTudo();
    // Opens QConfiguracoes, puts the version in the caption, enables every
    // command and disables the user names (only sign-off is offered).
    void AbilitaTudo();
    // Adds a user name entry for the current row of QUsuarios.
    void CarregarUsuario();
    // Shows the sign-in window for the user of a name entry.
    void VerUsuario(QAction* entrada);

    // Rebuilds the name entries from QUsuarios; disabled while a user is signed in.
    void RecarregaUsuarios();
    // After a successful sign-in: sign-off caption, commands, status panels.
    void UsuarioEntrou();
    // The signed-in user saved his own row: status panel and sign-off caption follow the new name.
    void UsuarioRenomeado();
    // "Efetuar logoff ...".
    void EfetuaLogoff();
    // A backup or restore is running: even the users button is disabled and
    // the window refuses to close. AbilitaTudo ends this state.
    void DesabilitaParaBackup();
    bool BackupEmExecucao() const;

    // Menu and button handlers.
    void UsuariosClick();      // users button and F1: the drop-down menu
    void CadUsuariosClick();   // "Cadastro" > "Usuários"
    void SetupMenuClick();     // "Ferramentas" > "Setup"
    void SetupBotaoClick();    // "Setup [F5]"
    void AjudaClick();
    void SobreClick();

    // Parts of the window for the commands that drive them and for tests.
    QToolButton* toolbutton1() const { return m_usuariosButton; }
    QMenu* MenuUsuarios() const { return m_menuUsuarios; }
    QAction* EntradaLogoff() const { return m_logoffAction; }
    QList<QAction*> EntradasUsuarios() const;
    // Every tool-bar command and menu item of the window (not the user names).
    QList<QAction*> Comandos() const;
    QAction* Comando(const QString& texto) const; // by caption
    QLabel* Painel(int indice) const;
    QWidget* PainelBackup() const;
    QLabel* RotuloBackup() const { return m_rotuloBackup; }
    QProgressBar* BarraBackup() const { return m_barraBackup; }
    QLabel* ImagemOrigem() const { return m_imagemOrigem; }
    QLabel* ImagemSeta() const { return m_imagemSeta; }
    QLabel* ImagemDestino() const { return m_imagemDestino; }
    QTimer* Timer2() const { return m_timerBackup; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void criaBarra();
    void criaMenus();
    void criaStatus();
    void criaPainelBackup();
    void atualizaRelogio();
    void primeiroUsuario();
    void removeEntradasUsuarios();
    void adicionaEntrada(const QString& nome);

    QToolButton* m_usuariosButton = nullptr;
    QAction* m_usuariosAction = nullptr;
    QAction* m_pilotosAction = nullptr;
    QAction* m_eventosAction = nullptr;
    QAction* m_bateriasAction = nullptr;
    QAction* m_setupAction = nullptr;
    QAction* m_sairAction = nullptr;
    QList<QAction*> m_barra;

    QMenu* m_menuUsuarios = nullptr;
    QAction* m_logoffAction = nullptr;
    QAction* m_separadorUsuarios = nullptr;
    QList<QAction*> m_menus; // every item of the menu bar, the menus themselves included

    QList<QLabel*> m_paineis;
    AreaLogo* m_logo = nullptr;
    QLabel* m_rotuloBackup = nullptr;
    QProgressBar* m_barraBackup = nullptr;
    QLabel* m_imagemOrigem = nullptr;
    QLabel* m_imagemSeta = nullptr;
    QLabel* m_imagemDestino = nullptr;
    QTimer* m_relogio = nullptr;
    QTimer* m_timerBackup = nullptr;
};
