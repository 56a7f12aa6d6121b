#pragma once
// The windows created once at start, found by their class name
// ("TFrmEventos"). Each subsystem's windows folder has a factory
// (CriaJanela<Subsystem>) that the start-up asks for every class of its list.

#include <QString>
#include <QWidget>

namespace Janelas {

void registra(QWidget* janela); // keyed by janela->metaObject()->className()
QWidget* obtem(const QString& classe);
template <class T> T* obtem() { return qobject_cast<T*>(obtem(QString::fromLatin1(T::staticMetaObject.className()))); }
// Shows a registered window modally; false when it does not exist (yet).
bool exibeModal(const QString& classe);
// Deletes every registered window (end of the program, end of a test).
void destroiTodas();

} // namespace Janelas
