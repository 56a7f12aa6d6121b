#include "core/publishing/CodigoQR.h"

#include <qrencode.h>

CodigoQR GeraCodigoQR(const QString& texto)
{
    CodigoQR c;
    const QByteArray utf8 = texto.toUtf8();
    QRcode* q = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!q)
        return c;
    c.lado = q->width;
    c.modulos.resize(qsizetype(q->width) * q->width);
    for (int i = 0; i < q->width * q->width; ++i)
        c.modulos[i] = (q->data[i] & 1) != 0;
    QRcode_free(q);
    return c;
}
