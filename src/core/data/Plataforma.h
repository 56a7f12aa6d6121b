#pragma once
// What the operating system does for the data module and the sign-in window:
// the firewall registration, the clock synchronisation with the file server,
// the host name and setting the local date.

#include <QDate>
#include <QString>
#include <functional>

namespace Plataforma {

// Registers the program with the firewall. Windows only: there the command
// "cmd /c netsh firewall add allowedprogram <program> "Trevolk" ENABLE" is
// started and its outcome ignored. Elsewhere nothing needs registering.
void RegistraFirewall(const QString& programa);

// "\\server\share\file" -> true. Only the Windows form counts as a network share.
bool EhCaminhoDeRede(const QString& caminho);
// The server of a network-share path: the text between the two leading
// backslashes and the next backslash (the rest when there is none).
QString ServidorDoCaminho(const QString& caminho);
// "Net Time \\server /set /yes"
QString ComandoSincronizacao(const QString& servidor);
// Aligns the clock with the file server; true only when the clock was set.
// On Windows "net time" runs hidden for a server name made of letters,
// digits, dots and hyphens (anything else is not run); elsewhere the system
// keeps its clock (NTP) and a program may not set it, so nothing is done.
bool SincronizaRelogio(const QString& servidor);
// Replaces the synchronisation (tests); empty: the real one.
void DefineSincronizacao(std::function<bool(const QString& servidor)> sincroniza);

// The computer's host name (the terminal name of a session).
QString NomeTerminal();

// Sets the local date, keeping the time of day, through the installed
// setter. Returns false, doing nothing, where the program is not allowed to
// change the clock and while no setter is installed: only the program itself
// installs the one that changes the computer's clock (src/app), so libraries,
// tools and tests never can; tests install a fake.
bool AjustaDataLocal(const QDate& data);
using AjusteData = std::function<bool(const QDate& data)>;
void InstalaAjusteData(AjusteData ajuste);

} // namespace Plataforma
