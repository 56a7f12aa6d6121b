#include "ui/shell/Janelas.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

namespace Janelas {

namespace {
QHash<QString, QPointer<QWidget>>& tabela()
{
    static QHash<QString, QPointer<QWidget>> t;
    return t;
}
} // namespace

void registra(QWidget* janela)
{
    if (janela)
        tabela().insert(QString::fromLatin1(janela->metaObject()->className()), janela);
}

QWidget* obtemPorNome(const QString& classe) { return tabela().value(classe).data(); }

QWidget* obtem(const QMetaObject& classe) { return obtemPorNome(QString::fromLatin1(classe.className())); }

bool exibeModal(const QMetaObject& classe)
{
    QWidget* w = obtem(classe);
    if (!w)
        return false;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    return true;
}

void destroiTodas()
{
    const auto janelas = tabela().values();
    tabela().clear();
    for (const auto& w : janelas)
        delete w.data();
}

} // namespace Janelas
