#include "ui/shell/Inicio.h"

#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "core/decoder/Servico.h"
#include "core/shell/Finalizacao.h"
#include "ui/common/CaixaMensagens.h"
#include "ui/common/Posicao.h"
#include "ui/data/JanelasDados.h"
#include "ui/data/TFrmAlteraBanco.h"
#include "ui/documents/JanelasDocumentos.h"
#include "ui/maintenance/BackupPrincipal.h"
#include "ui/maintenance/JanelasManutencao.h"
#include "ui/maintenance/OnlinePrincipal.h"
#include "ui/registrations/JanelasCadastros.h"
#include "ui/reports/JanelasRelatorios.h"
#include "ui/scoring/JanelasPontuacao.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/Imagens.h"
#include "ui/shell/JanelasShell.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TFrmInicial.h"
#include "ui/shell/TFrmSetup.h"
#include "ui/timing/JanelasCronometragem.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

QStringList ListaJanelas()
{
    return {
        QStringLiteral("TFrmSetup"),          QStringLiteral("TFrmCadUsu"),        QStringLiteral("TFrmUsuarios"),
        QStringLiteral("TFrmSenha"),          QStringLiteral("TFrmEvolucao"),      QStringLiteral("TFrmAlteraBanco"),
        QStringLiteral("TFrmCadEventos"),     QStringLiteral("TFrmMarcas"),        QStringLiteral("TFrmCadMarcas"),
        QStringLiteral("TFrmVeiculos"),       QStringLiteral("TFrmCadVeiculos"),   QStringLiteral("TFrmBaterias"),
        QStringLiteral("TFrmCadBaterias"),    QStringLiteral("TFrmCadPilotos"),    QStringLiteral("TFrmPilotos"),
        QStringLiteral("TFrmCadPilotoBateria"), QStringLiteral("TFrmLocPiloto"),   QStringLiteral("TFrmDisplay"),
        QStringLiteral("TFrmModelos"),        QStringLiteral("TFrmAbreModelo"),    QStringLiteral("TFrmAlteraHistorico"),
        QStringLiteral("TFrmTempos"),         QStringLiteral("TFrmRelatorios"),    QStringLiteral("TFrmSobre"),
        QStringLiteral("TFrmLocBateria"),     QStringLiteral("TFrmCadCampeonato"), QStringLiteral("TFrmCadCategorias"),
        QStringLiteral("TFrmCampeonatos"),    QStringLiteral("TFrmEventos"),       QStringLiteral("TFrmCategorias"),
        QStringLiteral("TFrmPontuacao"),      QStringLiteral("TFrmCadPontuacao"),
    };
}

namespace {
// The window of that class from whichever folder makes it.
QWidget* criaJanela(const QString& classe)
{
    using Fabrica = QWidget* (*)(const QString&);
    static const Fabrica fabricas[] = {CriaJanelaShell,      CriaJanelaDados,      CriaJanelaCadastros,
                                       CriaJanelaCronometragem, CriaJanelaPontuacao, CriaJanelaRelatorios,
                                       CriaJanelaDocumentos, CriaJanelaManutencao};
    for (Fabrica f : fabricas)
        if (QWidget* w = f(classe))
            return w;
    return nullptr;
}
} // namespace

void InstalaGanchosDM(TDM& dm)
{
    dm.ganchos.mostraSetup = [] {
        // Already on screen: the reconnection comes from inside it.
        if (TFrmSetup::EmExibicao())
            return;
        if (auto* setup = Janelas::obtem<TFrmSetup>()) {
            setup->exec();
            return;
        }
        // Before the windows exist: one made for the occasion.
        TFrmSetup setup;
        setup.exec();
    };
    dm.ganchos.setupAtivo = [] { return TFrmSetup::EmExibicao(); };
    // A pending trevolk.sql: a window made for the occasion runs it.
    dm.ganchos.alteraBanco = [&dm] {
        TFrmAlteraBanco janela;
        janela.Executa(dm.db);
    };
    dm.ganchos.cursorOcupado = [](bool ocupado) {
        if (ocupado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
}

void PreparaAplicacao()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogo : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        auto* traducao = new QTranslator(qApp);
        if (traducao->load(brasil, catalogo, QStringLiteral("_"), pasta))
            QCoreApplication::installTranslator(traducao);
        else
            delete traducao;
    }
    QApplication::setWindowIcon(Imagens::Icone());
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.trevolk.Trevolk"));
    InstalaPosicaoDasJanelas();
}

