#include "ui/shell/TForm1.h"

#include "core/common/Mensagens.h"
#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "core/shell/Finalizacao.h"
#include "core/shell/Principal.h"
#include "core/shell/Sessao.h"
#include "ui/common/Protegido.h"
#include "ui/documents/TFrmModelos.h"
#include "ui/registrations/TFrmBaterias.h"
#include "ui/registrations/TFrmCampeonatos.h"
#include "ui/registrations/TFrmCategorias.h"
#include "ui/registrations/TFrmEventos.h"
#include "ui/registrations/TFrmMarcas.h"
#include "ui/registrations/TFrmPilotos.h"
#include "ui/registrations/TFrmVeiculos.h"
#include "ui/publishing/ResultadosAoVivo.h"
#include "ui/shell/Imagens.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/TFrmCadUsu.h"
#include "ui/shell/TFrmSenha.h"
#include "ui/shell/TFrmSetup.h"
#include "ui/shell/TFrmSobre.h"
#include "ui/shell/TFrmUsuarios.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The window's white client area: logo.bmp of the program folder (or the
// program's banner when there is none) drawn centred, and the backup panel
// kept in the middle.
class AreaLogo : public QWidget {
public:
    explicit AreaLogo(QWidget* parent)
        : QWidget(parent)
        , painel(new QFrame(this))
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        painel->hide();
    }

    QFrame* painel;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // The picture is read again on every resize, so a logo put into the
        // program folder shows up without restarting; a file that cannot be
        // read (or none) shows the program's banner.
        const QString arquivo = PastaPrograma() + QStringLiteral("logo.bmp");
        m_logo = QFileInfo::exists(arquivo) ? QPixmap(arquivo) : QPixmap();
        if (m_logo.isNull())
            m_logo = Imagens::Banner();
        painel->adjustSize();
        painel->move(Principal::PosicaoCentralizada(size(), painel->size()));
        QWidget::resizeEvent(e);
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        if (m_logo.isNull())
            return;
        QPainter g(this);
        g.drawPixmap(Principal::PosicaoLogo(size(), m_logo.size()), m_logo);
    }

private:
    QPixmap m_logo;
};

TForm1::Acoes& TForm1::acoes()
{
    static Acoes a;
    return a;
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(Principal::Titulo());
    m_logo = new AreaLogo(this);
    setCentralWidget(m_logo);
    criaBarra();
    criaMenus();
    criaStatus();
    criaPainelBackup();

    m_relogio = new QTimer(this);
    m_relogio->setInterval(1000);
    connect(m_relogio, &QTimer::timeout, this, &TForm1::atualizaRelogio);
    m_timerBackup = new QTimer(this);
    m_timerBackup->setInterval(250);

    // 1. Screen size.
    const QScreen* tela = QGuiApplication::primaryScreen();
    const QString aviso = Principal::MensagemResolucao(tela ? tela->geometry().width() : 0);
    if (!aviso.isEmpty())
        Mensagens::erro(aviso);

    // 2. Date and time.
    atualizaRelogio();
    m_relogio->start();

    // 3. Nothing but the users button until somebody signs in.
    DesabilitaTudo();
    m_usuariosButton->setVisible(true);

    // 4. and 5. The users, or the first user.
    Dataset& usuarios = DM().QUsuarios;
    const bool aberto = Protegido([&] { Usuarios::AbreLista(usuarios); });
    if (aberto && usuarios.isEmpty()) {
        primeiroUsuario();
        if (Finalizacao::Pedida())
            return;
    }

    // 6. One entry per user.
    RecarregaUsuarios();
}

TForm1::~TForm1() = default;

void TForm1::primeiroUsuario()
{
    Dataset& usuarios = DM().QUsuarios;
    Mensagens::informacao(QStringLiteral("Não existem usuários cadastrados! Você deverá cadastra um usuário e uma "
                                         "senha para posterior acesso!"));
    {
        TFrmCadUsu cadastro;
        Protegido([&] { usuarios.append(); });
        cadastro.DefineNivel(Sessao::AcessoTotal);
        cadastro.exec();
    }
    if (!usuarios.isOpen() || usuarios.isEmpty()) {
        Mensagens::erro(QStringLiteral("O sistema será finalizado!"));
        Finalizacao::Finaliza();
    }
}

