#include "ui/shell/TFrmSetup.h"

#include "core/common/CpfCnpj.h"
#include "core/common/Mensagens.h"
#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "core/decoder/Servico.h"
#include "core/shell/Sessao.h"
#include "core/shell/Setup.h"
#include "ui/common/Navegacao.h"
#include "ui/common/Protegido.h"
#include "ui/decoder/GrupoDecodificador.h"
#include "ui/shell/GrupoServidorBanco.h"
#include "ui/publishing/ResultadosAoVivo.h"
#include "ui/maintenance/AbaOnline.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/TForm1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Busy cursor for the length of a scope.
struct CursorOcupado {
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};

QLineEdit* campoTexto(QWidget* pai, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(maximo);
    return e;
}

QLineEdit* campoCaminho(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    e->setMinimumWidth(320);
    return e;
}
} // namespace

bool TFrmSetup::EmExibicao()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (const QWidget* w : janelas)
        if (qobject_cast<const TFrmSetup*>(w) && w->isVisible())
            return true;
    return false;
}

std::function<QString()>& TFrmSetup::EscolheBanco()
{
    static std::function<QString()> f;
    return f;
}

std::function<QString(const QString&)>& TFrmSetup::EscolhePasta()
{
    static std::function<QString(const QString&)> f;
    return f;
}

std::function<int()>& TFrmSetup::ContaMonitores()
{
    static std::function<int()> f;
    return f;
}

TFrmSetup::TFrmSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_abas(new QTabWidget(this))
    , m_abaOnline(new AbaOnline(this))
    , m_confirmaButton(new QPushButton(QStringLiteral("Confirma"), this))
    , m_cancelaButton(new QPushButton(QStringLiteral("Cancela"), this))
{
    setWindowTitle(QStringLiteral("Setup"));
    setProperty("telaPrincipal", true);
    m_abas->addTab(criaAbaEmpresa(), QStringLiteral("Empresa:"));
    m_abas->addTab(criaAbaBanco(), QStringLiteral("Banco de dados"));
    m_abas->addTab(criaAbaBackup(), QStringLiteral("Backup"));
    m_abas->addTab(criaAbaGerais(), QStringLiteral("Configurações gerais"));
    m_abas->addTab(criaAbaDecodificador(), QStringLiteral("Decodificador"));
    m_abas->addTab(m_abaOnline, QStringLiteral("Online"));
    // Every tab's name shown whole: the window grows to the whole tab bar
    // instead of hiding the last tabs behind scroll arrows.
    m_abas->setUsesScrollButtons(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_confirmaButton);
    botoes->addWidget(m_cancelaButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_abas);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter and Down to the next field, Up to the previous one.
    new NavegacaoCampos(this);

    for (const CampoTexto& c : m_textos) {
        c.campo->installEventFilter(this);
        connect(c.campo, &QLineEdit::textEdited, this, [this, coluna = c.coluna](const QString& t) {
            escreve(coluna, t.isEmpty() ? QVariant() : QVariant(t));
        });
    }
    for (const CampoMarca& c : m_marcas)
        connect(c.campo, &QCheckBox::toggled, this, [this, coluna = c.coluna](bool marcado) {
            if (!m_carregando)
                escreve(coluna, marcado ? 1 : 0);
        });
    m_caminhoBackupEdit->installEventFilter(this);

    connect(m_localizarBancoButton, &QPushButton::clicked, this, &TFrmSetup::LocalizarBancoClick);
    connect(m_localizarBackupButton, &QPushButton::clicked, this, &TFrmSetup::LocalizarBackupClick);
    connect(m_localizarBackupAutomaticoButton, &QPushButton::clicked, this,
            &TFrmSetup::LocalizarBackupAutomaticoClick);
    connect(m_confirmaButton, &QPushButton::clicked, this, &TFrmSetup::ConfirmaClick);
    connect(m_cancelaButton, &QPushButton::clicked, this, &TFrmSetup::CancelaClick);
}

TFrmSetup::~TFrmSetup() = default;

