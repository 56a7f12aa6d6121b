#include "ui/documents/DialogoSalvar.h"

#include <QFileDialog>

namespace DialogoSalvar {

namespace {
Gancho& gancho()
{
    static Gancho g;
    return g;
}
} // namespace

QString salva(QWidget* pai, const QString& titulo, const QString& nome, const QString& filtro,
              const QString& extensao)
{
    if (gancho())
        return gancho()(titulo, nome, filtro);
    QFileDialog dialogo(pai, titulo, nome, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(extensao);
    // Replacing an existing file is asked by the caller, in its own words.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    dialogo.selectFile(nome);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

Gancho instala(Gancho novo)
{
    Gancho anterior = gancho();
    gancho() = std::move(novo);
    return anterior;
}

} // namespace DialogoSalvar
