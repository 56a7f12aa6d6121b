#pragma once
// Timers that read the database stop while the connection is closed for a
// backup or a restore, and start again afterwards when they were running.

class QTimer;

void PausaSemConexao(QTimer* timer);
