#include "ui/registrations/TFrmBaterias.h"

#include "core/common/Globais.h"
#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/registrations/Baterias.h"
#include "core/registrations/Inscricao.h"
#include "core/shell/Sessao.h"
#include "ui/common/BarraFerramentas.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/Comandos.h"
#include "ui/common/Grade.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/common/TeclasJanela.h"
#include "ui/documents/Termo.h"
#include "ui/publishing/TFrmGraficos.h"
#include "ui/registrations/TFrmCadBaterias.h"
#include "ui/registrations/TFrmCadPilotoBateria.h"
#include "ui/reports/MenusRelatorios.h"
#include "ui/scoring/TFrmPontuacao.h"
#include "ui/shell/Janelas.h"
#include "ui/timing/IniciarCronometragem.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Header of the heats grid: the titles keep the grid's bold font, and the
// title of the laps column stands on the right.
class CabecalhoBaterias : public QHeaderView {
public:
    explicit CabecalhoBaterias(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }
    int colunaADireita = -1;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (logicalIndex == colunaADireita)
            option->textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

QString textoDataHora(const Dataset& ds, int linha, const QString& campo)
{
    return Baterias::TextoInicioProgramado(ds.valor(linha, campo));
}

QString textoNumero(const Dataset& ds, int linha, const QString& campo)
{
    return Baterias::TextoNumero(ds.valor(linha, campo));
}

} // namespace

TFrmBaterias::TFrmBaterias(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Baterias []"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    montaComandos();
    layout->addWidget(montaBarra());
    montaMenus();

    auto* eventoGrupo = new QGroupBox(QStringLiteral("Evento"), this);
    auto* eventoLayout = new QVBoxLayout(eventoGrupo);
    m_eventoCombo = new ComboLookup(&DM().TEventos, QStringLiteral("descricao"), eventoGrupo);
    m_eventoCombo->setObjectName(QStringLiteral("eventoCombo"));
    eventoLayout->addWidget(m_eventoCombo);
    layout->addWidget(eventoGrupo);

    montaGrades();
    auto* bateriasGrupo = new QGroupBox(QStringLiteral("Baterias do evento:"), this);
    (new QVBoxLayout(bateriasGrupo))->addWidget(m_bateriasGrade);
    layout->addWidget(bateriasGrupo, 1);
    auto* inscritosGrupo = new QGroupBox(QStringLiteral("Pilotos inscritos na bateria:"), this);
    (new QVBoxLayout(inscritosGrupo))->addWidget(m_inscritosGrade);
    layout->addWidget(inscritosGrupo, 1);

    setFixedSize(760, 580);

    TDM& dm = DM();
    // The event box shows the selected event; choosing one makes it current
    // (the box moves TEventos) and loads its heats.
    connect(&dm.TEventos, &Dataset::recarregado, this, &TFrmBaterias::mostraEventoAtual);
    connect(&dm.TEventos, &Dataset::linhaAtualMudou, this, &TFrmBaterias::mostraEventoAtual);
    connect(&dm.TEventos, &Dataset::linhaMudou, this, &TFrmBaterias::mostraEventoAtual);
    connect(m_eventoCombo, &ComboLookup::escolheu, this, [this](const QVariant& id) {
        if (!id.isNull())
            Carregar();
    });

    // Whenever the selected heat or its data changes, the inscriptions follow.
    for (auto sinal : {&Dataset::recarregado, &Dataset::estadoMudou})
        connect(&dm.TBaterias, sinal, this, &TFrmBaterias::SeguirBateria);
    for (auto sinal :
         {&Dataset::linhaAtualMudou, &Dataset::linhaMudou, &Dataset::linhaInserida, &Dataset::linhaRemovida})
        connect(&dm.TBaterias, sinal, this, &TFrmBaterias::SeguirBateria);

    // The window sees every key before its controls.
    new TeclasJanela(this, [this](QWidget*, QKeyEvent* e) { return trataTecla(e); });
}

