#include "ui/timing/TFrmDisplay2.h"

#include "core/data/TDM.h"
#include "ui/common/PausaSemConexao.h"
#include "ui/common/Protegido.h"
#include "ui/timing/CorridaDasJanelas.h"
#include "ui/timing/GradeCorrida.h"
#include "ui/timing/PainelLCD.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// The top panel and the status bar take this much of the window's height.
constexpr int kAlturaPaineis = 150;
} // namespace

TFrmDisplay2::TFrmDisplay2(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(947, 650);
    // Placed on its monitor by Exibe, never centred.
    setProperty("posicaoPropria", true);
    // Showing it never takes the focus from the operator; a click gives it the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TFrmDisplay2::acompanhaJanelaModal);
    m_raiz = new QVBoxLayout(this);
    m_raiz->setContentsMargins(0, 0, 0, 0);
    m_raiz->setSpacing(0);

    auto* topo = new QFrame(this);
    auto* paineis = new QGridLayout(topo);
    QFont negrito = font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    auto painel = [&](int coluna, const QString& rotulo, int caracteres, QLabel** rotuloCriado = nullptr) {
        auto* r = new QLabel(rotulo, topo);
        r->setFont(negrito);
        auto* p = new PainelLCD(caracteres, topo);
        p->setAmplia(true);
        paineis->addWidget(r, 0, coluna);
        paineis->addWidget(p, 1, coluna);
        if (rotuloCriado)
            *rotuloCriado = r;
        return p;
    };
    m_decorridoPainel = painel(0, QStringLiteral("Tempo de prova:"), 5);
    m_restantePainel = painel(1, QStringLiteral("Tempo restante:"), 5);
    m_voltasPainel = painel(2, QStringLiteral("Voltas:"), 2);
    m_adicionaisPainel = painel(3, QStringLiteral("V. adicio.:"), 2);
    m_melhorVoltaPainel = painel(4, QStringLiteral("Melhor volta:"), 13, &m_melhorVoltaRotulo);
    paineis->setColumnStretch(4, 3);
    for (int c = 0; c < 4; ++c)
        paineis->setColumnStretch(c, c < 2 ? 2 : 1);
    auto* barra = new QStatusBar(this);
    topo->setFixedHeight(kAlturaPaineis - barra->sizeHint().height());
    m_raiz->addWidget(topo);
    m_raiz->addWidget(barra);
    // The grid goes between the two once the standings exist (see criaGrade).

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TFrmDisplay2::Tick);
    PausaSemConexao(m_timer);
}

Espectador& TFrmDisplay2::acompanhaSelecao()
{
    ContextoCorrida& contexto = CorridaSelecionada(DM());
    if (!m_espectador || m_contexto != &contexto) {
        m_espectador = std::make_unique<Espectador>(contexto);
        m_contexto = &contexto;
        connect(m_espectador.get(), &Espectador::paineisMudaram, this, &TFrmDisplay2::atualizaPaineis);
    }
    return *m_espectador;
}

QRect TFrmDisplay2::GeometriaMonitor(const QList<QRect>& monitores, int indice)
{
    if (monitores.isEmpty())
        return {};
    return monitores.at(qBound(0, indice, int(monitores.size()) - 1));
}

void TFrmDisplay2::Exibe()
{
    const QList<QScreen*> telas = QGuiApplication::screens();
    QList<QRect> areas;
    for (QScreen* t : telas)
        areas << t->geometry();
    const int indice = qBound(0, DM().config.MonitorSecundario, int(telas.size()) - 1);
    if (!telas.isEmpty()) {
        if (!windowHandle())
            create();
        windowHandle()->setScreen(telas.at(indice));
        setGeometry(GeometriaMonitor(areas, indice));
    }
    if (isVisible())
        hide(); // shown again: placed and reset as on the first showing
    show();
    acompanhaJanelaModal();
    raise();
}

// The operator's modal windows (the timing window, the heats window) would
// block the display, and Qt hands the keys pressed on a blocked window to the
// modal one: Esc on the display closed the timing window. The display belongs
// to the modal window on screen instead, so it is never blocked and its keys
// stay its own.
void TFrmDisplay2::acompanhaJanelaModal()
{
    QWindow* propria = windowHandle();
    QWindow* modal = QGuiApplication::modalWindow();
    if (!propria || !modal || modal == propria || propria->transientParent() == modal)
        return;
    propria->setTransientParent(modal);
}

bool TFrmDisplay2::event(QEvent* e)
{
    // No shortcut of another window fires from here.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return QDialog::event(e);
}

void TFrmDisplay2::keyPressEvent(QKeyEvent* e)
{
    // Esc closes the display alone; every other key stops here.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier)
        reject();
    e->accept();
}

void TFrmDisplay2::criaGrade()
{
    Classificacao* modelo = &m_espectador->classificacao();
    if (m_grade && m_modeloDaGrade == modelo)
        return;
    delete m_grade;
    m_grade = new GradeCorrida(modelo, this);
    m_grade->setContextMenuPolicy(Qt::NoContextMenu);
    m_grade->setFocusPolicy(Qt::NoFocus);
    m_modeloDaGrade = modelo;
    m_raiz->insertWidget(1, m_grade, 1);
    m_larguraAjustada = -1;
    ajustaFonte();
}

void TFrmDisplay2::ajustaFonte()
{
    if (!m_grade || width() == m_larguraAjustada)
        return;
    m_larguraAjustada = width();
    // Read from afar: the columns keep their designed proportions, widened
    // with the font, as large as the monitor's width allows.
    for (int pontos = 16; pontos >= 8; --pontos) {
        m_grade->setTamanhoFonte(pontos);
        int total = 2 * m_grade->frameWidth() + 20;
        for (int c = 0; c < m_grade->model()->columnCount(); ++c)
            total += m_grade->columnWidth(c);
        if (total <= width())
            break;
    }
}

void TFrmDisplay2::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    ajustaFonte();
}

void TFrmDisplay2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_timer->stop();
    Espectador& espectador = acompanhaSelecao();
    criaGrade();
    Protegido([&] { espectador.Exibe(); });
    setWindowTitle(espectador.paineis().titulo);
    m_timer->start();
}

void TFrmDisplay2::hideEvent(QHideEvent* e)
{
    m_timer->stop();
    QDialog::hideEvent(e);
}

void TFrmDisplay2::Tick()
{
    acompanhaSelecao().Tick(Agora());
}

void TFrmDisplay2::atualizaPaineis()
{
    const Espectador::Paineis& p = m_espectador->paineis();
    if (!p.titulo.isEmpty())
        setWindowTitle(p.titulo);
    m_decorridoPainel->setTexto(p.decorrido);
    m_restantePainel->setTexto(p.restante);
    m_restantePainel->setCor(p.tempoEsgotado ? PainelLCD::Cor::Vermelho : PainelLCD::Cor::Lima);
    m_voltasPainel->setTexto(p.voltas);
    m_adicionaisPainel->setTexto(p.adicionais);
    m_adicionaisPainel->setCor(p.provaConcluida ? PainelLCD::Cor::Vermelho : PainelLCD::Cor::Lima);
    m_melhorVoltaPainel->setTexto(p.melhorVolta);
    m_melhorVoltaRotulo->setText(p.rotuloMelhorVolta);
}