void PreparaPastaDoUsuario()
{
    if (!PastaNosDadosDoUsuario())
        return;
    const QString banco = PastaPrograma() + QStringLiteral("trevolk.dat");
    if (QFileInfo::exists(banco) || QFileInfo::exists(PastaPrograma() + QStringLiteral("trevolk.ini")))
        return;
    try {
        Database::criaBanco(banco);
    } catch (const DbError&) {
        // Start-up then reports the missing database as usual.
    }
}

Inicio::Inicio() = default;

Inicio::~Inicio()
{
    // Windows first: they show the data module's datasets.
    Janelas::destroiTodas();
    m_reservaDisplay2.reset();
    m_splash.reset();
    m_decodificador.reset();
    if (m_dm)
        m_dm->db.fecha();
    m_dm.reset();
}

bool Inicio::Cria()
{
    // 2. The splash window (working directory, tool tips).
    m_splash = std::make_unique<TFrmInicial>();

    // 3. The secondary display, hidden until a heat is run.
    m_display2 = CriaJanelaCronometragem(QStringLiteral("TFrmDisplay2"));
    if (m_display2) {
        Janelas::registra(m_display2);
    } else {
        m_reservaDisplay2 = std::make_unique<QWidget>();
        m_reservaDisplay2->setObjectName(QStringLiteral("TFrmDisplay2"));
        m_display2 = m_reservaDisplay2.get();
    }
    m_display2->hide();

    // 4. The splash on screen.
    m_splash->Barra()->setMaximum(38);
    m_splash->show();
    QCoreApplication::processEvents();

    // 5. Data module, main window, the windows of the list.
    m_dm = std::make_unique<TDM>();
    InstalaGanchosDM(*m_dm);
    m_dm->DataModuleCreate();
    m_decodificador = std::make_unique<Decodificador::Servico>(m_dm->db);
    m_decodificador->aplica(Decodificador::Config::Ler(PastaPrograma()));
    m_splash->Avanca();

    m_principal = new TForm1;
    InstalaBackup(*m_principal);
    InstalaOnline(*m_principal);
    Janelas::registra(m_principal);
    m_splash->Avanca();
    if (Finalizacao::Pedida()) {
        m_splash->hide();
        return false;
    }

    for (const QString& classe : ListaJanelas()) {
        Janelas::registra(criaJanela(classe));
        m_splash->Avanca();
    }
    m_splash->hide();
    return true;
}

int Inicio::Executa()
{
    m_splash->hide();
    // Without a window manager "maximised" means nothing: start at the size
    // of the screen's work area so the window still fills it.
    if (QScreen* tela = m_principal->screen())
        m_principal->setGeometry(tela->availableGeometry());
    m_principal->showMaximized();
    if (Finalizacao::Pedida())
        return Finalizacao::Codigo();
    // A big database is checked for damage once the window is up.
    QTimer::singleShot(0, m_dm.get(), [dm = m_dm.get()] { dm->VerificaIntegridadePendente(); });
    return QApplication::exec();
}

int Inicia(int argc, char* argv[])
{
    // 1. The window system and the application's name.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevolk"));
    QApplication::setQuitOnLastWindowClosed(false);
    EscolhePastaPrograma(QApplication::arguments().mid(1), QApplication::applicationDirPath());
    PreparaAplicacao();
    PreparaPastaDoUsuario();

    CaixaMensagens caixa;
    Mensagens::instala(&caixa);
    int codigo = 0;
    {
        Inicio inicio;
        if (inicio.Cria())
            codigo = inicio.Executa();
    }
    Mensagens::instala(nullptr);
    return codigo;
}
