#pragma once
// The windows created once at start, found by their class: obtem<TFrmEventos>()
// (a misspelt class does not compile). Each subsystem's windows folder has a
// factory (CriaJanela<Subsystem>) that the start-up asks for every class of
// its creation list.

#include <QMetaObject>
#include <QString>
#include <QWidget>

namespace Janelas {

void registra(QWidget* janela); // keyed by janela->metaObject()->className()
QWidget* obtem(const QMetaObject& classe);
template <class T> T* obtem() { return qobject_cast<T*>(obtem(T::staticMetaObject)); }
// By the class name of the creation list (start-up and its test only).
QWidget* obtemPorNome(const QString& classe);
// Shows a registered window modally; false when it does not exist (yet).
bool exibeModal(const QMetaObject& classe);
template <class T> bool exibeModal() { return exibeModal(T::staticMetaObject); }
// Deletes every registered window (end of the program, end of a test).
void destroiTodas();

} // namespace Janelas
