#include "ui/scoring/JanelasPontuacao.h"

#include <QWidget>

QWidget* CriaJanelaPontuacao(const QString& classe)
{
    Q_UNUSED(classe)
    return nullptr;
}
