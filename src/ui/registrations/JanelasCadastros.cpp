#include "ui/registrations/JanelasCadastros.h"

#include "ui/registrations/JanelasBaterias.h"
#include "ui/registrations/TFrmCadCampeonato.h"
#include "ui/registrations/TFrmCadCategorias.h"
#include "ui/registrations/TFrmCadEventos.h"
#include "ui/registrations/TFrmCadMarcas.h"
#include "ui/registrations/TFrmCadPilotos.h"
#include "ui/registrations/TFrmCadVeiculos.h"
#include "ui/registrations/TFrmCampeonatos.h"
#include "ui/registrations/TFrmCategorias.h"
#include "ui/registrations/TFrmEventos.h"
#include "ui/registrations/TFrmLocBateria.h"
#include "ui/registrations/TFrmLocPiloto.h"
#include "ui/registrations/TFrmMarcas.h"
#include "ui/registrations/TFrmPilotos.h"
#include "ui/registrations/TFrmVeiculos.h"

#include <QHash>
#include <QWidget>
#include <functional>

namespace {
template <class T> QPair<QString, std::function<QWidget*()>> janela()
{
    return {QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; }};
}
} // namespace

QWidget* CriaJanelaCadastros(const QString& classe)
{
    if (QWidget* w = CriaJanelaBaterias(classe))
        return w;
    static const QHash<QString, std::function<QWidget*()>> fabricas{
        janela<TFrmMarcas>(),     janela<TFrmCadMarcas>(),     janela<TFrmVeiculos>(),  janela<TFrmCadVeiculos>(),
        janela<TFrmCategorias>(), janela<TFrmCadCategorias>(), janela<TFrmCampeonatos>(),
        janela<TFrmCadCampeonato>(), janela<TFrmLocPiloto>(), janela<TFrmLocBateria>(), janela<TFrmEventos>(),
        janela<TFrmCadEventos>(), janela<TFrmPilotos>(),       janela<TFrmCadPilotos>()};
    const auto f = fabricas.constFind(classe);
    return f == fabricas.cend() ? nullptr : f.value()();
}
