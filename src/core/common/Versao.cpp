#include "core/common/Versao.h"

#ifndef TREVOLK_VERSION
#error "TREVOLK_VERSION must be defined by the build"
#endif

namespace {
// The version strings the program carries, in the order they are listed.
const char* const kEmpresa = "Trevolk";
const char* const kDescricao = "Trevolk - Sistema de Cronometragem";
} // namespace

QString NumeroVersao()
{
    return QStringLiteral(TREVOLK_VERSION);
}

QStringList LeVersao()
{
    // Each line is a label padded with dots, ": " and the value; the version's
    // label is "Versão " so the line reads "Versão : 1.0.0.1".
    return {
        QStringLiteral("Empresa..........................") + QStringLiteral(": ") + QString::fromUtf8(kEmpresa),
        QStringLiteral("Descricao........................") + QStringLiteral(": ") + QString::fromUtf8(kDescricao),
        QStringLiteral("Versão ") + QStringLiteral(": ") + NumeroVersao(),
    };
}

QString LinhaVersao()
{
    return LeVersao().at(2);
}
