#include "ui/timing/JanelasCronometragem.h"

#include <QWidget>

QWidget* CriaJanelaCronometragem(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
