#include "ui/timing/TFrmDisplay.h"

#include "core/data/TDM.h"
#include "core/decoder/Servico.h"
#include "ui/common/BarraFerramentas.h"
#include "ui/common/Comandos.h"
#include "ui/common/PausaSemConexao.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/decoder/LuzDecodificador.h"
#include "ui/publishing/TFrmGraficos.h"
#include "ui/shell/Janelas.h"
#include "ui/timing/CorridaDasJanelas.h"
#include "ui/timing/GradeCorrida.h"
#include "ui/timing/PainelLCD.h"
#include "ui/timing/TFrmAlteraHistorico.h"
#include "ui/timing/TFrmTempos.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFrmDisplay::TFrmDisplay(QWidget* parent)
    : QDialog(parent)
    , m_cronometragem(CorridaDasJanelas(DM()))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    montaTela();
    montaMenus();
    resize(990, 650);

    m_relogioTimer = new QTimer(this);
    m_relogioTimer->setInterval(1000);
    connect(m_relogioTimer, &QTimer::timeout, this, [this] {
        m_cronometragem.TickRelogio(Agora());
        // What another workstation recorded shows within a second. A failure
        // is left to the next reload, which reports it.
        try {
            m_cronometragem.AcompanhaOutrasEstacoes();
        } catch (const std::exception&) {
        }
    });
    m_recargaTimer = new QTimer(this);
    m_recargaTimer->setInterval(5000);
    connect(m_recargaTimer, &QTimer::timeout, this, &TFrmDisplay::Carregar);
    PausaSemConexao(m_relogioTimer);
    PausaSemConexao(m_recargaTimer);

    connect(&m_cronometragem, &Cronometragem::paineisMudaram, this, &TFrmDisplay::atualizaPaineis);
    connect(&m_cronometragem, &Cronometragem::ativaMudou, this, &TFrmDisplay::ativaMudou);
    connect(&m_cronometragem, &Cronometragem::carregado, this, &TFrmDisplay::focaNumeroAposRecarga);
    // The heats list shows the start just given.
    connect(&m_cronometragem, &Cronometragem::bateriaMudou, this, [](qint64 id) {
        Dataset& baterias = DM().TBaterias;
        baterias.requery();
        baterias.locate(QStringLiteral("id"), id);
    });
    ativaMudou(false);
}

