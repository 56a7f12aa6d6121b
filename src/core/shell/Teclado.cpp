#include "core/shell/Teclado.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Teclado {

namespace {
std::function<bool()> g_consulta;

bool consultaSistema()
{
#ifdef Q_OS_WIN
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
#elif defined(Q_OS_LINUX)
    // Every keyboard exposes its Caps Lock light as an LED class device
    // ("input3::capslock"); the light follows the lock of the session.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const auto nomes = leds.entryList({QStringLiteral("*::capslock")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        QFile f(leds.filePath(nome) + QStringLiteral("/brightness"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
#else
    return false;
#endif
}
} // namespace

bool CapsLockLigado() { return g_consulta ? g_consulta() : consultaSistema(); }

void DefineConsultaCapsLock(std::function<bool()> consulta) { g_consulta = std::move(consulta); }

} // namespace Teclado
