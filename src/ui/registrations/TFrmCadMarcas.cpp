#include "ui/registrations/TFrmCadMarcas.h"

#include "core/data/TDM.h"

TFrmCadMarcas::TFrmCadMarcas(QWidget* parent)
    : JanelaCadastroDescricao({.titulo = "Cadastro de marcas",
                               .faixa = "Marcas de veículos...",
                               .dataset = &DM().TMarcas,
                               .tabela = "marcas",
                               .informeDescricao = "Informe a descrição da marca!",
                               .duplicado = [](const QString& d) {
                                   return "A marca '" + d + "' já foi cadastrada anteriormente!";
                               }},
                              parent)
{
}
