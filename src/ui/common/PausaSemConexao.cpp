#include "ui/common/PausaSemConexao.h"

#include "core/data/TDM.h"

#include <QTimer>

void PausaSemConexao(QTimer* timer)
{
    TDM* dm = TDM::instancia();
    if (!dm || !timer)
        return;
    QObject::connect(dm, &TDM::conexaoSuspensa, timer, [timer] {
        timer->setProperty("pausadoSemConexao", timer->isActive());
        timer->stop();
    });
    QObject::connect(dm, &TDM::conexaoRetomada, timer, [timer] {
        if (timer->property("pausadoSemConexao").toBool())
            timer->start();
        timer->setProperty("pausadoSemConexao", false);
    });
}
