#include "ui/documents/TFrmModelos.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/documents/Rtf.h"
#include "core/shell/Sessao.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/documents/ConversaoRtf.h"
#include "ui/documents/DialogoSalvar.h"
#include "ui/documents/TFrmAbreModelo.h"
#include "ui/shell/Janelas.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTituloEditor = QString::fromLatin1(TFrmModelos::kTitulo);

struct ItemAutoTexto {
    const char* submenu;
    const char* item;
    const char* marcador;
    bool separadorAntes = false;
};

// The placeholders offered in "Ferramentas" > "AutoTexto", as the menus show them.
const ItemAutoTexto kAutoTexto[] = {
    {"Bateria", "Descrição", "<DescricaoBateria>"},
    {"Bateria", "Data início", "<DataBateria>"},
    {"Bateria", "Hora início", "<HoraBateria>"},
    {"Evento", "Descrição", "<DescricaoEvento>"},
    {"Evento", "Data início", "<InicioEvento>"},
    {"Evento", "Data final", "<FimEvento>"},
    {"Evento", "Cidade", "<CidadeEvento>"},
    {"Evento", "UF", "<UFEvento>"},
    {"Evento", "Promoção", "<PromocaoEvento>"},
    {"Evento", "Telefone", "<TelefoneEvento>"},
    {"Evento", " Fax", "<FaxEvento>"},
    {"Evento", "Celular", "<CelularEvento>"},
    {"Piloto", "Nome", "<NomePiloto>"},
    {"Piloto", "Apelido", "<ApelidoPiloto>"},
    {"Piloto", "Nascimento", "<NascimentoPiloto>"},
    {"Piloto", "Cidade", "<CidadePiloto>"},
    {"Piloto", "UF", "<UFPiloto>"},
    {"Piloto", "RG", "<RGPiloto>"},
    {"Piloto", "CPF", "<CPFPiloto>"},
    {"Piloto", "Estado civil", "<EstadoCivilPiloto>"},
    {"Piloto", "Endereço", "<EnderecoPiloto>"},
    {"Piloto", "Número - endereço", "<NumeroPiloto>"},
    {"Piloto", "Bairro", "<BairroPiloto>"},
    {"Piloto", "Complemento", "<ComplementoPiloto>"},
    {"Piloto", "CEP", "<CEPPiloto>"},
    {"Piloto", "E-mail", "<EmailPiloto>"},
    {"Piloto", "Patrocínio", "<PatrocinioPiloto>"},
    {"Piloto", "Telefone", "<TelefonePiloto>"},
    {"Piloto", "Telefone contato", "<TelefoneContatoPiloto>"},
    {"Piloto", "Celular", "<CelularPiloto>"},
    {"Piloto", "Tipo sanguíneo", "<TipoSanguePiloto>"},
    {"Piloto", "Nome do responsável", "<NomeResponsavelPiloto>"},
    {"Piloto", "RG do responsável", "<RGResponsavelPiloto>"},
    {"Piloto", "CPF do responsável", "<CPFResponsavelPiloto>"},
    {"Piloto", "Baterias (todas)", "<BateriasPiloto>", true},
    {"Piloto", "Categoria", "<CategoriaPiloto>"},
    {"Piloto", "Equipe", "<EquipePiloto>"},
    {"Piloto", "Numeral - bateria", "<NumeralPiloto>"},
    {"Piloto", "Numerais - baterias (todas)", "<NumeraisPiloto>"},
    {"Piloto", "Veículo", "<VeiculoPiloto>"},
};

const char* const kTamanhos[] = {"8",  "10", "12", "14", "16", "18", "20", "22",
                                 "24", "28", "32", "38", "42", "48", "56", "72"};

} // namespace

// --- the rich-text box -----------------------------------------------------

CaixaModelo::CaixaModelo(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false); // Tab inserts a tab
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

QMimeData* CaixaModelo::createMimeDataFromSelection() const
{
    // The clipboard gets the text without its formatting.
    auto* dados = new QMimeData;
    dados->setText(textCursor().selection().toPlainText());
    return dados;
}

bool CaixaModelo::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void CaixaModelo::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        textCursor().insertText(source->text());
}

void CaixaModelo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->ignore(); // the window closes
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void CaixaModelo::keyReleaseEvent(QKeyEvent* e)
{
    QTextEdit::keyReleaseEvent(e);
    Q_EMIT estiloTalvezMudou();
}

void CaixaModelo::mouseReleaseEvent(QMouseEvent* e)
{
    QTextEdit::mouseReleaseEvent(e);
    Q_EMIT estiloTalvezMudou();
}

