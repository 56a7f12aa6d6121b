#pragma once
// Start-up of the windowed program. Inicia builds the application objects
// and runs until the main window closes; the Inicio object does the same in
// steps, so that a test can build everything without entering the event loop.

#include <QStringList>
#include <memory>

class QWidget;
class TDM;
class TForm1;
class TFrmInicial;
namespace Decodificador {
class Servico;
}

// The windows created at start, in their order, after the data module and
// the main window.
QStringList ListaJanelas();

// What the data module asks of the windows: showing the setup window (the
// one created at start, or one made for the occasion), whether it is on
// screen, and the busy cursor.
void InstalaGanchosDM(TDM& dm);

class Inicio {
public:
    Inicio();
    ~Inicio();
    Inicio(const Inicio&) = delete;
    Inicio& operator=(const Inicio&) = delete;

    // Splash window, secondary display (hidden), data module, main window and
    // every window of the list that exists, the splash bar advancing after
    // each. False when the program must end already (no first user).
    bool Cria();
    // Hides the splash window, shows the main window and runs until the
    // program is ended. Returns the exit code.
    int Executa();

    TFrmInicial* Splash() const { return m_splash.get(); }
    QWidget* Display2() const { return m_display2; }
    TDM* DataModule() const { return m_dm.get(); }
    TForm1* JanelaPrincipal() const { return m_principal; }

private:
    std::unique_ptr<TFrmInicial> m_splash;
    std::unique_ptr<QWidget> m_reservaDisplay2; // stands in until the real display exists
    QWidget* m_display2 = nullptr;
    std::unique_ptr<TDM> m_dm;
    // The transponder decoder, connected from start when the settings say so.
    std::unique_ptr<Decodificador::Servico> m_decodificador;
    TForm1* m_principal = nullptr;
};

// What the application shows of itself on a Linux desk: Qt's own dialogs and
// buttons in Brazilian Portuguese (Qt's translations), numbers and dates of
// the widgets in the pt_BR locale, and the program's icon on every window and
// in the task bar.
void PreparaAplicacao();

// A program installed system-wide keeps its files in the user's data folder;
// the first start there finds a new, empty database instead of none.
void PreparaPastaDoUsuario();

// The program: application, message boxes, program folder, start-up, run.
int Inicia(int argc, char* argv[]);
