#include "ui/registrations/JanelasCadastros.h"

#include <QWidget>

QWidget* CriaJanelaCadastros(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
