#include "ui/documents/TFrmAbreModelo.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/documents/Termos.h"
#include "ui/common/Protegido.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TFrmAbreModelo::TFrmAbreModelo(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Abrir modelo..."));

    auto* documentoLabel = new QLabel(QStringLiteral("Documento:"), this);
    m_documentosList = new QListWidget(this);
    m_documentosList->setViewMode(QListView::IconMode);
    m_documentosList->setIconSize(QSize(32, 32));
    m_documentosList->setResizeMode(QListView::Adjust);
    m_documentosList->setMovement(QListView::Static);
    m_documentosList->setWordWrap(true);
    m_documentosList->setGridSize(QSize(140, 72));
    m_documentosList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    documentoLabel->setBuddy(m_documentosList);

    auto* nomeLabel = new QLabel(QStringLiteral("Nome do arquivo:"), this);
    m_nomeEdit = new QLineEdit(this);
    nomeLabel->setBuddy(m_nomeEdit);

    m_abrirButton = new QPushButton(QStringLiteral("Abrir"), this);
    m_abrirButton->setDefault(true);
    m_abrirButton->setAutoDefault(true);
    m_cancelaButton = new QPushButton(QStringLiteral("Cancela"), this);
    m_cancelaButton->setAutoDefault(false);

    auto* nomeLinha = new QHBoxLayout;
    nomeLinha->addWidget(nomeLabel);
    nomeLinha->addWidget(m_nomeEdit, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_abrirButton);
    botoes->addWidget(m_cancelaButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documentoLabel);
    layout->addWidget(m_documentosList, 1);
    layout->addLayout(nomeLinha);
    layout->addLayout(botoes);

    setFixedSize(460, 320);

    connect(m_documentosList, &QListWidget::itemClicked, this, &TFrmAbreModelo::itemClicado);
    connect(m_documentosList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        itemClicado(item);
        abrir();
    });
    connect(m_nomeEdit, &QLineEdit::editingFinished, this,
            [this] { m_nomeEdit->setText(m_nomeEdit->text().trimmed()); });
    connect(m_abrirButton, &QPushButton::clicked, this, &TFrmAbreModelo::abrir);
    // Esc reaches reject() through QDialog.
    connect(m_cancelaButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAbreModelo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred over the window that opened it, or on the screen.
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    carrega();
}

void TFrmAbreModelo::carrega()
{
    m_documentosList->clear();
    m_nomeEdit->clear();
    Protegido([&] {
        Dataset& modelos = DM().TModelos;
        if (modelos.emEdicao())
            modelos.cancel();
        Termos::AbreModelos(modelos);
        const QIcon icone = style()->standardIcon(QStyle::SP_FileIcon);
        for (int i = 0; i < modelos.rowCount(); ++i)
            m_documentosList->addItem(
                new QListWidgetItem(icone, modelos.valor(i, QStringLiteral("descricao")).toString()));
    });
    ajustaGrade();
    m_nomeEdit->setFocus();
}

// Every name shown whole: the cells grow to the tallest wrapped name.
void TFrmAbreModelo::ajustaGrade()
{
    const int largura = 140;
    const QFontMetrics fm(m_documentosList->font());
    int alturaTexto = fm.height();
    for (int i = 0; i < m_documentosList->count(); ++i)
        alturaTexto = qMax(alturaTexto, fm.boundingRect(QRect(0, 0, largura - 12, 10000),
                                                         Qt::AlignHCenter | Qt::TextWordWrap,
                                                         m_documentosList->item(i)->text())
                                            .height());
    m_documentosList->setTextElideMode(Qt::ElideNone);
    m_documentosList->setGridSize(QSize(largura, m_documentosList->iconSize().height() + alturaTexto + 16));
}

void TFrmAbreModelo::itemClicado(QListWidgetItem* item)
{
    if (item)
        m_nomeEdit->setText(item->text());
}

void TFrmAbreModelo::abrir()
{
    const QString nome = m_nomeEdit->text().trimmed();
    m_nomeEdit->setText(nome);
    if (nome.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Defina o nome do arquivo!"));
        m_nomeEdit->setFocus();
        return;
    }
    Protegido([&] {
        Dataset& modelos = DM().TModelos;
        if (!modelos.isOpen())
            Termos::AbreModelos(modelos);
        // The name exactly as stored, letter case included.
        int achado = -1;
        for (int i = 0; i < modelos.rowCount() && achado < 0; ++i) {
            if (modelos.valor(i, QStringLiteral("descricao")).toString() == nome)
                achado = i;
        }
        if (achado < 0) {
            Mensagens::informacao(QStringLiteral("Arquivo não encontrado!"));
            m_nomeEdit->setFocus();
            return;
        }
        modelos.setLinhaAtual(achado);
        modelos.edit();
        accept();
    });
}