void CaixaModelo::focusInEvent(QFocusEvent* e)
{
    QTextEdit::focusInEvent(e);
    Q_EMIT estiloTalvezMudou();
}

// --- the editor --------------------------------------------------------------

TFrmModelos::TFrmModelos(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kTituloEditor);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(windowState() | Qt::WindowMaximized);

    m_menus = new QMenuBar(this);
    m_ferramentas = new QToolBar(this);
    m_textoEdit = new CaixaModelo(this);
    m_statusBar = new QStatusBar(this);

    montaMenus();
    montaFerramentas();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus);
    layout->addWidget(m_ferramentas);
    layout->addWidget(m_textoEdit, 1);
    layout->addWidget(m_statusBar);

    m_textoEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_textoEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addMenu(menuJustificar(&menu));
        menu.exec(m_textoEdit->viewport()->mapToGlobal(pos));
    });
    connect(m_textoEdit, &CaixaModelo::estiloTalvezMudou, this, &TFrmModelos::VerStilo);
    connect(m_textoEdit->document(), &QTextDocument::modificationChanged, m_salvarAction, &QAction::setEnabled);

    // No template yet; the data module is not touched before the window is shown.
    m_textoEdit->setReadOnly(true);
    m_salvarAction->setEnabled(false);
    resize(900, 640);
}

void TFrmModelos::montaMenus()
{
    auto acao = [this](QMenu* menu, const QString& texto, const QKeySequence& atalho, auto slot) {
        QAction* a = menu->addAction(texto);
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            addAction(a); // the shortcut works with the menus closed
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* arquivo = m_menus->addMenu(QStringLiteral("Arquivo"));
    m_abrirAction = acao(arquivo, QStringLiteral("Abrir"), {}, [this] { Abrir(); });
    m_salvarMenuAction
        = acao(arquivo, QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Salvar(); });
    m_salvarComoAction = acao(arquivo, QStringLiteral("Salvar como"), {}, [this] { SalvarComo(); });
    arquivo->addSeparator();
    m_sairAction = acao(arquivo, QStringLiteral("Sair"), {}, [this] { close(); });

    QMenu* editar = m_menus->addMenu(QStringLiteral("Editar"));
    acao(editar, QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_textoEdit->copy(); });
    acao(editar, QStringLiteral("Colar"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { m_textoEdit->paste(); });
    editar->addSeparator();
    acao(editar, QStringLiteral("Selecionar tudo"), QKeySequence(Qt::CTRL | Qt::Key_A),
         [this] { m_textoEdit->selectAll(); });

    QMenu* ferramentas = m_menus->addMenu(QStringLiteral("Ferramentas"));
    m_autoTextoMenu = ferramentas->addMenu(QStringLiteral("AutoTexto"));
    montaAutoTexto(m_autoTextoMenu);

    // The alignment commands, shared by the menus and the tool bar.
    auto* grupo = new QActionGroup(this);
    grupo->setExclusive(true);
    auto alinhamento = [this, grupo](const QString& texto, Qt::Alignment a) {
        auto* acaoAlinha = new QAction(texto, this);
        acaoAlinha->setCheckable(true);
        grupo->addAction(acaoAlinha);
        connect(acaoAlinha, &QAction::triggered, this, [this, a] { Alinha(a); });
        return acaoAlinha;
    };
    m_esquerdaAction = alinhamento(QStringLiteral("Esquerda"), Qt::AlignLeft);
    m_centroAction = alinhamento(QStringLiteral("Centro"), Qt::AlignHCenter);
    m_direitaAction = alinhamento(QStringLiteral("Direita"), Qt::AlignRight);

    QMenu* formatar = m_menus->addMenu(QStringLiteral("Formatar"));
    formatar->addMenu(menuJustificar(formatar));
}

QMenu* TFrmModelos::menuJustificar(QWidget* pai)
{
    auto* justificar = new QMenu(QStringLiteral("Justificar"), pai);
    justificar->addAction(m_esquerdaAction);
    justificar->addAction(m_centroAction);
    justificar->addAction(m_direitaAction);
    return justificar;
}

void TFrmModelos::montaAutoTexto(QMenu* autoTexto)
{
    QMap<QString, QMenu*> submenus;
    for (const ItemAutoTexto& it : kAutoTexto) {
        const QString nome = QString::fromUtf8(it.submenu);
        QMenu*& sub = submenus[nome];
        if (!sub)
            sub = autoTexto->addMenu(nome);
        if (it.separadorAntes)
            sub->addSeparator();
        const QString marcador = QString::fromLatin1(it.marcador);
        QAction* a = sub->addAction(QString::fromUtf8(it.item));
        a->setData(marcador);
        connect(a, &QAction::triggered, this, [this, marcador] { InsereTexto(marcador); });
    }
}

