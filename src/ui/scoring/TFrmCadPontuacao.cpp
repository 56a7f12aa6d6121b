#include "ui/scoring/TFrmCadPontuacao.h"

#include "core/data/TDM.h"
#include "core/scoring/Pontuacao.h"

#include <QFormLayout>
#include <QLineEdit>

TFrmCadPontuacao::TFrmCadPontuacao(QWidget* parent)
    : JanelaEdicao(&DM().TPontuacaoBateria, QStringLiteral("Pontuação por bateria"),
                   QStringLiteral("Pontuação por bateria..."), parent)
{
    m_posicaoEdit = new QLineEdit(corpo());
    m_posicaoEdit->setObjectName(QStringLiteral("posicaoEdit"));
    m_posicaoEdit->setMaximumWidth(80);
    m_pontosEdit = new QLineEdit(corpo());
    m_pontosEdit->setObjectName(QStringLiteral("pontosEdit"));
    m_pontosEdit->setMaximumWidth(80);
    auto* form = new QFormLayout(corpo());
    form->addRow(QStringLiteral("Posição:"), m_posicaoEdit);
    form->addRow(QStringLiteral("Pontuação:"), m_pontosEdit);
    corpo()->setMinimumWidth(260);

    campos().inteiro(m_posicaoEdit, QStringLiteral("posicao"));
    campos().inteiro(m_pontosEdit, QStringLiteral("pontos"));
}

QWidget* TFrmCadPontuacao::primeiroCampo() const { return m_posicaoEdit; }

bool TFrmCadPontuacao::verifica()
{
    Dataset* ds = dataset();
    const QVariant idProprio =
        ds->estado() == Dataset::Estado::Editando ? ds->field(QStringLiteral("id")) : QVariant();
    const auto f = Pontuacao::VerificaPontuacao(DM().QAux, ds->asInt(QStringLiteral("idbateria")), idProprio,
                                                ds->field(QStringLiteral("posicao")),
                                                ds->field(QStringLiteral("pontos")));
    return f ? falha(*f) : true;
}
