#include "ui/registrations/CadastroDescricao.h"

#include "core/data/TDM.h"

#include <QFormLayout>
#include <QLineEdit>

JanelaCadastroDescricao::JanelaCadastroDescricao(DescricaoCadastro descricao, QWidget* parent)
    : JanelaEdicao(descricao.dataset, descricao.titulo, descricao.faixa, parent)
    , m_descricao(std::move(descricao))
{
    m_descricaoEdit = new QLineEdit(corpo());
    m_descricaoEdit->setMaxLength(50);
    m_descricaoEdit->setMinimumWidth(360);
    auto* form = new QFormLayout(corpo());
    form->addRow(QStringLiteral("Descrição:"), m_descricaoEdit);
    campos().texto(m_descricaoEdit, QStringLiteral("descricao"));
}

bool JanelaCadastroDescricao::verifica()
{
    Dataset* ds = dataset();
    const QString descricao = ds->asString(QStringLiteral("descricao"));
    if (descricao.isEmpty())
        return falha(m_descricao.informeDescricao, m_descricaoEdit);
    const QVariant id =
        ds->estado() == Dataset::Estado::Editando ? ds->field(QStringLiteral("id")) : QVariant();
    if (duplicado(ConsultaDuplicado(DM().db.dialeto(), m_descricao.tabela, QStringLiteral("descricao"), descricao,
                                    {}, id),
                  m_descricao.duplicado(descricao), m_descricaoEdit))
        return false;
    return true;
}
