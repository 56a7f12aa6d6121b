#include "ui/registrations/TFrmCategorias.h"

#include "core/data/TDM.h"
#include "ui/registrations/TFrmCadCategorias.h"

TFrmCategorias::TFrmCategorias(QWidget* parent)
    : JanelaLista({.titulo = "Categorias",
                   .dataset = &DM().TCategorias,
                   .tabela = "categorias",
                   .ordemPadrao = "descricao",
                   .colunas = {{.campo = "descricao", .titulo = "Descrição", .largura = 740}},
                   .alterarVazioInsere = true,
                   .confirmaExclusao = "Confirma a exclusão da categorias selecionada?",
                   .janelaEdicao = &TFrmCadCategorias::staticMetaObject},
                  parent)
{
}
