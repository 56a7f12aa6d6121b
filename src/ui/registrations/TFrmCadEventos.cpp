#include "ui/registrations/TFrmCadEventos.h"

#include "core/data/TDM.h"
#include "core/registrations/Eventos.h"
#include "ui/common/CampoMascara.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmCadEventos::TFrmCadEventos(QWidget* parent)
    : JanelaEdicao(&DM().TEventos, QStringLiteral("Cadastro de eventos"), QStringLiteral("Eventos..."), parent)
{
    QWidget* c = corpo();
    m_descricaoEdit = campoTexto(c, 50);
    m_cidadeEdit = campoTexto(c, 50);
    m_ufEdit = campoTexto(c, 2);
    m_ufEdit->setMaximumWidth(40);
    m_promocaoEdit = campoTexto(c, 50);
    m_dataInicioEdit = new CampoMascara(CampoMascara::Data, c);
    m_dataFinalEdit = new CampoMascara(CampoMascara::Data, c);
    m_telefoneEdit = new CampoMascara(CampoMascara::Telefone, c);
    m_faxEdit = new CampoMascara(CampoMascara::Telefone, c);
    m_celularEdit = new CampoMascara(CampoMascara::Telefone, c);

    auto* g = new QGridLayout(c);
    g->setVerticalSpacing(2);
    rotulado(g, QStringLiteral("Descrição:"), m_descricaoEdit, 0, 0, 4);
    rotulado(g, QStringLiteral("Cidade:"), m_cidadeEdit, 2, 0, 3);
    rotulado(g, QStringLiteral("UF:"), m_ufEdit, 2, 3);
    rotulado(g, QStringLiteral("Promoção:"), m_promocaoEdit, 4, 0, 4);
    rotulado(g, QStringLiteral("Data início:"), m_dataInicioEdit, 6, 0);
    rotulado(g, QStringLiteral("Data final:"), m_dataFinalEdit, 6, 1);
    rotulado(g, QStringLiteral("Telefone:"), m_telefoneEdit, 6, 2);
    rotulado(g, QStringLiteral("Fax:"), m_faxEdit, 6, 3);
    rotulado(g, QStringLiteral("Celular:"), m_celularEdit, 8, 0);

    // Tab order: top to bottom, left to right.
    QWidget* ordem[] = {m_descricaoEdit, m_cidadeEdit,   m_ufEdit,  m_promocaoEdit, m_dataInicioEdit,
                        m_dataFinalEdit, m_telefoneEdit, m_faxEdit, m_celularEdit,  botaoConfirma(),
                        botaoCancela()};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    auto& f = campos();
    f.texto(m_descricaoEdit, QStringLiteral("descricao"));
    f.texto(m_cidadeEdit, QStringLiteral("cidade"));
    f.texto(m_ufEdit, QStringLiteral("uf"), VinculoCampos::Caixa::Maiusculas);
    f.texto(m_promocaoEdit, QStringLiteral("promocao"));
    f.data(m_dataInicioEdit, QStringLiteral("datainicio"), VinculoCampos::RegraData::Tolerante);
    f.data(m_dataFinalEdit, QStringLiteral("datafinal"), VinculoCampos::RegraData::Tolerante);
    f.texto(m_telefoneEdit, QStringLiteral("telefone"));
    f.texto(m_faxEdit, QStringLiteral("fax"));
    f.texto(m_celularEdit, QStringLiteral("celular"));

    // Saving an event leaves the program-wide Cancelou alone.
    setLimpaCancelou(false);
}

QWidget* TFrmCadEventos::primeiroCampo() const { return m_descricaoEdit; }

bool TFrmCadEventos::verifica()
{
    if (const auto f = VerificaEvento(dataset()->asString(QStringLiteral("descricao")),
                                      dataset()->field(QStringLiteral("datainicio"))))
        return falha(*f);
    return true;
}
