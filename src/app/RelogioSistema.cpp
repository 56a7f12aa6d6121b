#include "app/RelogioSistema.h"

#include <QDateTime>

#ifdef Q_OS_UNIX
#include <ctime>
#include <sys/time.h>
#include <unistd.h>
#endif

bool AjustaDataDoSistema(const QDate& data)
{
#ifdef Q_OS_UNIX
    if (!data.isValid() || geteuid() != 0)
        return false;
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime novo(data, agora.time());
    struct timeval tv;
    const qint64 ms = novo.toMSecsSinceEpoch();
    tv.tv_sec = time_t(ms / 1000);
    tv.tv_usec = suseconds_t((ms % 1000) * 1000);
    return settimeofday(&tv, nullptr) == 0;
#else
    Q_UNUSED(data)
    return false;
#endif
}