void TForm1::criaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraFerramentas"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setIconSize(QSize(32, 32));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, barra);

    m_menuUsuarios = new QMenu(this);
    m_logoffAction = m_menuUsuarios->addAction(Principal::TextoLogoff());
    connect(m_logoffAction, &QAction::triggered, this, &TForm1::EfetuaLogoff);
    m_separadorUsuarios = m_menuUsuarios->addSeparator();

    m_usuariosAction = new QAction(Imagens::IconeBarra(QStringLiteral("U"), QColor(30, 90, 170)),
                                   QStringLiteral("     Usuários [F1]    "), this);
    m_usuariosAction->setToolTip(QStringLiteral("Selecionar\nusuário"));
    connect(m_usuariosAction, &QAction::triggered, this, &TForm1::UsuariosClick);
    m_usuariosButton = new QToolButton(barra);
    m_usuariosButton->setObjectName(QStringLiteral("toolbutton1"));
    m_usuariosButton->setDefaultAction(m_usuariosAction);
    m_usuariosButton->setMenu(m_menuUsuarios);
    m_usuariosButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_usuariosButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_usuariosButton->setIconSize(QSize(32, 32));
    barra->addWidget(m_usuariosButton);
    barra->addSeparator();

    auto botao = [&](const QString& simbolo, const QColor& cor, const QString& texto, auto handler) {
        QAction* a = barra->addAction(Imagens::IconeBarra(simbolo, cor), texto);
        connect(a, &QAction::triggered, this, handler);
        m_barra << a;
        return a;
    };
    m_pilotosAction = botao(QStringLiteral("P"), QColor(0, 130, 70), QStringLiteral("Pilotos [F2]"),
                            [] { Janelas::exibeModal<TFrmPilotos>(); });
    m_eventosAction = botao(QStringLiteral("E"), QColor(200, 110, 0), QStringLiteral("Eventos [F3]"),
                            [] { Janelas::exibeModal<TFrmEventos>(); });
    m_bateriasAction = botao(QStringLiteral("B"), QColor(150, 40, 150), QStringLiteral("Baterias [F4]"),
                             [] { Janelas::exibeModal<TFrmBaterias>(); });
    m_setupAction = botao(QStringLiteral("S"), QColor(90, 90, 90), QStringLiteral("Setup [F5]"),
                          [this] { SetupBotaoClick(); });
    m_sairAction = botao(QStringLiteral("X"), QColor(190, 30, 30), QStringLiteral("Sair [ESC]"),
                         [this] { close(); });
}

void TForm1::criaMenus()
{
    QMenuBar* barra = menuBar();
    auto item = [&](QMenu* menu, const QString& texto, auto handler) {
        QAction* a = menu->addAction(texto);
        connect(a, &QAction::triggered, this, handler);
        m_menus << a;
        return a;
    };
    auto separador = [&](QMenu* menu) { m_menus << menu->addSeparator(); };
    auto janela = [](const QMetaObject& classe) {
        return [&classe] { Janelas::exibeModal(classe); };
    };
    auto acao = [](std::function<void()> Acoes::*membro) {
        return [membro] {
            if (const auto& f = acoes().*membro)
                f();
        };
    };

    QMenu* cadastro = barra->addMenu(QStringLiteral("Cadastro"));
    m_menus << cadastro->menuAction();
    item(cadastro, QStringLiteral("Baterias"), janela(TFrmBaterias::staticMetaObject));
    item(cadastro, QStringLiteral("Campeonatos"), janela(TFrmCampeonatos::staticMetaObject));
    item(cadastro, QStringLiteral("Categorias"), janela(TFrmCategorias::staticMetaObject));
    item(cadastro, QStringLiteral("Eventos"), janela(TFrmEventos::staticMetaObject));
    item(cadastro, QStringLiteral("Marcas"), janela(TFrmMarcas::staticMetaObject));
    item(cadastro, QStringLiteral("Pilotos"), janela(TFrmPilotos::staticMetaObject));
    item(cadastro, QStringLiteral("Usuários"), [this] { CadUsuariosClick(); });
    item(cadastro, QStringLiteral("Veículos"), janela(TFrmVeiculos::staticMetaObject));

    QMenu* ferramentas = barra->addMenu(QStringLiteral("Ferramentas"));
    m_menus << ferramentas->menuAction();
    item(ferramentas, QStringLiteral("Gerar backup"), acao(&Acoes::gerarBackup));
    item(ferramentas, QStringLiteral("Restaurar backup"), acao(&Acoes::restaurarBackup));
    separador(ferramentas);
    item(ferramentas, QStringLiteral("Editor de modelos"), janela(TFrmModelos::staticMetaObject));
    separador(ferramentas);
    item(ferramentas, QStringLiteral("Setup"), [this] { SetupMenuClick(); });

    QMenu* ajuda = barra->addMenu(QStringLiteral("Ajuda"));
    m_menus << ajuda->menuAction();
    item(ajuda, QStringLiteral("Help"), [this] { AjudaClick(); });
    separador(ajuda);
    item(ajuda, QStringLiteral("Sobre"), [this] { SobreClick(); });
    item(ajuda, QStringLiteral("Enviar banco de dados ao servidor"), acao(&Acoes::enviarBanco));
    item(ajuda, QStringLiteral("Verificar novas versões"), acao(&Acoes::verificarVersoes));

    QAction* sair = barra->addAction(QStringLiteral("Sair"));
    connect(sair, &QAction::triggered, this, [this] { close(); });
    m_menus << sair;
}

