#include "ui/common/Posicao.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {

// The monitor a window opens on: the one of the main window, or the primary
// one for a window that asks for it ("telaPrincipal").
QScreen* telaDe(QWidget* janela)
{
    if (janela->property("telaPrincipal").toBool())
        return QGuiApplication::primaryScreen();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != janela && w->inherits("TForm1") && w->isVisible())
            return w->screen();
    if (QWidget* pai = janela->parentWidget())
        return pai->window()->screen();
    return janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
}

class Posicionador : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && !static_cast<QShowEvent*>(evento)->spontaneous()) {
            auto* janela = qobject_cast<QDialog*>(objeto);
            if (janela && janela->isWindow() && !janela->property("posicaoPropria").toBool())
                Centraliza(janela);
        }
        return false;
    }
};

} // namespace

void Centraliza(QWidget* janela)
{
    QScreen* tela = telaDe(janela);
    if (!tela)
        return;
    // Before the first showing the frame is not known yet: the window itself.
    QRect quadro = janela->frameGeometry();
    if (quadro.size().isEmpty())
        quadro = QRect(QPoint(), janela->size());
    quadro.moveCenter(tela->availableGeometry().center());
    janela->move(quadro.topLeft());
}

void InstalaPosicaoDasJanelas()
{
    static Posicionador* instalado = nullptr;
    if (instalado || !qApp)
        return;
    instalado = new Posicionador(qApp);
    qApp->installEventFilter(instalado);
}
