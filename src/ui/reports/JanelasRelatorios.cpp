#include "ui/reports/JanelasRelatorios.h"

#include <QWidget>

QWidget* CriaJanelaRelatorios(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
