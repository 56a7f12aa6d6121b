#include "ui/registrations/TFrmLocPiloto.h"

#include "core/data/TDM.h"

TFrmLocPiloto::TFrmLocPiloto(QWidget* parent)
    : JanelaLocaliza(&DM().TPilotos, QStringLiteral("Localizar piloto"), QStringLiteral("Nome:"),
                     QStringLiteral("nome"),
                     {{.campo = "nome", .titulo = "Nome", .largura = 230},
                      {.campo = "apelido", .titulo = "Apelido", .largura = 100},
                      {.campo = "cidade", .titulo = "Cidade", .largura = 130}},
                     parent)
{
}
