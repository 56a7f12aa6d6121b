#include "ui/registrations/TFrmLocBateria.h"

#include "core/data/TDM.h"
#include "core/registrations/Cadastros.h"

TFrmLocBateria::TFrmLocBateria(QWidget* parent)
    : JanelaLocaliza(&DM().QBaterias, QStringLiteral("Localizar bateria"), QStringLiteral("Descrição:"),
                     QStringLiteral("descricao"), {{.campo = "descricao", .titulo = "Descrição", .largura = 460}},
                     parent)
{
}

void TFrmLocBateria::preparaDataset()
{
    DM().QBaterias.setSqlEAbre(QStringLiteral("select * from baterias where idevento=? order by ") +
                                   ClausulaOrdem(DM().db.dialeto(), QStringLiteral("descricao")),
                               {DM().TEventos.field(QStringLiteral("id"))});
}
