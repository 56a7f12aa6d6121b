#include "ui/common/Modal.h"

namespace Modal {

namespace {
Gancho& gancho()
{
    static Gancho g;
    return g;
}
} // namespace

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
