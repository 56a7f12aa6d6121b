#include "ui/documents/JanelasDocumentos.h"

#include <QWidget>

QWidget* CriaJanelaDocumentos(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
