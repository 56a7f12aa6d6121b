#include "ui/registrations/TFrmCadPilotoBateria.h"

#include "core/common/Globais.h"
#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/registrations/Inscricao.h"
#include "core/registrations/Pilotos.h"
#include "ui/common/BarraFerramentas.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/Comandos.h"
#include "ui/common/Grade.h"
#include "ui/common/JanelaLista.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/registrations/TFrmCategorias.h"
#include "ui/registrations/TFrmLocBateria.h"
#include "ui/registrations/TFrmLocPiloto.h"
#include "ui/registrations/TFrmPilotos.h"
#include "ui/registrations/TFrmVeiculos.h"
#include "ui/shell/Janelas.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kId = QStringLiteral("id");

// The Novo action of a catalogue's list window (its access test, a new
// record, its edit window), run without showing the list.
template <class Lista> void novoDoCatalogo()
{
    if (JanelaLista* l = Janelas::obtem<Lista>())
        l->Novo();
}

bool ehLetraSemAcento(const QString& t)
{
    if (t.size() != 1)
        return false;
    const char16_t c = t.at(0).unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

TFrmCadPilotoBateria::TFrmCadPilotoBateria(QWidget* parent)
    : JanelaEdicao(&DM().TPilotosBateria, QStringLiteral("Pilotos inscritos na bateria"),
                   QStringLiteral("Pilotos inscritos na bateria..."), parent)
{
    TDM& dm = DM();
    QWidget* c = corpo();
    auto* layout = new QGridLayout(c);
    layout->setContentsMargins(0, 0, 0, 0);
    auto rotulo = [c](const QString& texto) { return new QLabel(texto, c); };
    auto botao = [c](QAction* comando, QStyle::StandardPixmap icone) {
        QToolButton* b = NovoBotao(comando, c->style()->standardIcon(icone), c);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    m_ordemEdit = new QLineEdit(c);
    m_ordemEdit->setObjectName(QStringLiteral("ordemEdit"));
    m_ordemEdit->setMaximumWidth(80);
    layout->addWidget(rotulo(QStringLiteral("Ordem largada:")), 0, 0);
    layout->addWidget(m_ordemEdit, 1, 0, Qt::AlignLeft);

    m_pilotoEdit = new QLineEdit(c);
    m_pilotoEdit->setObjectName(QStringLiteral("pilotoEdit"));
    m_pilotoEdit->setReadOnly(true);
    // The driver's commands: "Localizar" (its button; a letter typed in the
    // driver field searches with it) and "Cadastrar" (its button and F1 in
    // the driver field).
    m_comandosPiloto = new Comandos(this);
    m_localizarAcao = m_comandosPiloto->novo(QStringLiteral("Localizar"));
    connect(m_localizarAcao, &QAction::triggered, this, [this] { LocalizarPiloto(); });
    m_cadastrarPilotoAcao = m_comandosPiloto->novo(QStringLiteral("Cadastrar"), QString(), {Qt::Key_F1});
    connect(m_cadastrarPilotoAcao, &QAction::triggered, this, &TFrmCadPilotoBateria::CadastrarPiloto);
    m_localizarButton = botao(m_localizarAcao, QStyle::SP_FileDialogContentsView);
    m_localizarButton->setObjectName(QStringLiteral("localizarButton"));
    m_cadastrarPilotoButton = botao(m_cadastrarPilotoAcao, QStyle::SP_FileIcon);
    m_cadastrarPilotoButton->setObjectName(QStringLiteral("cadastrarPilotoButton"));
    auto* linhaPiloto = new QHBoxLayout;
    linhaPiloto->addWidget(m_pilotoEdit, 1);
    linhaPiloto->addWidget(m_localizarButton);
    linhaPiloto->addWidget(m_cadastrarPilotoButton);
    layout->addWidget(rotulo(QStringLiteral("Piloto:")), 2, 0, 1, 2);
    layout->addLayout(linhaPiloto, 3, 0, 1, 2);

    m_veiculoCombo = new ComboLookup(&dm.QVeiculos, QStringLiteral("descricao"), c);
    m_veiculoCombo->setObjectName(QStringLiteral("veiculoCombo"));
    m_categoriaCombo = new ComboLookup(&dm.TCategorias, QStringLiteral("descricao"), c);
    m_categoriaCombo->setObjectName(QStringLiteral("categoriaCombo"));
    auto* linhaVeiculo = new QHBoxLayout;
    linhaVeiculo->addWidget(m_veiculoCombo, 1);
    linhaVeiculo->addWidget(m_veiculoCombo->criaBotaoCadastrar(c));
    auto* linhaCategoria = new QHBoxLayout;
    linhaCategoria->addWidget(m_categoriaCombo, 1);
    linhaCategoria->addWidget(m_categoriaCombo->criaBotaoCadastrar(c));
    layout->addWidget(rotulo(QStringLiteral("Veículo:")), 4, 0);
    layout->addWidget(rotulo(QStringLiteral("Categoria:")), 4, 1);
    layout->addLayout(linhaVeiculo, 5, 0);
    layout->addLayout(linhaCategoria, 5, 1);

    m_numeroEdit = new QLineEdit(c);
    m_numeroEdit->setObjectName(QStringLiteral("numeroEdit"));
    m_numeroEdit->setMaxLength(10);
    m_equipeEdit = new QLineEdit(c);
    m_equipeEdit->setObjectName(QStringLiteral("equipeEdit"));
    m_equipeEdit->setMaxLength(50);
    layout->addWidget(rotulo(QStringLiteral("Número:")), 6, 0);
    layout->addWidget(rotulo(QStringLiteral("Equipe:")), 6, 1);
    layout->addWidget(m_numeroEdit, 7, 0);
    layout->addWidget(m_equipeEdit, 7, 1);

    // The car's transponder in this heat, for passings read by a decoder.
    m_transponderEdit = new QLineEdit(c);
    m_transponderEdit->setObjectName(QStringLiteral("transponderEdit"));
    m_transponderEdit->setMaxLength(10);
    layout->addWidget(rotulo(QStringLiteral("Transponder:")), 8, 0);
    layout->addWidget(m_transponderEdit, 9, 0);

    auto* grupo = new QGroupBox(QStringLiteral(" Bateria adicionais "), c);
    auto* lg = new QHBoxLayout(grupo);
    m_bateriasGrade = new Grade(&dm.QBateriasPiloto, grupo);
    m_bateriasGrade->setObjectName(QStringLiteral("bateriasGrade"));
    m_bateriasGrade->setColunas({{QStringLiteral("bateria"), QStringLiteral("Descrição"), 300}});
    m_bateriasGrade->horizontalHeader()->setStretchLastSection(true);
    m_bateriasGrade->horizontalHeader()->setSectionsClickable(false);
    lg->addWidget(m_bateriasGrade, 1);
    auto* botoes = new QVBoxLayout;
    m_adicionarButton = new QPushButton(QStringLiteral("Adicionar"), grupo);
    m_adicionarButton->setObjectName(QStringLiteral("adicionarButton"));
    m_excluirButton = new QPushButton(QStringLiteral("Excluir"), grupo);
    m_excluirButton->setObjectName(QStringLiteral("excluirButton"));
    botoes->addWidget(m_adicionarButton);
    botoes->addWidget(m_excluirButton);
    botoes->addStretch(1);
    lg->addLayout(botoes);
    layout->addWidget(grupo, 10, 0, 1, 2);
    layout->setRowStretch(10, 1);
    c->setFixedSize(510, 375);

    botaoConfirma()->setText(QStringLiteral("Salvar"));
    botaoCancela()->setText(QStringLiteral("Sair"));

    setTabOrder(m_ordemEdit, m_pilotoEdit);
    setTabOrder(m_pilotoEdit, m_veiculoCombo);
    setTabOrder(m_veiculoCombo, m_categoriaCombo);
    setTabOrder(m_categoriaCombo, m_numeroEdit);
    setTabOrder(m_numeroEdit, m_equipeEdit);
    setTabOrder(m_equipeEdit, m_transponderEdit);
    setTabOrder(m_transponderEdit, m_bateriasGrade);

    campos().inteiro(m_ordemEdit, QStringLiteral("posicaolargada"));
    campos().texto(m_numeroEdit, QStringLiteral("numero"));
    campos().texto(m_equipeEdit, QStringLiteral("equipe"));
    campos().inteiro(m_transponderEdit, QStringLiteral("transponder"));
    // Decoders number transponders up to 4294967295: ten digits, no sign.
    m_transponderEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_transponderEdit));

    m_pilotoEdit->installEventFilter(this);
    connect(m_veiculoCombo, &ComboLookup::escolheu, this,
            [this](const QVariant& id) { defineCampo(QStringLiteral("idveiculo"), id); });
    connect(m_categoriaCombo, &ComboLookup::escolheu, this,
            [this](const QVariant& id) { defineCampo(QStringLiteral("idcategoria"), id); });
    connect(m_veiculoCombo, &ComboLookup::cadastrar, this, &TFrmCadPilotoBateria::CadastrarVeiculo);
    connect(m_categoriaCombo, &ComboLookup::cadastrar, this, &TFrmCadPilotoBateria::CadastrarCategoria);
    connect(m_adicionarButton, &QPushButton::clicked, this, &TFrmCadPilotoBateria::Adicionar);
    connect(m_excluirButton, &QPushButton::clicked, this, &TFrmCadPilotoBateria::Excluir);
    connect(&dm.QBateriasPiloto, &Dataset::linhaAtualMudou, this,
            &TFrmCadPilotoBateria::MudouBateriaDoPiloto);
}