void TForm1::criaStatus()
{
    // Five panels laid out from the right edge: 0 (user) is the rightmost.
    static const int larguras[] = {250, 250, 250, 50, 50};
    for (int i = 0; i < 5; ++i) {
        auto* painel = new QLabel(this);
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setFixedWidth(larguras[i]);
        m_paineis << painel;
    }
    for (int i = 4; i >= 0; --i)
        statusBar()->addPermanentWidget(m_paineis.at(i));
    statusBar()->setSizeGripEnabled(false);
    m_paineis.at(0)->setText(QStringLiteral("USUÁRIO :"));
    m_paineis.at(1)->setText(QStringLiteral("TERMINAL:"));
    // The live results address, when setup switched the server on.
    auto* resultados = new ResultadosAoVivo(statusBar(), this);
    QTimer::singleShot(0, resultados, [resultados] { resultados->aplica(); });
}

void TForm1::criaPainelBackup()
{
    QFrame* painel = m_logo->painel;
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    painel->setAutoFillBackground(true);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    painel->setPalette(p);

    m_rotuloBackup = new QLabel(QStringLiteral("Executando Backup..."), painel);
    m_rotuloBackup->setMinimumWidth(360);
    m_imagemOrigem = new QLabel(painel);
    m_imagemOrigem->setPixmap(Imagens::Computador());
    m_imagemSeta = new QLabel(painel);
    m_imagemSeta->setPixmap(Imagens::Seta());
    m_imagemDestino = new QLabel(painel);
    m_imagemDestino->setPixmap(Imagens::Disquete());
    m_barraBackup = new QProgressBar(painel);
    m_barraBackup->setRange(0, 100);

    // The arrow moves freely between the two pictures (driven by the backup).
    auto* caminho = new QWidget(painel);
    caminho->setFixedSize(120, 32);
    m_imagemSeta->setParent(caminho);
    m_imagemSeta->move(0, 8);

    auto* figuras = new QHBoxLayout;
    figuras->addWidget(m_imagemOrigem);
    figuras->addWidget(caminho);
    figuras->addWidget(m_imagemDestino);
    figuras->addStretch();
    auto* layout = new QVBoxLayout(painel);
    layout->addWidget(m_rotuloBackup);
    layout->addLayout(figuras);
    layout->addWidget(m_barraBackup);
    painel->adjustSize();
}

void TForm1::atualizaRelogio()
{
    const QDateTime agora = QDateTime::currentDateTime();
    m_paineis.at(2)->setText(Principal::TextoData(agora.date()));
    m_paineis.at(3)->setText(Principal::TextoHora(agora.time()));
}

QList<QAction*> TForm1::EntradasUsuarios() const { return m_menuUsuarios->actions().mid(2); }

QList<QAction*> TForm1::Comandos() const
{
    QList<QAction*> todos{m_usuariosAction};
    todos << m_barra << m_menus << m_logoffAction << m_separadorUsuarios;
    return todos;
}

QAction* TForm1::Comando(const QString& texto) const
{
    for (QAction* a : Comandos())
        if (a->text() == texto)
            return a;
    return nullptr;
}

QLabel* TForm1::Painel(int indice) const { return m_paineis.value(indice); }

QWidget* TForm1::PainelBackup() const { return m_logo->painel; }

void TForm1::DesabilitaTudo()
{
    for (QAction* a : Comandos())
        a->setEnabled(false);
    m_usuariosAction->setEnabled(true);
}

void TForm1::AbilitaTudo()
{
    Protegido([] {
        Dataset& cfg = DM().QConfiguracoes;
        if (!cfg.emEdicao())
            cfg.open();
    });
    setWindowTitle(Principal::TituloComVersao());
    for (QAction* a : Comandos())
        a->setEnabled(true);
    for (QAction* a : EntradasUsuarios())
        a->setEnabled(false);
}

void TForm1::DesabilitaParaBackup()
{
    DesabilitaTudo();
    m_usuariosAction->setEnabled(false);
}

bool TForm1::BackupEmExecucao() const { return !m_usuariosAction->isEnabled(); }

