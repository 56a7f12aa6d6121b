#pragma once
// Runs a window handler; a database error it raises is shown in the standard
// error box with the engine's message and the program goes on (statements
// already executed stay executed). Returns false when an error was shown.

#include "core/common/Mensagens.h"
#include "core/data/Database.h"

#include <exception>

template <class F> bool Protegido(F&& f)
{
    try {
        f();
        return true;
    } catch (const DbError& e) {
        Mensagens::erro(e.mensagem());
    } catch (const std::exception& e) {
        Mensagens::erro(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