QWidget* TFrmCadPilotoBateria::primeiroCampo() const
{
    return m_pilotoEdit;
}

QVariant TFrmCadPilotoBateria::idEvento()
{
    const Dataset& ev = DM().TEventos;
    return ev.linhaAtual() >= 0 ? ev.valor(ev.linhaAtual(), kId) : QVariant(-1);
}

void TFrmCadPilotoBateria::propoeTransponder()
{
    // A new inscription takes the transponder of the driver's previous one,
    // unless one was typed already.
    Dataset& t = DM().TPilotosBateria;
    if (t.estado() != Dataset::Estado::Inserindo || !m_transponderEdit->text().trimmed().isEmpty())
        return;
    const QVariant anterior = Inscricao::TransponderAnterior(DM().db, t.field(QStringLiteral("idpiloto")).toLongLong());
    if (anterior.isNull())
        return;
    defineCampo(QStringLiteral("transponder"), anterior.toLongLong());
    m_transponderEdit->setText(QString::number(anterior.toLongLong()));
}

void TFrmCadPilotoBateria::defineCampo(const QString& coluna, const QVariant& valor)
{
    Dataset& t = DM().TPilotosBateria;
    if (!m_carregando && t.emEdicao())
        t.setField(coluna, valor.isNull() ? QVariant() : valor);
}

