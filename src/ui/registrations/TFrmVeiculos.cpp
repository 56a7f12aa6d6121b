#include "ui/registrations/TFrmVeiculos.h"

#include "core/data/TDM.h"
#include "core/registrations/Veiculos.h"
#include "ui/registrations/TFrmCadVeiculos.h"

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
                   .janelaEdicao = &TFrmCadVeiculos::staticMetaObject},
                  parent)
{
}

void TFrmVeiculos::preparaNovo()
{
    Veiculos::AbreVazio(DM().TVeiculos);
    DM().TVeiculos.append();
}

bool TFrmVeiculos::preparaAlterar()
{
    Dataset& lista = DM().QVeiculos;
    if (lista.isEmpty())
        return false;
    Veiculos::Abre(DM().TVeiculos, lista.field(QStringLiteral("id")));
    DM().TVeiculos.edit();
    return true;
}

void TFrmVeiculos::excluiAtual()
{
    Dataset& lista = DM().QVeiculos;
    Veiculos::Exclui(DM().db, lista.field(QStringLiteral("id")));
    // The list is read again and starts at its first row.
    lista.open();
}