void TFrmBaterias::montaComandos()
{
    // One action per command, shared by its button, its menu entries and its key.
    m_comandos = new Comandos(this);
    auto comando = [this](const QString& texto, const QString& legenda, const QList<QKeySequence>& teclas,
                          auto metodo, const char* nome) {
        QAction* a = m_comandos->novo(texto, legenda, teclas);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, metodo);
        return a;
    };
    m_novoAcao = comando(QStringLiteral("Novo"), QStringLiteral("Novo [F1]"), {Qt::Key_F1}, &TFrmBaterias::Novo,
                         "novoAcao");
    m_alterarAcao = comando(QStringLiteral("Alterar"), QStringLiteral("Alterar [F2]"), {Qt::Key_F2},
                            &TFrmBaterias::Alterar, "alterarAcao");
    m_excluirAcao = comando(QStringLiteral("Excluir"), QStringLiteral("Excluir [F3]"), {Qt::Key_F3},
                            &TFrmBaterias::Excluir, "excluirAcao");
    m_pontuacaoAcao = comando(QStringLiteral("Pontuação"), QStringLiteral("Pontuação [F4]"), {Qt::Key_F4},
                              &TFrmBaterias::Pontuacao, "pontuacaoAcao");
    m_pilotosAcao = comando(QStringLiteral("Incluir"), QStringLiteral("Pilotos [F5]"), {Qt::Key_F5},
                            &TFrmBaterias::IncluirInscricao, "pilotosAcao");
    m_iniciarAcao = comando(QStringLiteral("Iniciar"), QStringLiteral("Iniciar [F6]"), {Qt::Key_F6},
                            &TFrmBaterias::Iniciar, "iniciarAcao");
    m_sairAcao =
        comando(QStringLiteral("Sair"), QStringLiteral("Sair [ESC]"), {Qt::Key_Escape}, &QDialog::reject, "sairAcao");
    m_alterarInscricaoAcao = comando(QStringLiteral("Alterar"), QString(), {}, &TFrmBaterias::AlterarInscricao,
                                     "alterarInscricaoAcao");
    m_excluirInscricaoAcao = comando(QStringLiteral("Excluir"), QString(), {}, &TFrmBaterias::ExcluirInscricao,
                                     "excluirInscricaoAcao");
}

QToolBar* TFrmBaterias::montaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setMovable(false);
    AdicionaBotao(barra, m_novoAcao, QStyle::SP_FileIcon);
    AdicionaBotao(barra, m_alterarAcao, QStyle::SP_FileDialogDetailedView);
    AdicionaBotao(barra, m_excluirAcao, QStyle::SP_TrashIcon);
    barra->addSeparator();
    AdicionaBotao(barra, m_pontuacaoAcao, QStyle::SP_FileDialogListView);
    AdicionaBotao(barra, m_pilotosAcao, QStyle::SP_DirHomeIcon);
    AdicionaBotao(barra, m_iniciarAcao, QStyle::SP_MediaPlay);
    barra->addSeparator();
    AdicionaBotao(barra, m_sairAcao, QStyle::SP_DialogCloseButton);
    return barra;
}

