#include "core/common/Programa.h"

#include <QDir>

namespace {
QString g_pasta;

QString comBarra(const QString& pasta)
{
    QString p = QDir::cleanPath(QDir(pasta).absolutePath());
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
} // namespace

QString PastaPrograma()
{
    if (g_pasta.isEmpty())
        g_pasta = comBarra(QDir::currentPath());
    return g_pasta;
}

void DefinePastaPrograma(const QString& pasta) { g_pasta = comBarra(pasta); }

QStringList EscolhePastaPrograma(const QStringList& argumentos, const QString& pastaExecutavel)
{
    QStringList resto;
    QString pasta;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--pasta") && i + 1 < argumentos.size()) {
            pasta = argumentos.at(++i);
        } else if (a.startsWith(QLatin1String("--pasta="))) {
            pasta = a.mid(8);
        } else {
            resto << a;
        }
    }
    if (pasta.isEmpty())
        pasta = qEnvironmentVariable("TREVOLK_PASTA");
    if (pasta.isEmpty())
        pasta = pastaExecutavel;
    DefinePastaPrograma(pasta);
    return resto;
}