void TFrmCadPilotoBateria::aoExibir()
{
    m_salvou = false;
    m_gradeLigada = false;
    Protegido([&] {
        TDM& dm = DM();
        Dataset& t = dm.TPilotosBateria;
        Inscricao::AbreVeiculos(dm.QVeiculos);
        Inscricao::AbreCategorias(dm.TCategorias);
        const bool nova = t.estado() == Dataset::Estado::Inserindo;
        if (nova)
            Inscricao::AbreSemInscricoes(dm.QBateriasPiloto);
        else
            Inscricao::AbreInscricoesDoPiloto(dm.QBateriasPiloto, t.field(QStringLiteral("idpiloto")), idEvento());
        m_pilotoEdit->clear();
        m_veiculoCombo->limpa();
        m_categoriaCombo->limpa();
        if (nova)
            return;
        const Dataset& q = dm.QPilotosBateria;
        if (q.linhaAtual() >= 0)
            m_pilotoEdit->setText(q.valor(q.linhaAtual(), QStringLiteral("piloto")).toString());
        const QVariant idveiculo = t.field(QStringLiteral("idveiculo"));
        if (dm.QVeiculos.locate(kId, idveiculo))
            m_veiculoCombo->selecionaChave(idveiculo);
        const QVariant idcategoria = t.field(QStringLiteral("idcategoria"));
        if (!idcategoria.isNull() && dm.TCategorias.locate(kId, idcategoria))
            m_categoriaCombo->selecionaChave(idcategoria);
        dm.QBateriasPiloto.locate(QStringLiteral("idbateria"), t.field(QStringLiteral("idbateria")));
        m_gradeLigada = true;
    });
}

bool TFrmCadPilotoBateria::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == m_pilotoEdit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier && m_comandosPiloto->dispara(k->key()))
            return true;
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && ehLetraSemAcento(k->text())) {
            LocalizarPiloto(k->text());
            return true;
        }
    }
    return JanelaEdicao::eventFilter(obj, e);
}

// --- the driver ---------------------------------------------------------------

void TFrmCadPilotoBateria::LocalizarPiloto(const QString& letra)
{
    Protegido([&] {
        TDM& dm = DM();
        Cancelou = true;
        AbrePilotosPorNome(dm.TPilotos);
        auto* loc = Janelas::obtem<TFrmLocPiloto>();
        if (!loc)
            return;
        // The letter typed in the driver field goes to the pick window's search field.
        if (!letra.isEmpty())
            loc->setTextoBusca(letra);
        Modal::exibe(loc);
        if (Cancelou || dm.TPilotos.linhaAtual() < 0)
            return;
        defineCampo(QStringLiteral("idpiloto"), dm.TPilotos.field(kId));
        m_pilotoEdit->setText(dm.TPilotos.asString(QStringLiteral("nome")));
        propoeTransponder();
    });
}