void TFrmBaterias::montaMenus()
{
    auto* barraMenus = new QMenuBar(this);
    layout()->setMenuBar(barraMenus);

    QMenu* cadastro = barraMenus->addMenu(QStringLiteral("Cadastro"));
    QMenu* baterias = cadastro->addMenu(QStringLiteral("Baterias"));
    baterias->addAction(m_novoAcao);
    baterias->addAction(m_alterarAcao);
    baterias->addAction(m_excluirAcao);
    QMenu* inscricoes = cadastro->addMenu(QStringLiteral("Incrição de pilotos"));
    inscricoes->addAction(m_pilotosAcao);
    inscricoes->addAction(m_alterarInscricaoAcao);
    inscricoes->addAction(m_excluirInscricaoAcao);
    cadastro->addSeparator();
    cadastro->addAction(m_sairAcao);

    barraMenus->addAction(m_pontuacaoAcao);

    // Every report and term runs on the current event, heat and inscription.
    QMenu* relatorios = barraMenus->addMenu(QStringLiteral("Relatórios"));
    relatorios->setObjectName(QStringLiteral("relatoriosMenu"));
    auto relatorio = [](QMenu* menu, const QString& titulo, void (*executa)()) {
        menu->addAction(titulo, [executa] { Protegido(executa); });
    };
    QMenu* bateria = relatorios->addMenu(QStringLiteral("Bateria"));
    relatorio(bateria, QStringLiteral("Melhores tempos por volta"), RelatorioMelhoresTempos);
    relatorio(bateria, QStringLiteral("Ordem de largada"), RelatorioOrdemLargada);
    bateria->addSeparator();
    relatorio(bateria, QStringLiteral("Resultado final"), RelatorioResultadoFinal);
    relatorio(bateria, QStringLiteral("Resultado final por categoria"), RelatorioResultadoFinalCategoria);
    bateria->addSeparator();
    relatorio(bateria, QStringLiteral("Resultado parcial"), RelatorioResultadoParcial);
    relatorio(bateria, QStringLiteral("Resultado parcial por categoria"), RelatorioResultadoParcialCategoria);
    bateria->addSeparator();
    relatorio(bateria, QStringLiteral("Gráficos da corrida"),
              [] { Graficos::Abre(DM().TBaterias.linhaAtual() >= 0 ? DM().TBaterias.asInt(QStringLiteral("id")) : 0); });
    relatorio(bateria, QStringLiteral("Gráfico de voltas"), RelatorioGraficoVoltas);
    relatorio(relatorios->addMenu(QStringLiteral("Evento")), QStringLiteral("Lista de participantes"),
              RelatorioListaParticipantes);
    relatorio(relatorios->addMenu(QStringLiteral("Campeonato")), QStringLiteral("Pontuação no campeonato"),
              RelatorioPontuacaoBateria);
    relatorio(relatorios->addMenu(QStringLiteral("Piloto")), QStringLiteral("Tempos por volta"),
              RelatorioTemposPiloto);
    relatorios->addSeparator();
    relatorio(relatorios, QStringLiteral("Termo de responsabilidade"), [] { Termo::Imprime(Termo::Adulto); });
    relatorio(relatorios, QStringLiteral("Termo de responsabilidade - Menor de idade"),
              [] { Termo::Imprime(Termo::Menor); });
}

void TFrmBaterias::montaGrades()
{
    TDM& dm = DM();
    m_bateriasGrade = new Grade(&dm.TBaterias, this);
    m_bateriasGrade->setObjectName(QStringLiteral("bateriasGrade"));
    auto* cabecalho = new CabecalhoBaterias(m_bateriasGrade);
    cabecalho->setFont(m_bateriasGrade->horizontalHeader()->font());
    m_bateriasGrade->setHorizontalHeader(cabecalho);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    m_bateriasGrade->setColunas({
        {QStringLiteral("inicioprogramado"), QStringLiteral("Data / Hora"), 120,
         Qt::AlignLeft | Qt::AlignVCenter,
         [](const Dataset& ds, int l) { return textoDataHora(ds, l, QStringLiteral("inicioprogramado")); }},
        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 330},
        {QStringLiteral("duracaotempo"), QStringLiteral("Tempo de duração"), 120, direita,
         [](const Dataset& ds, int l) { return textoNumero(ds, l, QStringLiteral("duracaotempo")); }},
        {QStringLiteral("duracaovoltas"), QStringLiteral("Voltas"), 80, direita,
         [](const Dataset& ds, int l) { return textoNumero(ds, l, QStringLiteral("duracaovoltas")); }},
    });
    cabecalho->colunaADireita = 3;
    connect(cabecalho, &QHeaderView::sectionClicked, this, &TFrmBaterias::tituloClicado);
    connect(m_bateriasGrade, &QAbstractItemView::doubleClicked, this, &TFrmBaterias::Alterar);

    m_bateriasMenu = new QMenu(this);
    m_bateriasMenu->addAction(m_novoAcao);
    m_bateriasMenu->addAction(m_alterarAcao);
    m_bateriasMenu->addAction(m_excluirAcao);
    m_bateriasMenu->addSeparator();
    m_bateriasMenu->addAction(m_iniciarAcao);
    m_bateriasGrade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_bateriasGrade, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_bateriasMenu->popup(m_bateriasGrade->viewport()->mapToGlobal(p)); });

    m_inscritosGrade = new Grade(&dm.QPilotosBateria, this);
    m_inscritosGrade->setObjectName(QStringLiteral("inscritosGrade"));
    m_inscritosGrade->horizontalHeader()->setSectionsClickable(false);
    m_inscritosGrade->setColunas({
        {QStringLiteral("posicaolargada"), QStringLiteral("Ordem"), 50, direita},
        {QStringLiteral("piloto"), QStringLiteral("Nome"), 220},
        {QStringLiteral("numero"), QStringLiteral("Número"), 60},
        {QStringLiteral("categoria"), QStringLiteral("Categoria"), 120},
        {QStringLiteral("veiculo"), QStringLiteral("Veículo"), 120},
        {QStringLiteral("equipe"), QStringLiteral("Equipe"), 120},
        {QStringLiteral("transponder"), QStringLiteral("Transponder"), 90},
    });
    connect(m_inscritosGrade, &QAbstractItemView::doubleClicked, this, &TFrmBaterias::AlterarInscricao);

    m_inscritosMenu = new QMenu(this);
    m_inscritosMenu->addAction(m_pilotosAcao);
    m_inscritosMenu->addAction(m_alterarInscricaoAcao);
    m_inscritosMenu->addAction(m_excluirInscricaoAcao);
    m_inscritosMenu->addSeparator();
    // Produced by the documents windows; disabled until connected.
    m_inscritosMenu->addAction(QStringLiteral("Termo de responsabilidade"),
                               [] { Protegido([] { Termo::Imprime(Termo::Adulto); }); });
    m_inscritosMenu->addAction(QStringLiteral("Termo de responsabilidade - Menor de idade"),
                               [] { Protegido([] { Termo::Imprime(Termo::Menor); }); });
    m_inscritosGrade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_inscritosGrade, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        m_inscritosMenu->popup(m_inscritosGrade->viewport()->mapToGlobal(p));
    });
}

