#pragma once
// The QR code of a text (the address of the live results), as a square of
// modules: true = dark. Drawn by the main window's status bar.

#include <QString>
#include <QVector>

struct CodigoQR {
    int lado = 0;          // modules per side, 0 when the text cannot be encoded
    QVector<bool> modulos; // lado * lado, row by row
    bool escuro(int x, int y) const { return modulos.at(y * lado + x); }
};

CodigoQR GeraCodigoQR(const QString& texto);
