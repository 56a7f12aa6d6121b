#include "ui/registrations/TFrmCadBaterias.h"

#include "core/common/Globais.h"
#include "core/data/TDM.h"
#include "core/registrations/Baterias.h"
#include "core/shell/Sessao.h"
#include "ui/common/CampoMascara.h"
#include "ui/common/ComboLookup.h"
#include "ui/common/Modal.h"
#include "ui/common/Protegido.h"
#include "ui/registrations/TFrmCadCampeonato.h"
#include "ui/shell/Janelas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TFrmCadBaterias::TFrmCadBaterias(QWidget* parent)
    : JanelaEdicao(&DM().TBaterias, QStringLiteral("Cadastro de baterias"), QStringLiteral("Baterias..."),
                   parent)
{
    TDM& dm = DM();
    QWidget* c = corpo();
    auto* grade = new QGridLayout(c);
    grade->setContentsMargins(0, 0, 0, 0);

    auto rotulo = [c](const QString& texto) { return new QLabel(texto, c); };
    auto campo = [c](const char* nome) {
        auto* e = new QLineEdit(c);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };

    m_campeonatoCombo = new ComboLookup(&dm.TCampeonatos, QStringLiteral("descricao"), c);
    m_campeonatoCombo->setObjectName(QStringLiteral("campeonatoCombo"));
    auto* linhaCampeonato = new QHBoxLayout;
    linhaCampeonato->addWidget(m_campeonatoCombo, 1);
    linhaCampeonato->addWidget(m_campeonatoCombo->criaBotaoCadastrar(c));
    grade->addWidget(rotulo(QStringLiteral("Campeonato:")), 0, 0, 1, 3);
    grade->addLayout(linhaCampeonato, 1, 0, 1, 3);

    m_descricaoEdit = campo("descricaoEdit");
    m_descricaoEdit->setMaxLength(50);
    grade->addWidget(rotulo(QStringLiteral("Descrição:")), 2, 0, 1, 3);
    grade->addWidget(m_descricaoEdit, 3, 0, 1, 3);

    m_inicioEdit = new CampoMascara(CampoMascara::DataHora, c);
    m_inicioEdit->setObjectName(QStringLiteral("inicioEdit"));
    m_duracaoTempoEdit = campo("duracaoTempoEdit");
    m_duracaoVoltasEdit = campo("duracaoVoltasEdit");
    grade->addWidget(rotulo(QStringLiteral("Início programado:")), 4, 0);
    grade->addWidget(rotulo(QStringLiteral("Tempo duração (min):")), 4, 1);
    grade->addWidget(rotulo(QStringLiteral("Voltas adicionais:")), 4, 2);
    grade->addWidget(m_inicioEdit, 5, 0);
    grade->addWidget(m_duracaoTempoEdit, 5, 1);
    grade->addWidget(m_duracaoVoltasEdit, 5, 2);

    m_tamanhoPistaEdit = campo("tamanhoPistaEdit");
    m_voltaMinimaEdit = new CampoMascara(CampoMascara::MinutosSegundos, c);
    m_voltaMinimaEdit->setObjectName(QStringLiteral("voltaMinimaEdit"));
    grade->addWidget(rotulo(QStringLiteral("Extensão da pista (mts):")), 6, 0);
    grade->addWidget(rotulo(QStringLiteral("Volta mín. (mm:ss):")), 6, 1);
    grade->addWidget(m_tamanhoPistaEdit, 7, 0);
    grade->addWidget(m_voltaMinimaEdit, 7, 1);
    c->setMinimumWidth(420);

    setTabOrder(m_campeonatoCombo, m_descricaoEdit);
    setTabOrder(m_descricaoEdit, m_inicioEdit);
    setTabOrder(m_inicioEdit, m_duracaoTempoEdit);
    setTabOrder(m_duracaoTempoEdit, m_duracaoVoltasEdit);
    setTabOrder(m_duracaoVoltasEdit, m_tamanhoPistaEdit);
    setTabOrder(m_tamanhoPistaEdit, m_voltaMinimaEdit);

    campos().texto(m_descricaoEdit, QStringLiteral("descricao"));
    campos().real(m_duracaoTempoEdit, QStringLiteral("duracaotempo"));
    campos().real(m_duracaoVoltasEdit, QStringLiteral("duracaovoltas"));
    campos().real(m_tamanhoPistaEdit, QStringLiteral("tamanhopista"));

    // Saving a heat leaves `Cancelou` as its caller set it.
    setLimpaCancelou(false);

    connect(m_campeonatoCombo, &ComboLookup::escolheu, this, &TFrmCadBaterias::campeonatoEscolhido);
    connect(m_campeonatoCombo, &ComboLookup::cadastrar, this, &TFrmCadBaterias::CadastrarCampeonato);
}

