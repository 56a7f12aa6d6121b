#include "ui/registrations/TFrmCadPilotos.h"

#include "core/data/TDM.h"
#include "core/registrations/Pilotos.h"
#include "ui/common/CampoMascara.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmCadPilotos::TFrmCadPilotos(QWidget* parent)
    : JanelaEdicao(&DM().TPilotos, QStringLiteral("Cadastro de pilotos"), QStringLiteral("Pilotos..."), parent)
{
    m_abas = new QTabWidget(corpo());
    auto* lc = new QVBoxLayout(corpo());
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(m_abas);

    // Dados do piloto.
    auto* dados = new QWidget;
    m_nomeEdit = campoTexto(dados, 50);
    m_apelidoEdit = campoTexto(dados, 20);
    m_nascimentoEdit = new CampoMascara(CampoMascara::Data, dados);
    m_rgEdit = campoTexto(dados, 20);
    m_cpfEdit = new CampoMascara(CampoMascara::Cpf, dados);
    m_cidadeEdit = campoTexto(dados, 50);
    m_ufEdit = campoTexto(dados, 2);
    m_ufEdit->setMaximumWidth(40);
    m_enderecoEdit = campoTexto(dados, 50);
    m_numeroEdit = campoTexto(dados, 5);
    m_bairroEdit = campoTexto(dados, 50);
    m_complementoEdit = campoTexto(dados, 20);
    m_estadoCivilCombo = new QComboBox(dados);
    m_estadoCivilCombo->addItems({QStringLiteral("Casado"), QStringLiteral("Solteiro")});
    m_cepEdit = new CampoMascara(CampoMascara::Cep, dados);
    m_telefoneEdit = new CampoMascara(CampoMascara::Telefone, dados);
    m_telefoneContatoEdit = new CampoMascara(CampoMascara::Telefone, dados);
    m_celularEdit = new CampoMascara(CampoMascara::Telefone, dados);
    m_tipoSangueEdit = campoTexto(dados, 3);
    m_tipoSangueEdit->setMaximumWidth(50);
    m_emailEdit = campoTexto(dados, 100);

    auto* g = new QGridLayout(dados);
    g->setVerticalSpacing(2);
    rotulado(g, QStringLiteral("Nome:"), m_nomeEdit, 0, 0, 3);
    rotulado(g, QStringLiteral("Apelido:"), m_apelidoEdit, 0, 3);
    rotulado(g, QStringLiteral("Nascimento:"), m_nascimentoEdit, 2, 0);
    rotulado(g, QStringLiteral("RG:"), m_rgEdit, 2, 1);
    rotulado(g, QStringLiteral("CPF:"), m_cpfEdit, 2, 2);
    rotulado(g, QStringLiteral("Estado civil:"), m_estadoCivilCombo, 2, 3);
    rotulado(g, QStringLiteral("Cidade:"), m_cidadeEdit, 4, 0, 3);
    rotulado(g, QStringLiteral("UF:"), m_ufEdit, 4, 3);
    rotulado(g, QStringLiteral("Endereço:"), m_enderecoEdit, 6, 0, 3);
    rotulado(g, QStringLiteral("Número:"), m_numeroEdit, 6, 3);
    rotulado(g, QStringLiteral("Bairro:"), m_bairroEdit, 8, 0, 2);
    rotulado(g, QStringLiteral("Complemento:"), m_complementoEdit, 8, 2);
    rotulado(g, QStringLiteral("CEP:"), m_cepEdit, 8, 3);
    rotulado(g, QStringLiteral("Telefone:"), m_telefoneEdit, 10, 0);
    rotulado(g, QStringLiteral("Telefone contato:"), m_telefoneContatoEdit, 10, 1);
    rotulado(g, QStringLiteral("Celular:"), m_celularEdit, 10, 2);
    rotulado(g, QStringLiteral("Tipo sangue:"), m_tipoSangueEdit, 10, 3);
    rotulado(g, QStringLiteral("E-mail:"), m_emailEdit, 12, 0, 4);
    g->setRowStretch(14, 1);
    m_abas->addTab(dados, QStringLiteral("Dados do piloto"));

    // Filiação / dados dos responsáveis.
    auto* filiacao = new QWidget;
    m_paiEdit = campoTexto(filiacao, 50);
    m_maeEdit = campoTexto(filiacao, 50);
    auto* outro = new QGroupBox(QStringLiteral(" Outro responsável: "), filiacao);
    m_nomeResponsavelEdit = campoTexto(outro, 50);
    m_rgResponsavelEdit = campoTexto(outro, 20);
    m_cpfResponsavelEdit = new CampoMascara(CampoMascara::Cpf, outro);
    auto* go = new QGridLayout(outro);
    go->setVerticalSpacing(2);
    rotulado(go, QStringLiteral("Nome:"), m_nomeResponsavelEdit, 0, 0, 2);
    rotulado(go, QStringLiteral("RG:"), m_rgResponsavelEdit, 2, 0);
    rotulado(go, QStringLiteral("CPF:"), m_cpfResponsavelEdit, 2, 1);
    auto* gf = new QGridLayout(filiacao);
    gf->setVerticalSpacing(2);
    rotulado(gf, QStringLiteral("Pai:"), m_paiEdit, 0, 0);
    rotulado(gf, QStringLiteral("Mãe:"), m_maeEdit, 2, 0);
    gf->addWidget(outro, 4, 0);
    gf->setRowStretch(5, 1);
    m_abas->addTab(filiacao, QStringLiteral("Filiação / dados dos responsáveis"));

    // Patrocinio: several lines; Enter is a new line there.
    auto* patrocinio = new QWidget;
    m_patrocinioEdit = new QPlainTextEdit(patrocinio);
    m_patrocinioEdit->setTabChangesFocus(true);
    auto* lp = new QVBoxLayout(patrocinio);
    lp->addWidget(m_patrocinioEdit);
    m_abas->addTab(patrocinio, QStringLiteral("Patrocinio"));

    // The parents' tab brought to the front starts at "Pai:".
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int indice) {
        if (indice == 1)
            m_paiEdit->setFocus();
    });

    auto& f = campos();
    f.texto(m_nomeEdit, QStringLiteral("nome"));
    f.texto(m_apelidoEdit, QStringLiteral("apelido"));
    f.data(m_nascimentoEdit, QStringLiteral("nascimento"), VinculoCampos::RegraData::Estrita);
    f.texto(m_rgEdit, QStringLiteral("rg"));
    f.texto(m_cpfEdit, QStringLiteral("cpf"));
    f.opcoes(m_estadoCivilCombo, QStringLiteral("estadocivil"));
    f.texto(m_cidadeEdit, QStringLiteral("cidade"));
    f.texto(m_ufEdit, QStringLiteral("uf"), VinculoCampos::Caixa::Maiusculas);
    f.texto(m_enderecoEdit, QStringLiteral("endereco"));
    f.texto(m_numeroEdit, QStringLiteral("numero"));
    f.texto(m_bairroEdit, QStringLiteral("bairro"));
    f.texto(m_complementoEdit, QStringLiteral("complemento"));
    f.texto(m_cepEdit, QStringLiteral("cep"));
    f.texto(m_telefoneEdit, QStringLiteral("telefone"));
    f.texto(m_telefoneContatoEdit, QStringLiteral("telefonecontato"));
    f.texto(m_celularEdit, QStringLiteral("celular"));
    f.texto(m_tipoSangueEdit, QStringLiteral("tiposangue"), VinculoCampos::Caixa::Maiusculas);
    f.texto(m_emailEdit, QStringLiteral("email"));
    f.texto(m_paiEdit, QStringLiteral("pai"));
    f.texto(m_maeEdit, QStringLiteral("mae"));
    f.texto(m_nomeResponsavelEdit, QStringLiteral("nomeresponsavel"));
    f.texto(m_rgResponsavelEdit, QStringLiteral("rgresponsavel"));
    f.texto(m_cpfResponsavelEdit, QStringLiteral("cpfresponsavel"));
    f.memo(m_patrocinioEdit, QStringLiteral("patrocinio"), 250);

    // Tab order follows the layout, tab by tab.
    QWidget* ordem[] = {m_nomeEdit,        m_apelidoEdit,         m_nascimentoEdit, m_rgEdit,
                        m_cpfEdit,         m_estadoCivilCombo,    m_cidadeEdit,     m_ufEdit,
                        m_enderecoEdit,    m_numeroEdit,          m_bairroEdit,     m_complementoEdit,
                        m_cepEdit,         m_telefoneEdit,        m_telefoneContatoEdit, m_celularEdit,
                        m_tipoSangueEdit,  m_emailEdit,           m_paiEdit,        m_maeEdit,
                        m_nomeResponsavelEdit, m_rgResponsavelEdit, m_cpfResponsavelEdit, m_patrocinioEdit,
                        botaoConfirma(),   botaoCancela()};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

QWidget* TFrmCadPilotos::primeiroCampo() const { return m_nomeEdit; }

void TFrmCadPilotos::aoExibir() { m_abas->setCurrentIndex(0); }

bool TFrmCadPilotos::verifica()
{
    Dataset* ds = dataset();
    auto texto = [ds](const char* coluna) { return ds->asString(QString::fromLatin1(coluna)); };
    const DadosPiloto dados{texto("nome"),
                            ds->field(QStringLiteral("nascimento")),
                            texto("pai"),
                            texto("mae"),
                            texto("nomeresponsavel"),
                            texto("rgresponsavel"),
                            texto("cpfresponsavel")};
    const QVariant id = ds->estado() == Dataset::Estado::Editando ? ds->field(QStringLiteral("id")) : QVariant();
    const auto f = VerificaPiloto(dados, QDate::currentDate(), [&] {
        return Encontra(DM().QAux, ConsultaPilotoDuplicado(DM().db.dialeto(), dados.nome,
                                                           dados.nascimento.toDouble(), id));
    });
    if (f)
        return falha(*f);
    return true;
}
