#include "ui/reports/JanelasRelatorios.h"

#include "ui/reports/TFrmRelatorios.h"

#include <QWidget>

QWidget* CriaJanelaRelatorios(const QString& classe)
{
    if (classe == QLatin1String("TFrmRelatorios"))
        return new TFrmRelatorios;
    return nullptr;
}