// --- keys -----------------------------------------------------------------

bool TFrmBaterias::trataTecla(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    return m_comandos->dispara(e->key());
}

// --- opening and loading ----------------------------------------------------

void TFrmBaterias::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmBaterias::FormShow()
{
    Protegido([&] {
        if (m_ordem.isEmpty())
            m_ordem = QString(Baterias::OrdemPadrao);
        Baterias::AbreEventos(DM().TEventos);
        Carregar();
    });
}

void TFrmBaterias::Carregar()
{
    Protegido([&] {
        TDM& dm = DM();
        if (m_ordem.isEmpty())
            m_ordem = QString(Baterias::OrdemPadrao);
        if (!dm.TEventos.isOpen() || dm.TEventos.isEmpty()) {
            // No event: the heats grid shows nothing.
            Baterias::AbreBateriasDoEvento(dm.TBaterias, -1, m_ordem);
            Mensagens::informacao(QStringLiteral("Não existem eventos cadastrados!"));
            return;
        }
        Baterias::AbreBateriasDoEvento(dm.TBaterias, dm.TEventos.field(QStringLiteral("id")), m_ordem);
    });
}

void TFrmBaterias::mostraEventoAtual()
{
    const Dataset& ev = DM().TEventos;
    const int linha = ev.linhaAtual();
    m_eventoCombo->selecionaChave(linha >= 0 ? ev.valor(linha, QStringLiteral("id")) : QVariant());
    const QString descricao =
        linha >= 0 ? ev.valor(linha, QStringLiteral("descricao")).toString() : QString();
    setWindowTitle(QStringLiteral("Baterias [") + descricao + QStringLiteral("]"));
}

void TFrmBaterias::tituloClicado(int coluna)
{
    const auto& colunas = m_bateriasGrade->modelo()->colunas();
    if (coluna < 0 || coluna >= colunas.size())
        return;
    m_ordem = Baterias::OrdemDaColuna(colunas.at(coluna).campo);
    Carregar();
}

void TFrmBaterias::SeguirBateria()
{
    Protegido([&] {
        TDM& dm = DM();
        const Dataset& b = dm.TBaterias;
        QVariant id = -1;
        if (b.isOpen() && !b.isEmpty() && b.estado() != Dataset::Estado::Inserindo && b.linhaAtual() >= 0)
            id = b.valor(b.linhaAtual(), QStringLiteral("id"));
        Baterias::AbreInscritos(dm.QPilotosBateria, id);
    });
}

void TFrmBaterias::done(int resultado)
{
    DM().TBaterias.cancel();
    QDialog::done(resultado);
}

// --- heats ------------------------------------------------------------------

void TFrmBaterias::Novo()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        TDM& dm = DM();
        if (!dm.TEventos.isOpen() || dm.TEventos.isEmpty()) {
            Mensagens::informacao(QStringLiteral("Não existem eventos cadastrados!"));
            return;
        }
        dm.TBaterias.append();
        dm.TBaterias.setField(QStringLiteral("idevento"), dm.TEventos.field(QStringLiteral("id")));
        if (auto* cad = Janelas::obtem<TFrmCadBaterias>())
            Modal::exibe(cad);
        dm.TBaterias.cancel();
    });
}

