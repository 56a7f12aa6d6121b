#pragma once
// "trevolk --decodificador HOST:PORTA": connects to a transponder decoder and
// prints every record it receives, one line each, until Ctrl+C. Needs no
// database, settings or display.

#include <QString>

int MonitoraDecodificador(int argc, char* argv[], const QString& endereco);
