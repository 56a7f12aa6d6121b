#pragma once
#include <QString>
class QWidget;
// Creates the window of this folder named by its class, or nullptr when the
// class is not one of this folder's windows.
QWidget* CriaJanelaDados(const QString& classe);
