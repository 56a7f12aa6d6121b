#include "ui/registrations/TFrmLocBateria.h"

#include "core/data/TDM.h"
#include "core/registrations/Baterias.h"

TFrmLocBateria::TFrmLocBateria(QWidget* parent)
    : JanelaLocaliza(&DM().QBaterias, QStringLiteral("Localizar bateria"), QStringLiteral("Descrição:"),
                     QStringLiteral("descricao"), {{.campo = "descricao", .titulo = "Descrição", .largura = 460}},
                     parent)
{
}

void TFrmLocBateria::preparaDataset()
{
    Baterias::AbreDoEvento(DM().QBaterias, DM().TEventos.field(QStringLiteral("id")));
}
