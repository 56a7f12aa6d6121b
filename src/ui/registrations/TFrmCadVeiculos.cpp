#include "ui/registrations/TFrmCadVeiculos.h"

#include "core/common/Globais.h"
#include "core/data/TDM.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/Protegido.h"
#include "ui/registrations/TFrmMarcas.h"
#include "ui/shell/Janelas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFrmCadVeiculos::TFrmCadVeiculos(QWidget* parent)
    : JanelaEdicao(&DM().TVeiculos, QStringLiteral("Cadastro de veículos"), QStringLiteral("Veículos..."), parent)
{
    m_marcaCombo = new ComboLookup(&DM().TMarcas, QStringLiteral("descricao"), corpo());
    m_marcaCombo->setMinimumWidth(300);
    m_cadastrarMarcaButton = m_marcaCombo->criaBotaoCadastrar(corpo());
    m_descricaoEdit = new QLineEdit(corpo());
    m_descricaoEdit->setMaxLength(50);
    m_categoriaEdit = new QLineEdit(corpo());
    m_categoriaEdit->setMaxLength(50);

    auto* linhaMarca = new QHBoxLayout;
    linhaMarca->addWidget(m_marcaCombo, 1);
    linhaMarca->addWidget(m_cadastrarMarcaButton);
    auto* form = new QFormLayout(corpo());
    form->addRow(QStringLiteral("Marca:"), linhaMarca);
    form->addRow(QStringLiteral("Descrição:"), m_descricaoEdit);
    form->addRow(QStringLiteral("Categoria:"), m_categoriaEdit);

    campos().texto(m_descricaoEdit, QStringLiteral("descricao"));
    campos().texto(m_categoriaEdit, QStringLiteral("categoria"));

    // Choosing a brand makes it TMarcas' current row and the vehicle's brand.
    connect(m_marcaCombo, &ComboLookup::escolheu, this, [this](const QVariant& id) {
        if (dataset()->emEdicao())
            Protegido([&] { dataset()->setField(QStringLiteral("idmarca"), id); });
    });
    connect(m_marcaCombo, &ComboLookup::cadastrar, this, &TFrmCadVeiculos::CadastrarMarca);
}

QWidget* TFrmCadVeiculos::primeiroCampo() const { return m_marcaCombo; }

void TFrmCadVeiculos::aoExibir()
{
    Protegido([&] {
        AbreMarcas(DM().TMarcas);
        m_marcaCombo->limpa();
        if (dataset()->estado() == Dataset::Estado::Editando) {
            const QVariant idmarca = dataset()->field(QStringLiteral("idmarca"));
            if (m_marcaCombo->selecionaChave(idmarca))
                DM().TMarcas.locate(QStringLiteral("id"), idmarca);
        }
    });
}

void TFrmCadVeiculos::CadastrarMarca()
{
    Cancelou = true;
    if (auto* marcas = Janelas::obtem<TFrmMarcas>())
        marcas->Novo();
    if (Cancelou)
        return;
    Protegido([&] {
        const QVariant id = DM().TMarcas.field(QStringLiteral("id"));
        if (dataset()->emEdicao())
            dataset()->setField(QStringLiteral("idmarca"), id);
        m_marcaCombo->selecionaChave(id);
        m_marcaCombo->setFocus();
    });
}

bool TFrmCadVeiculos::verifica()
{
    Dataset* ds = dataset();
    const QVariant idmarca = ds->field(QStringLiteral("idmarca"));
    if (idmarca.isNull() || idmarca.toLongLong() <= 0)
        return falha(QStringLiteral("Informe a marca do veículo!"), m_marcaCombo);
    const QString descricao = ds->asString(QStringLiteral("descricao"));
    if (descricao.isEmpty())
        return falha(QStringLiteral("Informe a descrição do veículo!"), m_descricaoEdit);
    const QVariant id = ds->estado() == Dataset::Estado::Editando ? ds->field(QStringLiteral("id")) : QVariant();
    return !duplicado(ConsultaDuplicado(DM().db.dialeto(), QStringLiteral("veiculos"), QStringLiteral("descricao"),
                                        descricao, {{QStringLiteral("idmarca"), idmarca}}, id),
                      QStringLiteral("O veículo '") + descricao +
                          QStringLiteral("' já foi cadastrado anteriormente!"),
                      m_descricaoEdit);
}

void TFrmCadVeiculos::aposGravar()
{
    const QVariant id = dataset()->field(QStringLiteral("id"));
    DM().QVeiculos.open();
    DM().QVeiculos.locate(QStringLiteral("id"), id);
}
