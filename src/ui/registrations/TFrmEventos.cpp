#include "ui/registrations/TFrmEventos.h"

#include "core/common/Formatos.h"
#include "core/data/TDM.h"
#include "ui/registrations/TFrmCadEventos.h"

namespace {
// A date column shown day first; an empty date shows nothing.
ColunaGrade colunaData(const QString& campo, const QString& titulo)
{
    return {.campo = campo, .titulo = titulo, .largura = 90, .texto = [campo](const Dataset& ds, int linha) {
                const QVariant v = ds.valor(linha, campo);
                return v.isNull() ? QString() : FormataDataHora(QStringLiteral("dd/mm/yyyy"), v.toDouble());
            }};
}
} // namespace

TFrmEventos::TFrmEventos(QWidget* parent)
    : JanelaLista({.titulo = "Cadastro de eventos",
                   .dataset = &DM().TEventos,
                   .tabela = "eventos",
                   .ordemPadrao = "datainicio desc",
                   .colunas = {{.campo = "descricao", .titulo = "Descrição", .largura = 230},
                               {.campo = "cidade", .titulo = "Cidade", .largura = 140},
                               {.campo = "uf", .titulo = "UF", .largura = 35},
                               colunaData("datainicio", "Data inicial"),
                               colunaData("datafinal", "Data final"),
                               {.campo = "promocao", .titulo = "Promoção", .largura = 150}},
                   .colunasNaoTexto = {"datainicio", "datafinal"},
                   .localizar = true,
                   .buscaSoComFoco = true,
                   .avisoExclusao = "ATENÇÃO: a exclusão deste evento irá excluir também todas as baterias "
                                    "relacionadas assim como as os tempos de voltas dos pilotos participantes!",
                   .confirmaExclusao = "Confirma a exclusão do evento selecionado?",
                   .janelaEdicao = &TFrmCadEventos::staticMetaObject},
                  parent)
{
}