QWidget* TFrmSetup::criaAbaEmpresa()
{
    auto* aba = new QWidget(this);
    m_empresaEdit = campoTexto(aba, 50);
    m_cidadeEdit = campoTexto(aba, 50);
    m_enderecoEdit = campoTexto(aba, 50);
    m_numeroEdit = campoTexto(aba, 10);
    m_bairroEdit = campoTexto(aba, 50);
    m_complementoEdit = campoTexto(aba, 20);
    m_cnpjEdit = campoTexto(aba, 18);
    m_empresaEdit->setMinimumWidth(320);
    auto* f = new QFormLayout(aba);
    f->addRow(QStringLiteral("Nome :"), m_empresaEdit);
    f->addRow(QStringLiteral("Cidade :"), m_cidadeEdit);
    f->addRow(QStringLiteral("Endereço :"), m_enderecoEdit);
    f->addRow(QStringLiteral("Número :"), m_numeroEdit);
    f->addRow(QStringLiteral("Bairro:"), m_bairroEdit);
    f->addRow(QStringLiteral("Complemento :"), m_complementoEdit);
    f->addRow(QStringLiteral("CPF / CNPJ :"), m_cnpjEdit);
    m_textos = {{m_empresaEdit, QStringLiteral("empresa")},   {m_cidadeEdit, QStringLiteral("cidade")},
                {m_enderecoEdit, QStringLiteral("endereco")}, {m_numeroEdit, QStringLiteral("numero")},
                {m_bairroEdit, QStringLiteral("bairro")},     {m_complementoEdit, QStringLiteral("complemento")},
                {m_cnpjEdit, QStringLiteral("cnpj")}};
    return aba;
}

QWidget* TFrmSetup::criaAbaBanco()
{
    auto* aba = new QWidget(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Banco de dados "), aba);
    m_caminhoBancoEdit = campoCaminho(grupo);
    m_localizarBancoButton = new QPushButton(QStringLiteral("Localizar"), grupo);
    auto* l = new QHBoxLayout(grupo);
    l->addWidget(new QLabel(QStringLiteral("Caminho :"), grupo));
    l->addWidget(m_caminhoBancoEdit, 1);
    l->addWidget(m_localizarBancoButton);
    m_servidorBanco = new GrupoServidorBanco(aba);
    auto* v = new QVBoxLayout(aba);
    v->addWidget(grupo);
    v->addWidget(m_servidorBanco);
    v->addStretch();
    return aba;
}

QWidget* TFrmSetup::criaAbaBackup()
{
    auto* aba = new QWidget(this);
    auto* manual = new QGroupBox(QStringLiteral("Backup "), aba);
    m_caminhoBackupEdit = campoCaminho(manual);
    m_localizarBackupButton = new QPushButton(QStringLiteral("Localizar"), manual);
    auto* lm = new QHBoxLayout(manual);
    lm->addWidget(new QLabel(QStringLiteral("Caminho :"), manual));
    lm->addWidget(m_caminhoBackupEdit, 1);
    lm->addWidget(m_localizarBackupButton);

    auto* automatico = new QGroupBox(QStringLiteral("Backup automático"), aba);
    m_backupAutomaticoCheck = new QCheckBox(QStringLiteral("Efetuar backup automático ao sair"), automatico);
    m_caminhoBackupAutomaticoEdit = campoCaminho(automatico);
    m_localizarBackupAutomaticoButton = new QPushButton(QStringLiteral("Localizar"), automatico);
    auto* la = new QGridLayout(automatico);
    la->addWidget(m_backupAutomaticoCheck, 0, 0, 1, 3);
    la->addWidget(new QLabel(QStringLiteral("Caminho :"), automatico), 1, 0);
    la->addWidget(m_caminhoBackupAutomaticoEdit, 1, 1);
    la->addWidget(m_localizarBackupAutomaticoButton, 1, 2);

    auto* v = new QVBoxLayout(aba);
    v->addWidget(manual);
    v->addWidget(automatico);
    v->addStretch();
    return aba;
}

QWidget* TFrmSetup::criaAbaDecodificador()
{
    auto* aba = new QWidget(this);
    m_decodificador = new GrupoDecodificador(aba);
    auto* v = new QVBoxLayout(aba);
    v->addWidget(m_decodificador);
    v->addStretch();
    return aba;
}

QWidget* TFrmSetup::criaAbaGerais()
{
    auto* aba = new QWidget(this);
    m_permiteInsertCheck = new QCheckBox(
        QStringLiteral("Usar tecla \"INSERT\" para adicionar voltas sem número do competidor"), aba);
    m_permiteClickCheck = new QCheckBox(QStringLiteral("Usar duplo click do mouse (esquerdo) para adicionar voltas"), aba);
    m_permiteManipulacaoCheck = new QCheckBox(QStringLiteral("Permitir maninulação das voltas"), aba);
    m_displayCheck = new QCheckBox(QStringLiteral("Exibir display secundário"), aba);
    m_monitorLabel = new QLabel(QStringLiteral("Monitor:"), aba);
    m_monitorCombo = new QComboBox(aba);
    m_monitorCombo->setMinimumWidth(140);
    // Ticking the display without a monitor chosen picks the last one.
    connect(m_displayCheck, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            m_monitorCombo->setCurrentIndex(
                Setup::MonitorDoDisplay(true, m_monitorCombo->currentIndex(), m_monitorCombo->count()));
    });
    m_marcas = {{m_permiteInsertCheck, QStringLiteral("permiteinsert")},
                {m_permiteClickCheck, QStringLiteral("permiteclick")},
                {m_permiteManipulacaoCheck, QStringLiteral("permitemanipulacao")}};

    auto* monitor = new QHBoxLayout;
    monitor->addWidget(m_monitorLabel);
    monitor->addWidget(m_monitorCombo);
    monitor->addStretch();
    auto* v = new QVBoxLayout(aba);
    v->addWidget(m_permiteInsertCheck);
    v->addWidget(m_permiteClickCheck);
    v->addWidget(m_permiteManipulacaoCheck);
    v->addWidget(m_displayCheck);
    v->addLayout(monitor);
    v->addWidget(new GrupoResultadosAoVivo(aba));
    v->addStretch();
    return aba;
}