void TFrmDisplay::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);

    // Clock panel: four LCD panels with their labels above.
    auto* topo = new QHBoxLayout;
    auto* relogio = new QGridLayout;
    auto painel = [&](int coluna, const QString& rotulo, int caracteres) {
        auto* p = new PainelLCD(caracteres, this);
        relogio->addWidget(new QLabel(rotulo, this), 0, coluna);
        relogio->addWidget(p, 1, coluna);
        return p;
    };
    m_decorridoPainel = painel(0, QStringLiteral("Tempo de prova:"), 7);
    m_restantePainel = painel(1, QStringLiteral("Tempo restante:"), 7);
    m_voltasPainel = painel(2, QStringLiteral("Voltas:"), 2);
    m_adicionaisPainel = painel(3, QStringLiteral("V. adicio.:"), 2);
    topo->addLayout(relogio);
    topo->addStretch(1);

    // The three large buttons, picture above caption, each the button of
    // its command; the keys F1, F2 and F3 run the same commands.
    m_comandos = new Comandos(this);
    auto botao = [&](QStyle::StandardPixmap icone, const QString& texto, const QString& legenda, int tecla,
                     void (TFrmDisplay::*handler)()) {
        QAction* comando = m_comandos->novo(texto, legenda, {QKeySequence(tecla)});
        connect(comando, &QAction::triggered, this, handler);
        QToolButton* b = NovoBotao(comando, style()->standardIcon(icone), this);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(100, 64);
        b->setFocusPolicy(Qt::NoFocus);
        topo->addWidget(b);
        return b;
    };
    m_largadaButton = botao(QStyle::SP_MediaPlay, QStringLiteral("Largada"), QStringLiteral("Largada [F1]"),
                            Qt::Key_F1, &TFrmDisplay::LargadaClick);
    m_reiniciarButton = botao(QStyle::SP_BrowserReload, QStringLiteral("Reiniciar"),
                              QStringLiteral("Reiniciar [F2]"), Qt::Key_F2, &TFrmDisplay::ReiniciarClick);
    m_encerrarButton = botao(QStyle::SP_MediaStop, QStringLiteral("Encerrar"), QStringLiteral("Encerrar [F3]"),
                             Qt::Key_F3, &TFrmDisplay::EncerrarClick);
    raiz->addLayout(topo);

    // Standings.
    m_classificacaoGrade = new GradeCorrida(&m_cronometragem.classificacao(), this);
    raiz->addWidget(m_classificacaoGrade, 1);

    // History and the entry of passings.
    auto* historico = new QGroupBox(QStringLiteral("Histórico"), this);
    auto* colunaHistorico = new QVBoxLayout(historico);
    m_historicoGrade = new GradeCorrida(&m_cronometragem.historico(), historico);
    m_historicoGrade->setFixedWidth(int(831 * m_historicoGrade->escala() + 0.5));
    m_historicoGrade->setMinimumHeight(150);
    colunaHistorico->addWidget(m_historicoGrade);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Número do piloto:"), historico));
    m_numeroEdit = new QLineEdit(historico);
    m_numeroEdit->setMaxLength(10);
    m_numeroEdit->setFixedWidth(90);
    entrada->addWidget(m_numeroEdit);
    // The number field's commands: Enter records the typed number ("Lançar",
    // also its button) and Insert a passing without a driver; both only
    // while timing is active.
    m_comandosNumero = new Comandos(this);
    m_lancarAcao = m_comandosNumero->novo(QStringLiteral("Lançar"), QString(), {Qt::Key_Return, Qt::Key_Enter});
    m_lancarAcao->setToolTip(QStringLiteral("Lançar volta"));
    connect(m_lancarAcao, &QAction::triggered, this, &TFrmDisplay::LancarClick);
    m_semPilotoNumeroAcao = m_comandosNumero->novo(QStringLiteral("Lançar volta sem piloto"), QString(), {Qt::Key_Insert});
    connect(m_semPilotoNumeroAcao, &QAction::triggered, this,
            [this] { Protegido([&] { m_cronometragem.InsereSemPiloto(Agora()); }); });
    m_lancarButton = new QPushButton(m_lancarAcao->text(), historico);
    m_lancarButton->setAutoDefault(false);
    LigaBotao(m_lancarButton, m_lancarAcao);
    entrada->addWidget(m_lancarButton);
    entrada->addStretch(1);
    colunaHistorico->addLayout(entrada);
    raiz->addWidget(historico);

    auto* barra = new QStatusBar(this);
    m_luzDecodificador = new LuzDecodificador(barra);
    barra->addWidget(m_luzDecodificador);
    raiz->addWidget(barra);

    m_numeroEdit->installEventFilter(this);
    m_classificacaoGrade->installEventFilter(this);
    m_historicoGrade->installEventFilter(this);
    connect(m_classificacaoGrade, &GradeCorrida::caractereDigitado, this, &TFrmDisplay::digitadoNaGrade);
    connect(m_historicoGrade, &GradeCorrida::caractereDigitado, this, &TFrmDisplay::digitadoNaGrade);
    connect(m_classificacaoGrade, &QAbstractItemView::doubleClicked, this, &TFrmDisplay::ClassificacaoDuploClique);
    connect(m_historicoGrade, &QAbstractItemView::doubleClicked, this, &TFrmDisplay::HistoricoDuploClique);
}

