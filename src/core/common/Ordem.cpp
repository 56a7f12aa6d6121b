#include "core/common/Ordem.h"

QString ChaveOrdem(const QString& texto)
{
    // Quick path: plain ASCII only needs its case folded.
    bool ascii = true;
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return texto.toCaseFolded();
    const QString decomposto = texto.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(decomposto.size());
    for (const QChar c : decomposto) {
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    }
    return r.toCaseFolded();
}

int ComparaTexto(const QString& a, const QString& b)
{
    return ChaveOrdem(a).compare(ChaveOrdem(b));
}

QString LetraInicial(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    const QString base = ChaveOrdem(t.left(1));
    return (base.isEmpty() ? t.left(1) : base.left(1)).toUpper();
}
