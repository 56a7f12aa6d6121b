#include "ui/maintenance/JanelasManutencao.h"

#include <QWidget>

QWidget* CriaJanelaManutencao(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