void TFrmModelos::montaFerramentas()
{
    m_ferramentas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_ferramentas->addAction(m_abrirAction);
    // The button, unlike the menu item, is enabled only while the text is modified.
    m_salvarAction = m_ferramentas->addAction(QStringLiteral("Salvar"));
    connect(m_salvarAction, &QAction::triggered, this, [this] { Salvar(); });
    m_ferramentas->addSeparator();

    auto estilo = [this](const QString& texto, const QString& dica, auto slot) {
        QAction* a = m_ferramentas->addAction(texto);
        a->setToolTip(dica);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_negritoAction = estilo(QStringLiteral("N"), QStringLiteral("Negrito"), [this] { Negrito(); });
    QFont f = m_ferramentas->font();
    f.setBold(true);
    m_negritoAction->setFont(f);
    m_italicoAction = estilo(QStringLiteral("I"), QStringLiteral("Itálico"), [this] { Italico(); });
    f = m_ferramentas->font();
    f.setItalic(true);
    m_italicoAction->setFont(f);
    m_sublinhadoAction = estilo(QStringLiteral("S"), QStringLiteral("Sublinhado"), [this] { Sublinhado(); });
    f = m_ferramentas->font();
    f.setUnderline(true);
    m_sublinhadoAction->setFont(f);
    m_ferramentas->addSeparator();
    m_ferramentas->addAction(m_esquerdaAction);
    m_ferramentas->addAction(m_centroAction);
    m_ferramentas->addAction(m_direitaAction);
    m_ferramentas->addSeparator();
    m_corAction = m_ferramentas->addAction(QStringLiteral("Cor"));
    m_corAction->setToolTip(QStringLiteral("Cor do texto"));
    connect(m_corAction, &QAction::triggered, this, &TFrmModelos::EscolheCor);
    m_ferramentas->addSeparator();

    m_fonteCombo = new QComboBox(m_ferramentas);
    m_fonteCombo->setEditable(true);
    m_fonteCombo->setInsertPolicy(QComboBox::NoInsert);
    m_fonteCombo->setToolTip(QStringLiteral("Fonte"));
    m_fonteCombo->setMinimumContentsLength(20);
    m_ferramentas->addWidget(m_fonteCombo);
    connect(m_fonteCombo, &QComboBox::textActivated, this, &TFrmModelos::AplicaFonte);
    connect(m_fonteCombo->lineEdit(), &QLineEdit::returnPressed, this, &TFrmModelos::AplicaFonte);

    m_tamanhoCombo = new QComboBox(m_ferramentas);
    m_tamanhoCombo->setEditable(true);
    m_tamanhoCombo->setInsertPolicy(QComboBox::NoInsert);
    m_tamanhoCombo->setToolTip(QStringLiteral("Tamanho da Fonte"));
    for (const char* t : kTamanhos)
        m_tamanhoCombo->addItem(QString::fromLatin1(t));
    m_tamanhoCombo->setCurrentIndex(1);
    m_tamanhoCombo->setEditText(QStringLiteral("10"));
    m_ferramentas->addWidget(m_tamanhoCombo);
    connect(m_tamanhoCombo, &QComboBox::textActivated, this, &TFrmModelos::AplicaTamanho);
    connect(m_tamanhoCombo->lineEdit(), &QLineEdit::returnPressed, this, &TFrmModelos::AplicaTamanho);
}

QAction* TFrmModelos::acaoAutoTexto(const QString& submenu, const QString& item) const
{
    if (!m_autoTextoMenu)
        return nullptr;
    for (QAction* a : m_autoTextoMenu->actions()) {
        if (a->menu() && a->text() == submenu) {
            for (QAction* b : a->menu()->actions()) {
                if (!b->isSeparator() && b->text() == item)
                    return b;
            }
        }
    }
    return nullptr;
}

void TFrmModelos::preencheFontes()
{
    // The fonts the system offers; printers add none of their own here.
    QStringList familias = QFontDatabase::families();
    familias.removeDuplicates();
    std::sort(familias.begin(), familias.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    const QSignalBlocker bloqueio(m_fonteCombo);
    m_fonteCombo->clear();
    m_fonteCombo->addItems(familias);
}

bool TFrmModelos::modificado() const
{
    return m_textoEdit->document()->isModified();
}

// --- showing, activation and closing -----------------------------------------

void TFrmModelos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_fonteCombo->count() == 0)
        preencheFontes();
    desvincula();
    VerStilo();
    m_textoEdit->setFocus();
    m_textoEdit->document()->setModified(false);
    setWindowTitle(kTituloEditor);
}

