#include "ui/data/JanelasDados.h"

#include "ui/data/TFrmAlteraBanco.h"

QWidget* CriaJanelaDados(const QString& classe)
{
    if (classe == QLatin1String("TFrmAlteraBanco"))
        return new TFrmAlteraBanco;
    return nullptr;
}
