#include "ui/registrations/JanelasCadastros.h"

#include "ui/registrations/JanelasBaterias.h"

#include <QWidget>

QWidget* CriaJanelaCadastros(const QString& classe)
{
    if (QWidget* w = CriaJanelaBaterias(classe))
        return w;
    return nullptr;
}