QWidget* TFrmCadBaterias::primeiroCampo() const
{
    return m_descricaoEdit;
}

void TFrmCadBaterias::aoExibir()
{
    Protegido([&] {
        TDM& dm = DM();
        Dataset& b = dm.TBaterias;
        Baterias::AbreCampeonatos(dm.TCampeonatos);
        m_campeonatoCombo->limpa();
        if (b.estado() == Dataset::Estado::Inserindo) {
            m_voltaMinimaEdit->defineValor(QString());
            m_inicioEdit->defineValor(QString());
            return;
        }
        m_voltaMinimaEdit->defineValor(Baterias::TextoVoltaMinima(b.asInt(QStringLiteral("tempominimo"))));
        const QVariant idcampeonato = b.field(QStringLiteral("idcampeonato"));
        if (!idcampeonato.isNull() && dm.TCampeonatos.locate(QStringLiteral("id"), idcampeonato))
            m_campeonatoCombo->selecionaChave(idcampeonato);
        m_inicioEdit->defineValor(
            Baterias::TextoInicioProgramado(b.field(QStringLiteral("inicioprogramado"))));
    });
}

void TFrmCadBaterias::campeonatoEscolhido(const QVariant& id)
{
    Dataset& b = DM().TBaterias;
    if (b.emEdicao())
        b.setField(QStringLiteral("idcampeonato"), id.isNull() ? QVariant() : id);
}

void TFrmCadBaterias::CadastrarCampeonato()
{
    Protegido([&] {
        Cancelou = true;
        if (!Sessao::Exige(Sessao::AcessoTotal))
            return;
        TDM& dm = DM();
        dm.TCampeonatos.append();
        Modal::exibe(Janelas::obtem<TFrmCadCampeonato>());
        dm.TCampeonatos.cancel();
        if (Cancelou || dm.TCampeonatos.linhaAtual() < 0)
            return;
        const QVariant id = dm.TCampeonatos.field(QStringLiteral("id"));
        campeonatoEscolhido(id);
        m_campeonatoCombo->selecionaChave(id);
    });
}

bool TFrmCadBaterias::verifica()
{
    Dataset& b = DM().TBaterias;
    Baterias::Dados d;
    d.id = b.estado() == Dataset::Estado::Inserindo ? 0 : b.asInt(QStringLiteral("id"));
    d.idevento = b.asInt(QStringLiteral("idevento"));
    d.descricao = b.asString(QStringLiteral("descricao"));
    d.inicio = m_inicioEdit->textoCompleto();
    d.duracaotempo = b.field(QStringLiteral("duracaotempo"));
    d.duracaovoltas = b.field(QStringLiteral("duracaovoltas"));
    d.voltaMinima = m_voltaMinimaEdit->textoCompleto();

    const Baterias::Checagem c = Baterias::Checa(DM().db, d);
    switch (c.campo) {
    case Baterias::Campo::Descricao:
        return falha(c.mensagem, m_descricaoEdit);
    case Baterias::Campo::Inicio:
        return falha(c.mensagem, m_inicioEdit);
    case Baterias::Campo::Duracao:
        return falha(c.mensagem, m_duracaoTempoEdit);
    case Baterias::Campo::Nenhum:
        break;
    }
    b.setField(QStringLiteral("inicioprogramado"), c.inicioprogramado);
    b.setField(QStringLiteral("tempominimo"), c.tempominimo);
    return true;
}