void TFrmModelos::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        QWidget* modal = QApplication::activeModalWidget();
        m_cobertoPorModal = m_abrindo || (modal && modal != this);
        return;
    }
    if (m_cobertoPorModal) {
        m_cobertoPorModal = false;
        return;
    }
    if (m_abrindo || m_fechando || !isVisible() || windowTitle() != kTituloEditor)
        return;
    // Without a template the editor asks for one each time it becomes active.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isActiveWindow() && !m_abrindo && !m_fechando && windowTitle() == kTituloEditor)
            Abrir();
    });
}

void TFrmModelos::reject()
{
    // "Sair", Esc and the close box all end here.
    m_fechando = true;
    perguntaSalvar();
    desvincula();
    QDialog::reject();
    m_fechando = false;
}

// --- binding -------------------------------------------------------------------

void TFrmModelos::vincula()
{
    Dataset& modelos = DM().TModelos;
    ParaQTextDocument(LeRtf(modelos.asString(QStringLiteral("modelo"))), m_textoEdit->document());
    m_modeloAberto = true;
    m_textoEdit->setReadOnly(false);
    m_textoEdit->moveCursor(QTextCursor::Start);
    m_textoEdit->document()->setModified(false);
    setWindowTitle(kTituloEditor + QStringLiteral(" - ") + modelos.asString(QStringLiteral("descricao")));
}

void TFrmModelos::desvincula()
{
    Dataset& modelos = DM().TModelos;
    if (modelos.emEdicao())
        modelos.cancel();
    m_modeloAberto = false;
    m_textoEdit->clear();
    m_textoEdit->setReadOnly(true);
    m_textoEdit->document()->setModified(false);
    setWindowTitle(kTituloEditor);
}

bool TFrmModelos::gravaLinha()
{
    Dataset& modelos = DM().TModelos;
    if (!m_modeloAberto || !modelos.emEdicao())
        return false;
    const int posicao = m_textoEdit->textCursor().position();
    modelos.setField(QStringLiteral("modelo"), EscreveRtf(DeQTextDocument(*m_textoEdit->document())));
    modelos.post();
    modelos.edit();
    QTextCursor cursor = m_textoEdit->textCursor();
    cursor.setPosition(qMin(posicao, m_textoEdit->document()->characterCount() - 1));
    m_textoEdit->setTextCursor(cursor);
    m_textoEdit->document()->setModified(false);
    return true;
}

void TFrmModelos::perguntaSalvar()
{
    if (!m_modeloAberto || !modificado())
        return;
    // Saving on the way out needs the same level as "Salvar".
    if (Mensagens::confirma(QStringLiteral("Salvar as alterações?")) && Sessao::Exige(Sessao::LeituraEGravacao))
        Protegido([&] { gravaLinha(); });
}

// --- commands --------------------------------------------------------------------

void TFrmModelos::Abrir()
{
    if (m_abrindo)
        return;
    m_abrindo = true;
    perguntaSalvar();
    desvincula();
    auto* seletor = Janelas::obtem<TFrmAbreModelo>();
    if (!seletor)
        seletor = findChild<TFrmAbreModelo*>();
    if (!seletor)
        seletor = new TFrmAbreModelo(this);
    const int resultado = Modal::exibe(seletor);
    if (resultado == QDialog::Accepted && DM().TModelos.emEdicao())
        vincula();
    VerStilo();
    m_textoEdit->document()->setModified(false);
    m_abrindo = false;
}

bool TFrmModelos::Salvar()
{
    if (!Sessao::Exige(Sessao::LeituraEGravacao))
        return false;
    bool gravou = false;
    Protegido([&] { gravou = gravaLinha(); });
    VerStilo();
    return gravou;
}

