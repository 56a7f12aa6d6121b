#pragma once
#include <QString>
class QWidget;
// Creates the shell window named by its class (setup, users, sign-in,
// progress and about box), or nullptr when the class is not one of them.
QWidget* CriaJanelaShell(const QString& classe);