void TFrmSetup::editaConfiguracao()
{
    Dataset& cfg = DM().QConfiguracoes;
    if (!cfg.isOpen())
        cfg.open();
    if (cfg.estado() == Dataset::Estado::Inserindo)
        return;
    if (cfg.isEmpty()) {
        cfg.append();
        return;
    }
    if (cfg.linhaAtual() < 0)
        cfg.first();
    cfg.edit();
}

void TFrmSetup::carregaCampos()
{
    const Dataset& cfg = DM().QConfiguracoes;
    m_carregando = true;
    for (const CampoTexto& c : m_textos)
        c.campo->setText(cfg.field(c.coluna).toString());
    for (const CampoMarca& c : m_marcas)
        c.campo->setChecked(cfg.field(c.coluna).toInt() != 0);
    m_carregando = false;
}

void TFrmSetup::escreve(const QString& coluna, const QVariant& valor)
{
    Dataset& cfg = DM().QConfiguracoes;
    if (!cfg.emEdicao())
        return;
    try {
        cfg.setField(coluna, valor);
    } catch (const DbError&) {
        // A settings table without that column: nothing to keep.
    }
}

void TFrmSetup::gravaCampos()
{
    editaConfiguracao();
    for (const CampoTexto& c : m_textos)
        escreve(c.coluna, c.campo->text().isEmpty() ? QVariant() : QVariant(c.campo->text()));
    for (const CampoMarca& c : m_marcas)
        escreve(c.coluna, c.campo->isChecked() ? 1 : 0);
}

void TFrmSetup::preparaMonitores()
{
    const int monitores = ContaMonitores() ? ContaMonitores()() : int(QGuiApplication::screens().size());
    const Configuracao& config = DM().config;
    m_monitorCombo->clear();
    if (monitores <= 1) {
        m_displayCheck->setChecked(false);
        m_displayCheck->setEnabled(false);
        m_monitorCombo->setEnabled(false);
        m_monitorLabel->setEnabled(false);
        return;
    }
    m_displayCheck->setEnabled(true);
    m_monitorCombo->setEnabled(true);
    m_monitorLabel->setEnabled(true);
    m_monitorCombo->addItems(Setup::ListaMonitores(monitores));
    m_displayCheck->setChecked(config.DisplaySecundario);
    m_monitorCombo->setCurrentIndex(
        config.DisplaySecundario ? Setup::MonitorDoDisplay(true, config.MonitorSecundario, monitores) : -1);
}

