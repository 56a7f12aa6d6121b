#include "ui/registrations/TFrmCampeonatos.h"

#include "core/data/TDM.h"
#include "ui/common/Protegido.h"
#include "ui/registrations/TFrmCadCampeonato.h"
#include "ui/reports/MenusRelatorios.h"

#include <QMenu>

TFrmCampeonatos::TFrmCampeonatos(QWidget* parent)
    : JanelaLista({.titulo = "Cadastro de campeonatos",
                   .dataset = &DM().TCampeonatos,
                   .tabela = "campeonatos",
                   .ordemPadrao = "descricao desc",
                   .colunas = {{.campo = "descricao", .titulo = "Descrição", .largura = 740}},
                   .localizar = true,
                   .buscaSoComFoco = true,
                   .confirmaExclusao = "Confirma a exclusão do campeonato selecionado?",
                   .janelaEdicao = &TFrmCadCampeonato::staticMetaObject},
                  parent)
{
    QMenu* relatorios = adicionaMenu(QStringLiteral("Relatórios"));
    m_pontuacaoCampeonato = relatorios->addAction(QStringLiteral("Pontuação no campeonato"));
    connect(m_pontuacaoCampeonato, &QAction::triggered, this, [] { Protegido(RelatorioPontuacaoCampeonato); });
}
