#include "ui/registrations/TFrmPilotos.h"

#include "core/data/TDM.h"
#include "ui/common/Protegido.h"
#include "ui/registrations/TFrmCadPilotos.h"
#include "ui/reports/MenusRelatorios.h"

#include <QMenu>

TFrmPilotos::TFrmPilotos(QWidget* parent)
    : JanelaLista({.titulo = "Pilotos",
                   .dataset = &DM().TPilotos,
                   .tabela = "pilotos",
                   .ordemPadrao = "nome",
                   .colunas = {{.campo = "nome", .titulo = "Nome", .largura = 400},
                               {.campo = "cidade", .titulo = "Cidade", .largura = 250},
                               {.campo = "uf", .titulo = "UF", .largura = 50}},
                   .avisoExclusao = "ATENÇÃO: a exclusão do piloto selecionado irá excluir também todas suas "
                                    "participações em baterias de eventos!",
                   .confirmaExclusao = "Confirma a exclusão do piloto selecionado?",
                   .janelaEdicao = &TFrmCadPilotos::staticMetaObject},
                  parent)
{
    QMenu* relatorios = adicionaMenu(QStringLiteral("Relatórios"));
    m_listaPilotos = relatorios->addAction(QStringLiteral("Lista de pilotos (e-mail e telefone)"));
    connect(m_listaPilotos, &QAction::triggered, this, [] { Protegido(RelatorioListaPilotos); });
}
