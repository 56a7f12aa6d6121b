#include "core/common/Programa.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_pasta;
bool g_dadosUsuario = false;

// An installed program file: its folder belongs to the system, not to the user.
bool pastaDoSistema(const QString& pasta)
{
    const QString p = QDir::cleanPath(QDir(pasta).absolutePath());
    if (p == QLatin1String("/usr") || p.startsWith(QLatin1String("/usr/")))
        return true;
    const QFileInfo info(p);
    return !info.isDir() || !info.isWritable();
}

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
    g_dadosUsuario = false;
    if (pasta.isEmpty()) {
        pasta = pastaExecutavel;
        if (pastaDoSistema(pasta)) {
            pasta = PastaDadosUsuario();
            QDir().mkpath(pasta);
            g_dadosUsuario = true;
        }
    }
    DefinePastaPrograma(pasta);
    return resto;
}

QString PastaDadosUsuario()
{
    return comBarra(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/trevolk"));
}

bool PastaNosDadosDoUsuario() { return g_dadosUsuario; }
