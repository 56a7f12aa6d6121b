#pragma once
// One report written to a file from the command line, without a display:
//
//   trevolk --relatorio NOME|NUMERO [--bateria ID] [--evento ID]
//           [--campeonato ID] [--inscricao ID] [--formato pdf|rtf|html|xlsx|txt|csv]
//           --saida ARQUIVO [--pasta DIR]
//
// NOME is the layout's name (FRResultadoFinal ...) or its number in the
// catalogue (1 to 11); FRDocumento with --inscricao writes the liability term
// of that inscription (the minor's term under 18). The format defaults to the
// extension of ARQUIVO. It runs on the database configured in the program
// folder. Errors go to stderr with a non-zero exit: 2 for a wrong command
// line, 1 for a report that cannot be made or written.

#include <QStringList>

// The names the command accepts, in catalogue order.
QStringList NomesRelatoriosLinhaComando();

// Runs the command; argc/argv are the program's own (a GUI application
// object is created here, on the offscreen platform when none is set).
int RelatorioLinhaComando(int argc, char* argv[]);
