#include "ui/registrations/JanelaLocaliza.h"

#include "core/common/Globais.h"
#include "core/registrations/Cadastros.h"
#include "ui/common/BarraFerramentas.h"
#include "ui/common/Comandos.h"
#include "ui/common/Grade.h"
#include "ui/common/Protegido.h"
#include "ui/common/TeclasJanela.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

JanelaLocaliza::JanelaLocaliza(Dataset* dataset, const QString& titulo, const QString& rotulo,
                               const QString& colunaBusca, const QList<ColunaGrade>& colunas, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dataset(dataset)
    , m_colunaBusca(colunaBusca.toLower())
{
    setWindowTitle(titulo);
    m_buscaEdit = new QLineEdit(this);
    m_grade = new Grade(dataset, this);
    m_grade->setColunas(colunas);
    // The commands: "Confirma" (its button, Enter in the grid, a double-click),
    // "Cancela" (its button, Esc) and the way back to the search field (F1).
    m_comandos = new Comandos(this);
    m_confirmaAcao = m_comandos->novo(QStringLiteral("Confirma"));
    connect(m_confirmaAcao, &QAction::triggered, this, &JanelaLocaliza::Confirma);
    m_cancelaAcao = m_comandos->novo(QStringLiteral("Cancela"), QString(), {Qt::Key_Escape});
    connect(m_cancelaAcao, &QAction::triggered, this, &JanelaLocaliza::Cancela);
    connect(m_comandos->novo(QStringLiteral("Localizar"), QString(), {Qt::Key_F1}), &QAction::triggered, this,
            [this] { m_buscaEdit->setFocus(); });
    m_confirmaButton = new QPushButton(m_confirmaAcao->text(), this);
    m_cancelaButton = new QPushButton(m_cancelaAcao->text(), this);
    m_confirmaButton->setAutoDefault(false);
    m_cancelaButton->setAutoDefault(false);
    LigaBotao(m_confirmaButton, m_confirmaAcao);
    LigaBotao(m_cancelaButton, m_cancelaAcao);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_confirmaButton);
    botoes->addWidget(m_cancelaButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(rotulo, this));
    layout->addWidget(m_buscaEdit);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);
    setFixedSize(503, 390);

    connect(m_buscaEdit, &QLineEdit::textChanged, this, &JanelaLocaliza::busca);
    connect(m_grade, &QAbstractItemView::doubleClicked, m_confirmaAcao, &QAction::trigger);
    m_teclas = new TeclasJanela(this, [this](QWidget* alvo, QKeyEvent* e) { return trataTecla(alvo, e); });
}

void JanelaLocaliza::setTextoBusca(const QString& texto) { m_buscaEdit->setText(texto); }

bool JanelaLocaliza::trataTecla(QWidget* alvo, QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in the search field goes to the grid; in the grid it confirms.
        if (alvo == m_buscaEdit) {
            m_grade->setFocus();
            return true;
        }
        if (alvo == m_grade) {
            if (m_confirmaAcao->isEnabled())
                m_confirmaAcao->trigger();
            return true;
        }
        return false;
    }
    return m_comandos->dispara(e->key());
}

void JanelaLocaliza::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Protegido([&] { preparaDataset(); });
    QApplication::restoreOverrideCursor();
}

void JanelaLocaliza::setVisible(bool visivel)
{
    QDialog::setVisible(visivel);
    // After the dialog gave its focus widget the focus (which selects a
    // line edit's text): the caret goes after the preset text, unselected.
    if (visivel) {
        m_buscaEdit->setFocus();
        m_buscaEdit->deselect();
        m_buscaEdit->setCursorPosition(int(m_buscaEdit->text().size()));
    }
}

void JanelaLocaliza::busca(const QString& texto)
{
    if (!m_buscaEdit->hasFocus() || !m_dataset->isOpen())
        return;
    const int linha = PrimeiraComPrefixo(
        m_dataset->rowCount(), [&](int i) { return m_dataset->valor(i, m_colunaBusca).toString(); }, texto);
    if (linha >= 0)
        m_dataset->setLinhaAtual(linha);
}

void JanelaLocaliza::Confirma()
{
    // With nothing listed there is nothing to pick: the caller sees a cancel.
    if (!m_dataset->isOpen() || m_dataset->linhaAtual() < 0) {
        Cancela();
        return;
    }
    Cancelou = false;
    accept();
}

void JanelaLocaliza::Cancela()
{
    Cancelou = true;
    reject();
}

void JanelaLocaliza::done(int resultado)
{
    // Clearing is no search: the row picked stays current.
    const QSignalBlocker semBusca(m_buscaEdit);
    m_buscaEdit->clear();
    QDialog::done(resultado);
}
