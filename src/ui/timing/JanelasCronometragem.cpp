#include "ui/timing/JanelasCronometragem.h"

#include "ui/timing/TFrmAlteraHistorico.h"
#include "ui/timing/TFrmDisplay.h"
#include "ui/timing/TFrmDisplay2.h"
#include "ui/timing/TFrmTempos.h"

#include <QWidget>

QWidget* CriaJanelaCronometragem(const QString& classe)
{
    if (classe == QLatin1String("TFrmDisplay"))
        return new TFrmDisplay;
    if (classe == QLatin1String("TFrmDisplay2"))
        return new TFrmDisplay2;
    if (classe == QLatin1String("TFrmAlteraHistorico"))
        return new TFrmAlteraHistorico;
    if (classe == QLatin1String("TFrmTempos"))
        return new TFrmTempos;
    return nullptr;
}