void TForm1::CarregarUsuario() { adicionaEntrada(DM().QUsuarios.asString(QStringLiteral("nome"))); }

void TForm1::adicionaEntrada(const QString& nome)
{
    // The caption shows the name as it is ("&" doubled so that it is not
    // taken for an accelerator); the entry keeps the name itself.
    QAction* entrada = m_menuUsuarios->addAction(QString(nome).replace(QLatin1Char('&'), QStringLiteral("&&")));
    entrada->setData(nome);
    connect(entrada, &QAction::triggered, this, [this, entrada] { VerUsuario(entrada); });
}

void TForm1::removeEntradasUsuarios()
{
    for (QAction* a : EntradasUsuarios()) {
        m_menuUsuarios->removeAction(a);
        a->deleteLater();
    }
}

void TForm1::RecarregaUsuarios()
{
    removeEntradasUsuarios();
    // Read row by row without moving the current row, which the users list shows.
    const Dataset& usuarios = DM().QUsuarios;
    for (int i = 0; i < usuarios.rowCount(); ++i)
        adicionaEntrada(usuarios.valor(i, QStringLiteral("nome")).toString());
    if (Sessao::Conectado())
        for (QAction* a : EntradasUsuarios())
            a->setEnabled(false);
}

void TForm1::VerUsuario(QAction* entrada)
{
    auto* senha = Janelas::obtem<TFrmSenha>();
    if (!senha || !entrada)
        return;
    senha->Prepara(entrada->data().toString());
    senha->exec();
}

void TForm1::UsuarioEntrou()
{
    m_logoffAction->setText(Principal::TextoLogoffDe(Sessao::Usuario()));
    AbilitaTudo();
    m_paineis.at(0)->setText(QStringLiteral("USUÁRIO: ") + Sessao::Usuario());
    m_paineis.at(1)->setText(QStringLiteral("TERMINAL: ") + Sessao::Terminal());
}

void TForm1::UsuarioRenomeado()
{
    m_paineis.at(0)->setText(QStringLiteral("Usuário: ") + Sessao::Usuario());
    m_logoffAction->setText(Principal::TextoLogoffDe(Sessao::Usuario()));
}

void TForm1::EfetuaLogoff()
{
    if (!Sessao::Conectado())
        return;
    Sessao::Sai();
    m_logoffAction->setText(Principal::TextoLogoff());
    m_paineis.at(0)->setText(QStringLiteral("USUÁRIO:"));
    DesabilitaTudo();
    for (QAction* a : EntradasUsuarios())
        a->setEnabled(true);
}

void TForm1::UsuariosClick()
{
    if (!m_usuariosAction->isEnabled())
        return;
    m_menuUsuarios->popup(m_usuariosButton->mapToGlobal(QPoint(0, m_usuariosButton->height())));
}

void TForm1::CadUsuariosClick()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    if (auto* usuarios = Janelas::obtem<TFrmUsuarios>()) {
        usuarios->show();
        usuarios->raise();
        usuarios->activateWindow();
    }
}

void TForm1::SetupMenuClick()
{
    if (Sessao::Exige(Sessao::AcessoTotal))
        Janelas::exibeModal<TFrmSetup>();
}

void TForm1::SetupBotaoClick() { Janelas::exibeModal<TFrmSetup>(); }

void TForm1::AjudaClick()
{
    Mensagens::informacao(QStringLiteral("O arquivo de ajuda não esta disponível no momento!"));
}

void TForm1::SobreClick() { Janelas::exibeModal<TFrmSobre>(); }

void TForm1::keyPressEvent(QKeyEvent* e)
{
    // A function key acts only while its button is enabled.
    auto aciona = [](QAction* a) {
        if (a->isEnabled())
            a->trigger();
    };
    switch (e->key()) {
    case Qt::Key_F1:
        aciona(m_usuariosAction);
        break;
    case Qt::Key_F2:
        aciona(m_pilotosAction);
        break;
    case Qt::Key_F3:
        aciona(m_eventosAction);
        break;
    case Qt::Key_F4:
        aciona(m_bateriasAction);
        break;
    case Qt::Key_F5:
        aciona(m_setupAction);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QMainWindow::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // A running backup or restore keeps the window open, silently.
    if (BackupEmExecucao()) {
        e->ignore();
        return;
    }
    if (!Mensagens::confirma(QStringLiteral("Confirma a saida do sistema?"))) {
        e->ignore();
        return;
    }
    if (DM().config.BackupAutomatico && acoes().backupAutomatico)
        acoes().backupAutomatico();
    DM().db.fecha();
    e->accept();
    Finalizacao::Finaliza();
}
