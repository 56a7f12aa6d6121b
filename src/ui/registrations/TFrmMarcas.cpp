#include "ui/registrations/TFrmMarcas.h"

#include "core/data/TDM.h"
#include "ui/registrations/TFrmCadMarcas.h"

TFrmMarcas::TFrmMarcas(QWidget* parent)
    : JanelaLista({.titulo = "Marcas",
                   .dataset = &DM().TMarcas,
                   .tabela = "marcas",
                   .ordemPadrao = "descricao",
                   .colunas = {{.campo = "descricao", .titulo = "Descrição", .largura = 740}},
                   .alterarVazioInsere = true,
                   .avisoExclusao = "ATENÇÃO: a exclusão desta marca irá excluir também todas os veículos "
                                    "relacionados e suas participações em baterias de eventos!",
                   .confirmaExclusao = "Confirma a exclusão da marca selecionada?",
                   .janelaEdicao = &TFrmCadMarcas::staticMetaObject},
                  parent)
{
}
