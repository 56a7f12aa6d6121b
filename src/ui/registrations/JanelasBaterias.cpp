#include "ui/registrations/JanelasBaterias.h"

#include "ui/registrations/TFrmBaterias.h"
#include "ui/registrations/TFrmCadBaterias.h"
#include "ui/registrations/TFrmCadPilotoBateria.h"

#include <QWidget>

QWidget* CriaJanelaBaterias(const QString& classe)
{
    if (classe == QLatin1String("TFrmBaterias"))
        return new TFrmBaterias;
    if (classe == QLatin1String("TFrmCadBaterias"))
        return new TFrmCadBaterias;
    if (classe == QLatin1String("TFrmCadPilotoBateria"))
        return new TFrmCadPilotoBateria;
    return nullptr;
}