void TFrmModelos::SalvarComo()
{
    if (!m_modeloAberto)
        return;
    if (modificado()) {
        if (!Mensagens::confirma(QStringLiteral("As alterações devem ser salvas antes de gerar um arquivo do "
                                                "modelo atual!\n\nSalvar alterações?")))
            return;
        // A refused or failed save leaves nothing up to date to write.
        if (!Salvar())
            return;
    }
    const Dataset& modelos = DM().TModelos;
    const QString proposto = QStringLiteral("%1 %2.rtf")
                                 .arg(modelos.asInt(QStringLiteral("tipo")), 2, 10, QLatin1Char('0'))
                                 .arg(modelos.asString(QStringLiteral("descricao")));
    const QString arquivo = DialogoSalvar::salva(this, QStringLiteral("Salvar modelo"), proposto,
                                                 QStringLiteral("Arquivos RTF (*.rtf)"), QStringLiteral("rtf"));
    if (arquivo.isEmpty())
        return;
    if (QFile::exists(arquivo) && !Mensagens::confirma(QStringLiteral("Substituir o arquivo existente?")))
        return;
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Mensagens::erro(saida.errorString());
        return;
    }
    // The stored source as it is: the RTF written here is pure ASCII, so the
    // bytes are the column's characters.
    saida.write(modelos.asString(QStringLiteral("modelo")).toUtf8());
}

void TFrmModelos::VerStilo()
{
    m_salvarAction->setEnabled(modificado());
    const QTextCharFormat formato = m_textoEdit->currentCharFormat();
    const QFont padrao = m_textoEdit->document()->defaultFont();

    const QStringList familias = formato.fontFamilies().toStringList();
    const QString fonte = familias.isEmpty() || familias.first().isEmpty() ? padrao.family() : familias.first();
    {
        const QSignalBlocker bloqueio(m_fonteCombo);
        m_fonteCombo->setCurrentIndex(m_fonteCombo->findText(fonte, Qt::MatchExactly));
        m_fonteCombo->setEditText(fonte);
    }
    const double pontos = formato.fontPointSize() > 0 ? formato.fontPointSize() : padrao.pointSizeF();
    const QString tamanho = QString::number(pontos, 'g', 4);
    {
        const QSignalBlocker bloqueio(m_tamanhoCombo);
        m_tamanhoCombo->setCurrentIndex(m_tamanhoCombo->findText(tamanho, Qt::MatchExactly));
        m_tamanhoCombo->setEditText(tamanho);
    }
    m_negritoAction->setChecked(formato.fontWeight() >= QFont::DemiBold);
    m_italicoAction->setChecked(formato.fontItalic());
    m_sublinhadoAction->setChecked(formato.fontUnderline());

    const Qt::Alignment a = m_textoEdit->alignment();
    if (a & Qt::AlignHCenter)
        m_centroAction->setChecked(true);
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        m_direitaAction->setChecked(true);
    else
        m_esquerdaAction->setChecked(true);
}

void TFrmModelos::aplicaFormato(const QTextCharFormat& formato)
{
    m_textoEdit->mergeCurrentCharFormat(formato);
    VerStilo();
}

void TFrmModelos::Negrito()
{
    QTextCharFormat f;
    f.setFontWeight(m_textoEdit->currentCharFormat().fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    aplicaFormato(f);
}

void TFrmModelos::Italico()
{
    QTextCharFormat f;
    f.setFontItalic(!m_textoEdit->currentCharFormat().fontItalic());
    aplicaFormato(f);
}

void TFrmModelos::Sublinhado()
{
    QTextCharFormat f;
    f.setFontUnderline(!m_textoEdit->currentCharFormat().fontUnderline());
    aplicaFormato(f);
}

void TFrmModelos::Alinha(Qt::Alignment alinhamento)
{
    m_textoEdit->setAlignment(alinhamento);
    VerStilo();
}

void TFrmModelos::EscolheCor()
{
    const QBrush atual = m_textoEdit->currentCharFormat().foreground();
    const QColor cor = QColorDialog::getColor(atual.style() == Qt::NoBrush ? QColor(Qt::black) : atual.color(), this);
    if (!cor.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(cor);
    aplicaFormato(f);
}

void TFrmModelos::AplicaFonte()
{
    const QString nome = m_fonteCombo->currentText();
    if (m_fonteCombo->findText(nome, Qt::MatchExactly) < 0)
        return;
    QTextCharFormat f;
    f.setFontFamilies({nome});
    aplicaFormato(f);
}

void TFrmModelos::AplicaTamanho()
{
    const QString texto = m_tamanhoCombo->currentText().trimmed();
    if (m_tamanhoCombo->findText(texto, Qt::MatchExactly) < 0)
        return; // only the listed sizes
    QTextCharFormat f;
    f.setFontPointSize(texto.toDouble());
    aplicaFormato(f);
}

void TFrmModelos::InsereTexto(const QString& texto)
{
    if (m_textoEdit->isReadOnly())
        return;
    m_textoEdit->textCursor().insertText(texto);
    VerStilo();
}
