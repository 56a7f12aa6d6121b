#include "ui/documents/JanelasDocumentos.h"

#include "ui/documents/TFrmAbreModelo.h"
#include "ui/documents/TFrmModelos.h"

#include <QWidget>

QWidget* CriaJanelaDocumentos(const QString& classe)
{
    if (classe == QLatin1String("TFrmModelos"))
        return new TFrmModelos;
    if (classe == QLatin1String("TFrmAbreModelo"))
        return new TFrmAbreModelo;
    return nullptr;
}