void TFrmDisplay::montaMenus()
{
    const QKeySequence insert(Qt::Key_Insert);

    m_classificacaoMenu = new QMenu(this);
    m_exibirTemposAcao = m_classificacaoMenu->addAction(QStringLiteral("Exibir tempos de voltas"), this,
                                                        &TFrmDisplay::ExibirTempos);
    m_classificacaoMenu->addAction(QStringLiteral("Gráficos da corrida"), this, [this] {
        Protegido([this] { Graficos::Abre(m_cronometragem.contexto().idBateria(), this); });
    });
    m_classificacaoMenu->addSeparator();
    m_adicionarVoltaPilotoAcao = m_classificacaoMenu->addAction(QStringLiteral("Adicionar volta do piloto"), this,
                                                                &TFrmDisplay::AdicionarVoltaPiloto);
    m_removerVoltaPilotoAcao = m_classificacaoMenu->addAction(QStringLiteral("Remover volta do piloto"), this,
                                                              &TFrmDisplay::RemoverVoltaPiloto);
    m_classificacaoMenu->addSeparator();
    m_adicionarSemPilotoAcao = m_classificacaoMenu->addAction(QStringLiteral("Adicionar volta (sem piloto)"), this,
                                                              [this] { AdicionarVoltaSemPiloto(false); });
    // Insert is handled by the grid itself (see eventFilter); the menu shows it.
    m_adicionarSemPilotoAcao->setShortcut(insert);
    m_adicionarSemPilotoAcao->setShortcutContext(Qt::WidgetShortcut);

    m_historicoMenu = new QMenu(this);
    m_alterarVoltaAcao = m_historicoMenu->addAction(QStringLiteral("Alterar volta"), this, &TFrmDisplay::AlterarVolta);
    m_historicoMenu->addSeparator();
    m_adicionarSemPilotoHistoricoAcao = m_historicoMenu->addAction(QStringLiteral("Adicionar volta (sem piloto)"), this,
                                                                   [this] { AdicionarVoltaSemPiloto(true); });
    m_adicionarSemPilotoHistoricoAcao->setShortcut(insert);
    m_adicionarSemPilotoHistoricoAcao->setShortcutContext(Qt::WidgetShortcut);
    m_removerVoltaAcao = m_historicoMenu->addAction(QStringLiteral("Remover volta"), this, &TFrmDisplay::RemoverVolta);

    for (auto [grade, menu] : {std::pair{m_classificacaoGrade, m_classificacaoMenu},
                               std::pair{m_historicoGrade, m_historicoMenu}}) {
        grade->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grade, &QWidget::customContextMenuRequested, this,
                [grade = grade, menu = menu](const QPoint& p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
    }
}

void TFrmDisplay::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_relogioTimer->stop();
    m_recargaTimer->stop();
    CorridaSelecionada(DM());
    Protegido([&] { m_cronometragem.Exibe(); });
    ativaMudou(m_cronometragem.ativa());
    const auto b = m_cronometragem.bateria();
    setWindowTitle(QStringLiteral("Bateria - ") + (b ? b->descricao : QString()));
    // The correction items follow the settings, read again at each showing.
    const Cronometragem::Opcoes& o = m_cronometragem.opcoes();
    m_adicionarSemPilotoAcao->setEnabled(o.permiteInsert);
    m_adicionarSemPilotoHistoricoAcao->setEnabled(o.permiteInsert);
    for (QAction* a : {m_adicionarVoltaPilotoAcao, m_removerVoltaPilotoAcao, m_alterarVoltaAcao, m_removerVoltaAcao})
        a->setEnabled(o.menusManipulacao);
    // Centred on the monitor of the window it was opened from.
    const QWidget* origem = QApplication::activeWindow();
    QScreen* tela = origem && origem != this ? origem->screen() : screen();
    if (tela) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}

void TFrmDisplay::hideEvent(QHideEvent* e)
{
    // Timing stays as it was ("Lançar" too) until the next showing; only the
    // timers stop, and the decoder's passings go to the log only.
    m_relogioTimer->stop();
    m_recargaTimer->stop();
    ligaDecodificador(false);
    QDialog::hideEvent(e);
}

