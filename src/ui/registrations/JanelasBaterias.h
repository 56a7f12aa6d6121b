#pragma once
#include <QString>
class QWidget;
// The heats hub and the inscription windows (created by class name, nullptr
// for any other class). Called by CriaJanelaCadastros.
QWidget* CriaJanelaBaterias(const QString& classe);
