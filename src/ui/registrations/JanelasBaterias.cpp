#include "ui/registrations/JanelasBaterias.h"

#include <QWidget>

QWidget* CriaJanelaBaterias(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
