#include "ui/timing/TFrmAlteraHistorico.h"

#include "core/timing/Cronometragem.h"
#include "ui/common/CampoMascara.h"
#include "ui/common/Navegacao.h"
#include "ui/common/Protegido.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAlteraHistorico::TFrmAlteraHistorico(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Altera volta"));
    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    m_pilotoEdit = new QLineEdit(this);
    m_descricaoEdit = new QLineEdit(this);
    for (QLineEdit* e : {m_pilotoEdit, m_descricaoEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
        e->setMinimumWidth(300);
    }
    m_dataEdit = new CampoMascara(QStringLiteral("99/99/9999 99:99:99"), this);
    m_numeroEdit = new QLineEdit(this);
    m_numeroEdit->setMaxLength(10);
    campos->addRow(QStringLiteral("Piloto:"), m_pilotoEdit);
    campos->addRow(QStringLiteral("Descrição:"), m_descricaoEdit);
    campos->addRow(QStringLiteral("Data:"), m_dataEdit);
    campos->addRow(QStringLiteral("Número do piloto:"), m_numeroEdit);
    raiz->addLayout(campos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_confirmaButton = new QPushButton(QStringLiteral("Confirma"), this);
    m_cancelaButton = new QPushButton(QStringLiteral("Cancela"), this);
    m_confirmaButton->setAutoDefault(false);
    m_cancelaButton->setAutoDefault(false);
    botoes->addWidget(m_confirmaButton);
    botoes->addWidget(m_cancelaButton);
    raiz->addLayout(botoes);
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_confirmaButton, &QPushButton::clicked, this, &TFrmAlteraHistorico::ConfirmaClick);
    connect(m_cancelaButton, &QPushButton::clicked, this, &QDialog::reject);
    new NavegacaoCampos(this);
}

void TFrmAlteraHistorico::Preenche(const PassagemHistorico& passagem, Cronometragem* cronometragem)
{
    m_cronometragem = cronometragem;
    m_idPassagem = passagem.id;
    m_inscricao = passagem.idPilotoBateria;
    m_dataEdit->defineValor(FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), passagem.data));
    m_numeroEdit->setText(passagem.numero);
    m_pilotoEdit->setText(passagem.piloto);
    m_descricaoEdit->setText(passagem.descricaoTipo);
}

void TFrmAlteraHistorico::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_dataEdit->setFocus();
    m_dataEdit->setCursorPosition(0);
}

void TFrmAlteraHistorico::ConfirmaClick()
{
    if (!m_cronometragem)
        return;
    Cronometragem::Campo campo = Cronometragem::Campo::Nenhum;
    const bool ok = Protegido([&] {
        campo = m_cronometragem->AlteraPassagem(m_idPassagem, m_inscricao, m_dataEdit->textoCompleto(),
                                                m_numeroEdit->text(), Agora());
    });
    if (!ok)
        return;
    switch (campo) {
    case Cronometragem::Campo::Data:
        m_dataEdit->setFocus();
        break;
    case Cronometragem::Campo::Numero:
        m_numeroEdit->setFocus();
        break;
    case Cronometragem::Campo::Nenhum:
        accept();
        break;
    }
}
