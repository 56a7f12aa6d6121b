#pragma once
// Texts and geometry of the main window that need no window: captions, the
// status-bar texts, the screen-size warning and where the logo and the
// backup panel go.

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>

namespace Principal {

// The application title, also the main window's caption while nobody is signed in.
QString Titulo();
// The caption after a sign-in: the title, " - " and the version line.
QString TituloComVersao();

// Status bar: the day as "dddd ,dd/mmmm/yyyy" with Portuguese day and month
// names, in upper case ("SEGUNDA-FEIRA ,05/FEVEREIRO/2024"), and the time "hh:mm".
QString TextoData(const QDate& data);
QString TextoHora(const QTime& hora);

// The warning for a screen of this width (an error box), or an empty text
// when the screen is wide enough.
QString MensagemResolucao(int largura);

// Where the logo's top-left corner goes so that it stands centred in the
// window; a logo wider than the window starts at the left edge.
QPoint PosicaoLogo(const QSize& janela, const QSize& logo);
// Top-left corner of a panel centred in the window.
QPoint PosicaoCentralizada(const QSize& janela, const QSize& painel);

// Captions of the users drop-down menu's first entry.
QString TextoLogoff();                          // "Efetuar logoff ..."
QString TextoLogoffDe(const QString& usuario);  // "Efetuar logoff de " + name

} // namespace Principal
