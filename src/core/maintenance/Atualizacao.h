#pragma once
// "Verificar novas versões" and the download and install of a newer
// program (BaixaVersao): the vendor's version database is asked for the
// program's current number; the signed package trevolk.pkg is fetched from
// the vendor's FTP server and unpacked over the program, which restarts.

#include "core/maintenance/Online.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Online {

// The version number of a version line ("Versão : 1.0.0.7" gives 1007): the
// line from its ninth character on, every "." removed, read as a decimal
// integer after the blank. The parts are joined, not weighed: 1.0.0.10 gives
// 10010. None when that text is blank or not a number.
std::optional<qint64> NumeroDaVersao(const QString& linhaVersao);

// The answer of the vendor's version database.
struct ConsultaVersao {
    bool conectou = false;      // the connection was opened
    bool leu = false;           // the query ran
    std::optional<qint64> versao; // the row of 'TREVOLK', when there is one
    QString erro;               // the engine's text, for the log
};
// Opens a connection of its own with the driver of the settings, reads
// Versoes.Versao where sistema = 'TREVOLK' and closes it again.
ConsultaVersao ConsultaVersaoServidor(const Enderecos& enderecos);

// The program being updated: its file and folder, how to start the new one
// and how to end the running one (by default: start the file detached with
// `argumentos`, and ask the program to end).
struct Programa {
    QString arquivo;  // the program file
    QString pasta;    // the program folder, where the package goes
    QStringList argumentos;
    std::function<bool(const QString& arquivo, const QStringList& argumentos)> inicia;
    std::function<void()> encerra;
};

// The command from the first step; `linhaVersao` is the program's version line.
void VerificarNovasVersoes(const Enderecos& enderecos, const QString& linhaVersao, const Programa& programa,
                           const Progresso& progresso);

// Downloads, checks and installs the package. True when the new program
// was started (the running one has then been asked to end).
bool BaixaVersao(const Enderecos& enderecos, const Programa& programa, const Progresso& progresso);

// Messages of the update.
QString MensagemSemConexaoInternet();
QString MensagemPacoteNaoConfiavel();
QString MensagemPacoteInvalido();
QString MensagemFalhaAtualizacao();
QString MensagemVersoesNaoConfigurado();

} // namespace Online
