#include "ui/registrations/TFrmVeiculos.h"

#include "core/data/TDM.h"

TFrmVeiculos::TFrmVeiculos(QWidget* parent)
    : JanelaLista({.titulo = "Veículos",
                   .dataset = &DM().QVeiculos,
                   .tabela = "cveiculos",
                   .ordemPadrao = "descricao",
                   .colunas = {{.campo = "descricao", .titulo = "Descrição", .largura = 320},
                               {.campo = "marca", .titulo = "Marca", .largura = 200},
                               {.campo = "categoria", .titulo = "Categoria", .largura = 200}},
                   .avisoExclusao = "ATENÇÃO: a exclusão deste veículo irá excluir também todas as suas "
                                    "participações em baterias de eventos!",
                   .confirmaExclusao = "Confirma a exclusão do veículo selecionado?",
                   .janelaEdicao = "TFrmCadVeiculos"},
                  parent)
{
}

void TFrmVeiculos::preparaNovo()
{
    DM().TVeiculos.setSqlEAbre(QStringLiteral("select * from veiculos where id=-1"));
    DM().TVeiculos.append();
}

bool TFrmVeiculos::preparaAlterar()
{
    Dataset& lista = DM().QVeiculos;
    if (lista.isEmpty())
        return false;
    DM().TVeiculos.setSqlEAbre(QStringLiteral("select * from veiculos where id=?"),
                               {lista.field(QStringLiteral("id"))});
    DM().TVeiculos.edit();
    return true;
}

void TFrmVeiculos::excluiAtual()
{
    Dataset& lista = DM().QVeiculos;
    DM().db.executa(QStringLiteral("delete from veiculos where id=?"), {lista.field(QStringLiteral("id"))});
    // The list is read again and starts at its first row.
    lista.open();
}
