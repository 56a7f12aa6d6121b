#include "ui/scoring/JanelasPontuacao.h"

#include "ui/scoring/TFrmCadPontuacao.h"
#include "ui/scoring/TFrmPontuacao.h"

#include <QWidget>

QWidget* CriaJanelaPontuacao(const QString& classe)
{
    if (classe == QLatin1String("TFrmPontuacao"))
        return new TFrmPontuacao;
    if (classe == QLatin1String("TFrmCadPontuacao"))
        return new TFrmCadPontuacao;
    return nullptr;
}
