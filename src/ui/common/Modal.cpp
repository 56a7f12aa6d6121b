#include "ui/common/Modal.h"

#include <QApplication>

namespace Modal {

namespace {
Gancho& gancho()
{
    static Gancho g;
    return g;
}
} // namespace

QWidget* janelaDeOrigem(QWidget* reserva)
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return reserva;
}

int exibe(QDialog* janela)
{
    if (!janela)
        return QDialog::Rejected;
    if (!gancho())
        return janela->exec();
    // The result of a previous showing must not leak into this one.
    janela->setResult(QDialog::Rejected);
    janela->show();
    gancho()(janela);
    if (janela->isVisible())
        janela->reject();
    return janela->result();
}

Gancho instala(Gancho novo)
{
    Gancho anterior = gancho();
    gancho() = std::move(novo);
    return anterior;
}

} // namespace Modal
