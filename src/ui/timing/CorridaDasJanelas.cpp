#include "ui/timing/CorridaDasJanelas.h"

#include "core/data/TDM.h"
#include "core/shell/Sessao.h"
#include "core/timing/ContextoCorrida.h"

ContextoCorrida& CorridaDasJanelas(TDM& dm)
{
    auto* c = dm.findChild<ContextoCorrida*>(QString(), Qt::FindDirectChildrenOnly);
    if (!c) {
        c = new ContextoCorrida(dm.db, 0, &dm);
        c->setAutorizacao(&Sessao::Exige);
    }
    return *c;
}

ContextoCorrida& CorridaSelecionada(TDM& dm)
{
    ContextoCorrida& c = CorridaDasJanelas(dm);
    const auto b = LeBateria(dm.TBaterias);
    c.setBateria(b ? b->id : 0);
    return c;
}