void TFrmSetup::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // 1. The settings row, to be edited (or appended); an error leaves the fields empty.
    try {
        editaConfiguracao();
    } catch (const DbError&) {
    }
    carregaCampos();
    // 2. Monitors.
    preparaMonitores();
    // 3. Workstation settings.
    const Configuracao& config = DM().config;
    m_abas->setCurrentIndex(AbaEmpresa);
    m_caminhoBancoEdit->setText(config.CaminhoBanco);
    m_servidorBanco->carrega(config);
    m_caminhoBackupEdit->setText(config.CaminhoBackup);
    m_caminhoBackupAutomaticoEdit->setText(config.CaminhoBackupAutomatico);
    m_backupAutomaticoCheck->setChecked(config.BackupAutomatico);
    m_decodificador->carrega(Decodificador::Config::Ler(PastaPrograma()));
    findChild<GrupoResultadosAoVivo*>()->carrega();
    m_abaOnline->Carrega();
    m_empresaEdit->setFocus();
}

bool TFrmSetup::eventFilter(QObject* obj, QEvent* e)
{
    auto* campo = qobject_cast<QLineEdit*>(obj);
    if (!campo)
        return QDialog::eventFilter(obj, e);

    if (campo == m_caminhoBackupEdit) {
        if (e->type() == QEvent::FocusOut)
            campo->setText(Setup::ConfereCaminhoBackup(campo->text()));
        return QDialog::eventFilter(obj, e);
    }

    // The company fields.
    switch (e->type()) {
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool tecla = !k->text().isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
                           k->key() != Qt::Key_Escape && k->key() != Qt::Key_Tab;
        if (tecla && !DM().db.aberto()) {
            Mensagens::informacao(Setup::MensagemDesconectado());
            m_abas->setCurrentIndex(AbaBanco);
            m_localizarBancoButton->setFocus();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if ((campo == m_empresaEdit || campo == m_cnpjEdit) && !DM().QConfiguracoes.emEdicao()) {
            try {
                editaConfiguracao();
            } catch (const DbError&) {
            }
        }
        break;
    case QEvent::FocusOut:
        if (campo == m_cnpjEdit) {
            const QString formatado = FormataCpfCnpj(campo->text());
            if (formatado != campo->text()) {
                campo->setText(formatado);
                escreve(QStringLiteral("cnpj"), formatado);
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, e);
}

void TFrmSetup::LocalizarBancoClick()
{
    const QString arquivo =
        EscolheBanco() ? EscolheBanco()()
                       : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("Arquivo de banco de dados (*.dat)"));
    if (arquivo.isEmpty())
        return;
    const QString caminho = QDir::toNativeSeparators(arquivo);
    m_caminhoBancoEdit->setText(caminho);
    DM().config.CaminhoBanco = caminho;
    // A file picked here is the database from now on.
    m_servidorBanco->Servidor()->setChecked(false);
    DM().config.Banco = QStringLiteral("SQLite");
    Protegido([] { DM().Conecta(); });
    try {
        editaConfiguracao();
    } catch (const DbError&) {
    }
    carregaCampos();
}

QString TFrmSetup::escolhePastaBackup()
{
    const QString titulo = QStringLiteral("Selecione o caminho para o backup");
    const QString pasta = EscolhePasta() ? EscolhePasta()(titulo) : QFileDialog::getExistingDirectory(this, titulo);
    return QDir::toNativeSeparators(pasta);
}

void TFrmSetup::LocalizarBackupClick()
{
    const QString pasta = escolhePastaBackup();
    if (!pasta.isEmpty())
        m_caminhoBackupEdit->setText(Setup::CaminhoBackupNaPasta(pasta));
}

void TFrmSetup::LocalizarBackupAutomaticoClick()
{
    const QString pasta = escolhePastaBackup();
    if (!pasta.isEmpty())
        m_caminhoBackupAutomaticoEdit->setText(Setup::PastaComSeparador(pasta));
}

void TFrmSetup::mostraFalha(int falha)
{
    const auto f = static_cast<Setup::Falha>(falha);
    Mensagens::informacao(Setup::Mensagem(f));
    switch (f) {
    case Setup::Falha::Nenhuma:
        break;
    case Setup::Falha::Desconectado:
        m_abas->setCurrentIndex(AbaBanco);
        m_localizarBancoButton->setFocus();
        break;
    case Setup::Falha::EmpresaVazia:
        m_abas->setCurrentIndex(AbaEmpresa);
        m_empresaEdit->setFocus();
        break;
    case Setup::Falha::CidadeVazia:
        m_abas->setCurrentIndex(AbaEmpresa);
        m_cidadeEdit->setFocus();
        break;
    case Setup::Falha::BancoInvalido:
        m_abas->setCurrentIndex(AbaBanco);
        m_caminhoBancoEdit->setFocus();
        break;
    case Setup::Falha::CpfCnpjInvalido:
        m_abas->setCurrentIndex(AbaEmpresa);
        m_cnpjEdit->setFocus();
        break;
    case Setup::Falha::PastaBackupAutomaticoVazia:
        m_abas->setCurrentIndex(AbaBackup);
        m_localizarBackupAutomaticoButton->setFocus();
        break;
    }
}

void TFrmSetup::ConfirmaClick()
{
    Configuracao escolhida = DM().config;
    m_servidorBanco->aplica(escolhida);
    const QString banco = escolhida.BancoServidor() ? escolhida.Conexao() : m_caminhoBancoEdit->text();
    Setup::Falha falha = Setup::Verifica(
        {DM().db.aberto(), m_empresaEdit->text(), m_cidadeEdit->text(), banco, m_cnpjEdit->text()});
    if (falha == Setup::Falha::Nenhuma)
        falha = Setup::VerificaBackupAutomatico(m_backupAutomaticoCheck->isChecked(),
                                                m_caminhoBackupAutomaticoEdit->text());
    if (falha != Setup::Falha::Nenhuma) {
        mostraFalha(int(falha));
        return;
    }

    // The number is stored formatted, also when "Confirma" came by a key
    // while the field still had the focus.
    m_cnpjEdit->setText(FormataCpfCnpj(m_cnpjEdit->text()));

    bool salvo = false;
    {
        CursorOcupado ocupado;
        salvo = Protegido([this] {
            TDM& dm = DM();
            gravaCampos();
            dm.QConfiguracoes.post();
            dm.config.CaminhoBackup = m_caminhoBackupEdit->text().trimmed();
            dm.QConfiguracoes.open();
            dm.config.CaminhoBackupAutomatico = m_caminhoBackupAutomaticoEdit->text();
            dm.config.BackupAutomatico = m_backupAutomaticoCheck->isChecked();
            dm.config.DisplaySecundario = m_displayCheck->isChecked();
            dm.config.MonitorSecundario = Setup::MonitorDoDisplay(
                m_displayCheck->isChecked(), m_monitorCombo->currentIndex(), m_monitorCombo->count());
            m_servidorBanco->aplica(dm.config);
            // A file that cannot be written is not reported.
            dm.config.Gravar(PastaPrograma());
            GravaDecodificador(m_decodificador->lida());
            m_servidorBanco->gravaSenha(dm.SenhaBanco, PastaPrograma());
            findChild<GrupoResultadosAoVivo*>()->grava();
            m_abaOnline->Grava();
            // The commands follow the new settings; nobody signed in keeps them disabled.
            if (auto* principal = Janelas::obtem<TForm1>()) {
                principal->DesabilitaTudo();
                if (Sessao::Conectado())
                    principal->AbilitaTudo();
            }
            dm.Conecta();
        });
    }
    if (salvo)
        accept();
}

// The decoder settings go to trevolk.ini and the program's connection follows them.
void TFrmSetup::GravaDecodificador(const Decodificador::Config& config)
{
    config.Gravar(PastaPrograma());
    if (auto* servico = Decodificador::Servico::Ativo())
        servico->aplica(config);
}

void TFrmSetup::CancelaClick() { reject(); }

void TFrmSetup::done(int r)
{
    // Closing drops what was not saved.
    Dataset& cfg = DM().QConfiguracoes;
    if (cfg.emEdicao())
        cfg.cancel();
    QDialog::done(r);
}
