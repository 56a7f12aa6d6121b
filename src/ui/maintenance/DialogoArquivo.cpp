#include "ui/maintenance/DialogoArquivo.h"

#include <QFileDialog>

namespace DialogoArquivo {

namespace {
Gancho& gancho()
{
    static Gancho g;
    return g;
}
} // namespace

QString abre(QWidget* pai, const QString& pasta, const QString& filtro)
{
    if (gancho())
        return gancho()(pasta, filtro);
    return QFileDialog::getOpenFileName(pai, QString(), pasta, filtro);
}

Gancho instala(Gancho novo)
{
    Gancho anterior = gancho();
    gancho() = std::move(novo);
    return anterior;
}

} // namespace DialogoArquivo