void TFrmDisplay::keyPressEvent(QKeyEvent* e)
{
    // A key the focused control left alone: F1, F2 and F3, with or without
    // Ctrl, Alt or Shift.
    if (!m_comandos->dispara(e->key()))
        QDialog::keyPressEvent(e);
}

bool TFrmDisplay::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (obj == m_numeroEdit) {
        if (m_comandosNumero->dispara(k->key()))
            return true;
    } else if (k->key() == Qt::Key_Insert && (obj == m_classificacaoGrade || obj == m_historicoGrade)) {
        QAction* a = obj == m_classificacaoGrade ? m_adicionarSemPilotoAcao : m_adicionarSemPilotoHistoricoAcao;
        if (a->isEnabled())
            a->trigger();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void TFrmDisplay::atualizaPaineis()
{
    const Cronometragem::Paineis& p = m_cronometragem.paineis();
    m_decorridoPainel->setTexto(p.decorrido);
    m_restantePainel->setTexto(p.restante);
    m_restantePainel->setCor(p.tempoEsgotado ? PainelLCD::Cor::Vermelho : PainelLCD::Cor::Lima);
    m_voltasPainel->setTexto(p.voltas);
    m_adicionaisPainel->setTexto(p.adicionais);
    m_adicionaisPainel->setCor(p.provaConcluida ? PainelLCD::Cor::Vermelho : PainelLCD::Cor::Lima);
}

void TFrmDisplay::ativaMudou(bool ativa)
{
    m_lancarAcao->setEnabled(ativa);
    m_semPilotoNumeroAcao->setEnabled(ativa);
    if (ativa && isVisible()) {
        m_relogioTimer->start();
        m_recargaTimer->start();
    } else {
        m_relogioTimer->stop();
        m_recargaTimer->stop();
    }
    ligaDecodificador(ativa && isVisible());
}

void TFrmDisplay::ligaDecodificador(bool liga)
{
    auto* servico = Decodificador::Servico::Ativo();
    m_luzDecodificador->acompanha(servico);
    if (!servico)
        return;
    if (servico != m_servico) {
        if (m_servico)
            m_servico->disconnect(this);
        m_servico = servico;
        // Once the passing is committed: the reload, as after a typed number.
        connect(servico, &Decodificador::Servico::passagemGravada, this,
                [this] { Protegido([&] { m_cronometragem.AposDecodificador(); }); });
    }
    if (liga)
        servico->setReceptor(this, [this](const Decodificador::PassagemDecodificador& p, DataHora instante) {
            return m_cronometragem.GravaDoDecodificador(p.transponder, instante);
        });
    else if (servico->temReceptor())
        servico->limpaReceptor();
}

void TFrmDisplay::focaNumero()
{
    if (isVisible())
        m_numeroEdit->setFocus();
}

void TFrmDisplay::focaNumeroAposRecarga()
{
    // An operator choosing a passing or a car in a grid keeps the focus there
    // while the standings reload; on the newest (first) row it comes back here.
    for (GradeCorrida* g : {m_historicoGrade, m_classificacaoGrade})
        if (g && g->hasFocus() && g->currentIndex().row() > 0)
            return;
    focaNumero();
}

void TFrmDisplay::digitadoNaGrade(const QString& texto)
{
    m_numeroEdit->setText(texto);
    m_numeroEdit->setFocus();
    m_numeroEdit->setCursorPosition(int(m_numeroEdit->text().size()));
}

void TFrmDisplay::LargadaClick()
{
    Protegido([&] {
        if (m_cronometragem.Largada()) {
            m_numeroEdit->clear();
            focaNumero();
        }
    });
}

void TFrmDisplay::ReiniciarClick()
{
    Protegido([&] {
        if (m_cronometragem.Reiniciar())
            focaNumero();
    });
}

void TFrmDisplay::EncerrarClick()
{
    Protegido([&] { m_cronometragem.Encerrar(); });
}

void TFrmDisplay::Carregar()
{
    Protegido([&] { m_cronometragem.Carregar(); });
}

void TFrmDisplay::LancarClick()
{
    const QString numero = m_numeroEdit->text().trimmed();
    m_numeroEdit->setText(numero);
    if (numero.isEmpty())
        return;
    const qint64 antes = m_cronometragem.passagensGravadas();
    Cronometragem::Lancamento r = Cronometragem::Lancamento::Vazio;
    Protegido([&] { r = m_cronometragem.Lancar(numero, Agora()); });
    // The field is emptied once the passing is on disk (or was refused), so a
    // second Enter never records it twice; a passing that could not be
    // written stays in the field.
    if (r != Cronometragem::Lancamento::Vazio || m_cronometragem.passagensGravadas() != antes) {
        m_numeroEdit->clear();
        focaNumero();
    }
}

void TFrmDisplay::ExibirTempos()
{
    const LinhaClassificacao* l = m_cronometragem.classificacao().atual();
    if (!l)
        return;
    TFrmTempos* tempos = janelaTempos();
    const auto b = m_cronometragem.bateria();
    if (Protegido([&] { tempos->Prepara(l->idPilotoBateria, l->piloto, b ? b->tamanhoPista : 0); }))
        Modal::exibe(tempos);
    focaNumero();
}

void TFrmDisplay::AdicionarVoltaPiloto()
{
    std::optional<QString> numero;
    Protegido([&] { numero = m_cronometragem.ConfirmaVoltaDoPiloto(); });
    if (!numero)
        return;
    m_numeroEdit->setText(*numero);
    LancarClick();
}

void TFrmDisplay::RemoverVoltaPiloto()
{
    Protegido([&] { m_cronometragem.RemoveVoltaDoPiloto(); });
}

void TFrmDisplay::AdicionarVoltaSemPiloto(bool doHistorico)
{
    Protegido([&] { m_cronometragem.AdicionaVoltaSemPiloto(doHistorico, Agora()); });
}

void TFrmDisplay::AlterarVolta()
{
    std::optional<PassagemHistorico> passagem;
    Protegido([&] {
        if (m_cronometragem.PodeAlterarVolta())
            passagem = m_cronometragem.historico().atual();
    });
    if (!passagem)
        return;
    TFrmAlteraHistorico* altera = janelaAltera();
    altera->Preenche(*passagem, &m_cronometragem);
    Modal::exibe(altera);
    focaNumero();
}

void TFrmDisplay::RemoverVolta()
{
    Protegido([&] { m_cronometragem.RemoveVolta(); });
}

void TFrmDisplay::ClassificacaoDuploClique()
{
    if (!m_cronometragem.opcoes().lancaPorDuploClique) {
        ExibirTempos();
        return;
    }
    const LinhaClassificacao* l = m_cronometragem.classificacao().atual();
    if (!l || !m_lancarAcao->isEnabled())
        return;
    m_numeroEdit->setText(l->numero);
    LancarClick();
}

void TFrmDisplay::HistoricoDuploClique()
{
    if (m_cronometragem.opcoes().alteraPorDuploClique)
        AlterarVolta();
}

TFrmAlteraHistorico* TFrmDisplay::janelaAltera()
{
    if (auto* j = Janelas::obtem<TFrmAlteraHistorico>())
        return j;
    if (!m_alteraLocal)
        m_alteraLocal = new TFrmAlteraHistorico(this);
    return m_alteraLocal;
}

TFrmTempos* TFrmDisplay::janelaTempos()
{
    if (auto* j = Janelas::obtem<TFrmTempos>())
        return j;
    if (!m_temposLocal)
        m_temposLocal = new TFrmTempos(this);
    return m_temposLocal;
}
