#include "ui/timing/TFrmTempos.h"

#include "core/common/Formatos.h"
#include "core/data/TDM.h"
#include "core/timing/Voltas.h"
#include "ui/common/Grade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TFrmTempos::TFrmTempos(QWidget* parent)
    : QDialog(parent)
{
    setFixedSize(338, 404);
    auto* raiz = new QVBoxLayout(this);
    m_grade = new Grade(&DM().QAux2, this);
    m_grade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
    m_grade->setColunas({
        {QStringLiteral("volta"), QStringLiteral("Volta"), 49, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("tempo"), QStringLiteral("Tempo"), 120, centro,
         [](const Dataset& d, int linha) {
             return FormataTempo(qint32(d.valor(linha, QStringLiteral("tempo")).toLongLong()));
         }},
        {QStringLiteral("mediahoraria"), QStringLiteral("Média Horária"), 97, centro,
         [this](const Dataset& d, int linha) {
             // The average speed of that single lap.
             return FormataMedia(qint32(ArredondaPar(m_tamanhoPista)),
                                 qint32(d.valor(linha, QStringLiteral("tempo")).toLongLong()));
         }},
    });
    raiz->addWidget(m_grade, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setDefault(true); // Enter and Esc both close
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    botoes->addWidget(m_okButton);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
}

void TFrmTempos::Prepara(qint64 inscricao, const QString& piloto, double tamanhoPista)
{
    m_tamanhoPista = tamanhoPista;
    AbreTemposDaInscricao(DM().QAux2, inscricao);
    setWindowTitle(QStringLiteral("Tempos [") + piloto + QStringLiteral("]"));
}