void TFrmBaterias::Alterar()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        Dataset& b = DM().TBaterias;
        if (!b.isOpen() || b.isEmpty())
            return;
        b.edit();
        if (auto* cad = Janelas::obtem<TFrmCadBaterias>())
            Modal::exibe(cad);
        b.cancel();
    });
}

void TFrmBaterias::Excluir()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        Dataset& b = DM().TBaterias;
        if (!b.isOpen() || b.isEmpty())
            return;
        Mensagens::aviso(
            QStringLiteral("ATENÇÃO: a exclusão desta bateria irá excluir também todos os tempos dos "
                           "participantes relacionados!"));
        if (Mensagens::mostra(Mensagens::Tipo::Confirmacao, Mensagens::Botoes::SimNao,
                              QStringLiteral("Confirma a exclusão da bateria selecionada?")) ==
            Mensagens::Resposta::Nao)
            return;
        // The heat's inscriptions and their passings go with it (database relations).
        b.remove();
    });
}

// --- inscriptions -------------------------------------------------------------

void TFrmBaterias::IncluirInscricao()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    bool salvou = false;
    Protegido([&] {
        TDM& dm = DM();
        const Dataset& b = dm.TBaterias;
        if (!b.isOpen() || b.isEmpty() || b.linhaAtual() < 0) {
            Mensagens::informacao(QStringLiteral("Não existem baterias cadastradas!"));
            return;
        }
        const QVariant idbateria = b.valor(b.linhaAtual(), QStringLiteral("id"));
        Inscricao::AbreVazia(dm.TPilotosBateria);
        dm.TPilotosBateria.append();
        dm.TPilotosBateria.setField(QStringLiteral("idbateria"), idbateria);
        dm.TPilotosBateria.setField(QStringLiteral("posicaolargada"),
                                    Inscricao::ProximaPosicaoLargada(dm.db, idbateria.toLongLong()));
        Cancelou = true;
        if (auto* cad = Janelas::obtem<TFrmCadPilotoBateria>()) {
            Modal::exibe(cad);
            salvou = cad->salvou();
        }
    });
    if (salvou)
        OfereceTermoAposInscricao();
}

void TFrmBaterias::OfereceTermoAposInscricao()
{
    // The inscription saved last is the current row of QPilotosBateria.
    Protegido([] { Termo::OfereceAposInscricao(); });
}

void TFrmBaterias::AlterarInscricao()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        TDM& dm = DM();
        const Dataset& q = dm.QPilotosBateria;
        if (!q.isOpen() || q.isEmpty() || q.linhaAtual() < 0)
            return;
        Inscricao::Abre(dm.TPilotosBateria, q.valor(q.linhaAtual(), QStringLiteral("id")));
        if (dm.TPilotosBateria.isEmpty())
            return;
        dm.TPilotosBateria.edit();
        if (auto* cad = Janelas::obtem<TFrmCadPilotoBateria>())
            Modal::exibe(cad);
    });
}

void TFrmBaterias::ExcluirInscricao()
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return;
    Protegido([&] {
        TDM& dm = DM();
        Dataset& q = dm.QPilotosBateria;
        if (!q.isOpen() || q.isEmpty() || q.linhaAtual() < 0)
            return;
        if (Mensagens::mostra(
                Mensagens::Tipo::Confirmacao, Mensagens::Botoes::SimNao,
                QStringLiteral("Confirma a exclusão da participação do piloto nesta bateria?")) ==
            Mensagens::Resposta::Nao)
            return;
        Inscricao::Exclui(dm.db, q.valor(q.linhaAtual(), QStringLiteral("id")).toLongLong());
        q.requery();
    });
}

// --- points and timing ---------------------------------------------------------

void TFrmBaterias::Pontuacao()
{
    // The points-per-position window of the selected heat, once it is part of the program.
    Protegido([&] { Modal::exibe(Janelas::obtem<TFrmPontuacao>()); });
}

void TFrmBaterias::Iniciar()
{
    // The selected heat must have inscriptions; then the spectator display
    // and the timing window open for it.
    Protegido([] { IniciarCronometragem(); });
}