void TFrmCadPilotoBateria::CadastrarPiloto()
{
    Protegido([&] {
        TDM& dm = DM();
        Cancelou = true;
        AbrePilotos(dm.TPilotos);
        novoDoCatalogo<TFrmPilotos>();
        if (Cancelou || dm.TPilotos.linhaAtual() < 0)
            return;
        defineCampo(QStringLiteral("idpiloto"), dm.TPilotos.field(kId));
        m_pilotoEdit->setText(dm.TPilotos.asString(QStringLiteral("nome")));
        propoeTransponder();
    });
}

// --- vehicle and category -------------------------------------------------------

void TFrmCadPilotoBateria::CadastrarVeiculo()
{
    Protegido([&] {
        TDM& dm = DM();
        Cancelou = true;
        novoDoCatalogo<TFrmVeiculos>();
        if (Cancelou || dm.TVeiculos.linhaAtual() < 0)
            return;
        const QVariant id = dm.TVeiculos.field(kId);
        dm.QVeiculos.requery();
        dm.QVeiculos.locate(kId, id);
        defineCampo(QStringLiteral("idveiculo"), id);
        m_veiculoCombo->selecionaChave(id);
        m_veiculoCombo->setFocus();
    });
}

void TFrmCadPilotoBateria::CadastrarCategoria()
{
    Protegido([&] {
        TDM& dm = DM();
        Cancelou = true;
        novoDoCatalogo<TFrmCategorias>();
        if (Cancelou || dm.TCategorias.linhaAtual() < 0)
            return;
        const QVariant id = dm.TCategorias.field(kId);
        dm.TCategorias.requery();
        dm.TCategorias.locate(kId, id);
        defineCampo(QStringLiteral("idcategoria"), id);
        m_categoriaCombo->selecionaChave(id);
        m_categoriaCombo->setFocus();
    });
}

// --- Salvar -------------------------------------------------------------------------

void TFrmCadPilotoBateria::Confirma()
{
    Protegido([&] {
        TDM& dm = DM();
        Dataset& t = dm.TPilotosBateria;
        if (!t.emEdicao() || !campos().grava())
            return;

        Inscricao::Dados d;
        d.id = t.estado() == Dataset::Estado::Inserindo ? 0 : t.asInt(kId);
        d.idbateria = t.asInt(QStringLiteral("idbateria"));
        d.posicaolargada = t.field(QStringLiteral("posicaolargada"));
        d.idpiloto = t.field(QStringLiteral("idpiloto"));
        d.idveiculo = t.field(QStringLiteral("idveiculo"));
        d.numero = t.asString(QStringLiteral("numero"));
        d.transponder = m_transponderEdit->text();
        const Inscricao::Checagem c = Inscricao::Checa(dm.db, d);
        switch (c.campo) {
        case Inscricao::Campo::Ordem:
            falha(c.mensagem, m_ordemEdit);
            return;
        case Inscricao::Campo::Piloto:
            falha(c.mensagem, m_pilotoEdit);
            return;
        case Inscricao::Campo::Veiculo:
            falha(c.mensagem, m_veiculoCombo);
            return;
        case Inscricao::Campo::Numero:
            falha(c.mensagem, m_numeroEdit);
            return;
        case Inscricao::Campo::Transponder:
            falha(c.mensagem, m_transponderEdit);
            return;
        case Inscricao::Campo::Nenhum:
            break;
        }

        m_salvou = true;
        Cancelou = false;
        t.post();
        t.edit();
        const QVariant id = t.field(kId);
        recarregaBateriasDoPiloto();
        dm.QPilotosBateria.requery();
        dm.QPilotosBateria.locate(kId, id);
    });
}

void TFrmCadPilotoBateria::recarregaBateriasDoPiloto()
{
    TDM& dm = DM();
    const Dataset& t = dm.TPilotosBateria;
    m_gradeLigada = false;
    Inscricao::AbreInscricoesDoPiloto(dm.QBateriasPiloto, t.field(QStringLiteral("idpiloto")), idEvento());
    dm.QBateriasPiloto.locate(QStringLiteral("idbateria"), t.field(QStringLiteral("idbateria")));
    m_gradeLigada = true;
}

// --- the driver's grid -------------------------------------------------------------------

