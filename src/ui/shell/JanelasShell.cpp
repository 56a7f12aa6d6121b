#include "ui/shell/JanelasShell.h"

#include "ui/shell/TFrmCadUsu.h"
#include "ui/shell/TFrmEvolucao.h"
#include "ui/shell/TFrmSenha.h"
#include "ui/shell/TFrmSetup.h"
#include "ui/shell/TFrmSobre.h"
#include "ui/shell/TFrmUsuarios.h"

QWidget* CriaJanelaShell(const QString& classe)
{
    if (classe == QLatin1String("TFrmSetup"))
        return new TFrmSetup;
    if (classe == QLatin1String("TFrmCadUsu"))
        return new TFrmCadUsu;
    if (classe == QLatin1String("TFrmUsuarios"))
        return new TFrmUsuarios;
    if (classe == QLatin1String("TFrmSenha"))
        return new TFrmSenha;
    if (classe == QLatin1String("TFrmEvolucao"))
        return new TFrmEvolucao;
    if (classe == QLatin1String("TFrmSobre"))
        return new TFrmSobre;
    return nullptr;
}
