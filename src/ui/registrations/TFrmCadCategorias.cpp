#include "ui/registrations/TFrmCadCategorias.h"

#include "core/data/TDM.h"

TFrmCadCategorias::TFrmCadCategorias(QWidget* parent)
    : JanelaCadastroDescricao({.titulo = "Cadastro de categorias",
                               .faixa = "Cadastro de categorias...",
                               .dataset = &DM().TCategorias,
                               .tabela = "categorias",
                               .informeDescricao = "Informe a descrição da categoria!",
                               .duplicado = [](const QString& d) {
                                   return "A categoria '" + d + "' já foi cadastrada anteriormente!";
                               }},
                              parent)
{
}
