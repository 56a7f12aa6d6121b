#include "ui/registrations/TFrmCadCampeonato.h"

#include "core/data/TDM.h"

TFrmCadCampeonato::TFrmCadCampeonato(QWidget* parent)
    : JanelaCadastroDescricao({.titulo = "Cadastro de campeonatos",
                               .faixa = "Cadastro de campeonatos...",
                               .dataset = &DM().TCampeonatos,
                               .tabela = "campeonatos",
                               .informeDescricao = "Informe a descrição do campeonato!",
                               .duplicado = [](const QString& d) {
                                   return "O campeonato '" + d + "' já foi cadastrada anteriormente!";
                               }},
                              parent)
{
}