void TFrmCadPilotoBateria::MudouBateriaDoPiloto()
{
    if (!m_gradeLigada || m_carregando || !isVisible())
        return;
    TDM& dm = DM();
    Dataset& t = dm.TPilotosBateria;
    if (t.estado() == Dataset::Estado::Inserindo)
        return;
    const Dataset& q = dm.QBateriasPiloto;
    if (q.isEmpty()) {
        fechaSemInscricoes();
        return;
    }
    const QVariant id = q.valor(q.linhaAtual(), kId);
    const bool carregou = Protegido([&] {
        // What was typed is kept as it stands, without the checks of "Salvar".
        if (t.estado() == Dataset::Estado::Editando) {
            campos().grava();
            if (Inscricao::Existe(dm.db, t.field(kId)))
                t.post();
            else
                t.cancel();
        }
        carregaInscricao(id);
    });
    if (!carregou && q.linhaAtual() != 0) {
        // Back to the first row, once.
        m_carregando = true;
        dm.QBateriasPiloto.first();
        m_carregando = false;
        Protegido([&] { carregaInscricao(q.valor(0, kId)); });
    }
}

void TFrmCadPilotoBateria::carregaInscricao(const QVariant& id)
{
    TDM& dm = DM();
    Dataset& t = dm.TPilotosBateria;
    m_carregando = true;
    Inscricao::Abre(t, id);
    m_carregando = false;
    if (t.isEmpty())
        throw DbError(QStringLiteral("A inscrição selecionada não existe mais."));
    t.edit();
    campos().carrega();
    m_pilotoEdit->setText(Inscricao::NomePiloto(dm.db, id));
    m_veiculoCombo->selecionaChave(t.field(QStringLiteral("idveiculo")));
    const QVariant idcategoria = t.field(QStringLiteral("idcategoria"));
    if (idcategoria.isNull())
        m_categoriaCombo->limpa();
    else
        m_categoriaCombo->selecionaChave(idcategoria);
}

void TFrmCadPilotoBateria::fechaSemInscricoes()
{
    if (!isVisible())
        return;
    Protegido([&] { DM().QPilotosBateria.requery(); });
    reject();
}

void TFrmCadPilotoBateria::Adicionar()
{
    Protegido([&] {
        TDM& dm = DM();
        Dataset& t = dm.TPilotosBateria;
        if (t.estado() != Dataset::Estado::Editando) {
            Mensagens::informacao(Inscricao::TextoAdicionarSemSalvar());
            return;
        }
        Cancelou = true;
        Modal::exibe(Janelas::obtem<TFrmLocBateria>());
        if (Cancelou || dm.QBaterias.linhaAtual() < 0)
            return;
        campos().grava();
        const Inscricao::Origem o{t.field(QStringLiteral("idpiloto")), t.field(QStringLiteral("idveiculo")),
                                  t.field(QStringLiteral("numero")), t.field(QStringLiteral("equipe")),
                                  t.field(QStringLiteral("transponder"))};
        const Inscricao::Adicao a = Inscricao::Adiciona(dm.db, o, dm.QBaterias.field(kId).toLongLong());
        if (!a.ok()) {
            Mensagens::informacao(a.mensagem);
            return;
        }
        // The refresh puts the grid on its first row, whose inscription is loaded.
        dm.QBateriasPiloto.open();
    });
}

void TFrmCadPilotoBateria::Excluir()
{
    Protegido([&] {
        TDM& dm = DM();
        Dataset& q = dm.QBateriasPiloto;
        if (!q.isOpen() || q.isEmpty() || q.linhaAtual() < 0)
            return;
        const QString bateria = q.valor(q.linhaAtual(), QStringLiteral("bateria")).toString();
        if (Mensagens::mostra(Mensagens::Tipo::Confirmacao, Mensagens::Botoes::SimNao,
                              Inscricao::TextoConfirmaExclusao(bateria)) == Mensagens::Resposta::Nao)
            return;
        Inscricao::Exclui(dm.db, q.valor(q.linhaAtual(), kId).toLongLong());
        q.open();
        if (q.isEmpty())
            fechaSemInscricoes();
    });
}

void TFrmCadPilotoBateria::done(int resultado)
{
    m_gradeLigada = false;
    // Leaving drops what was typed; an error while dropping it is of no concern.
    try {
        JanelaEdicao::done(resultado);
    } catch (const DbError&) {
        QDialog::done(resultado);
    }
    // The heats window shows its inscriptions as they now stand (moves in
    // the driver's grid may have saved changes).
    Protegido([&] {
        if (DM().QPilotosBateria.isOpen())
            DM().QPilotosBateria.requery();
    });
}
