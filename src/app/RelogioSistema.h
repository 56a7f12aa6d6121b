#pragma once
// The computer's clock, set by the program itself: only the executable
// installs this as Plataforma's date setter (never a library or a test).

#include <QDate>

// Sets the local date, keeping the time of day. Only root may change the
// clock: for anyone else nothing is done and false is returned.
bool AjustaDataDoSistema(const QDate& data);
