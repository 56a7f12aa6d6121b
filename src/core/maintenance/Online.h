#pragma once
// What the two online commands share: the vendor's endpoints, kept in the
// "Online" section of trevolk.ini, the progress window they drive and the
// texts of a transfer.

#include "core/maintenance/ClienteFtp.h"

#include <QString>
#include <functional>

namespace Online {

// The vendor's services. Every value is a setting; the defaults point at no
// server, so an unconfigured workstation gets a clear message instead of a
// connection attempt to an address nobody chose.
struct Enderecos {
    ContaFtp ftp;                                     // ServidorFTP, UsuarioFTP, SenhaFTP
    QString driverVersoes = QStringLiteral("QPSQL");  // DriverVersoes: QPSQL, or QODBC (FreeTDS)
    QString servidorVersoes;                          // ServidorVersoes: host[:port]
    QString bancoVersoes = QStringLiteral("versoes"); // BancoVersoes
    QString usuarioVersoes = QStringLiteral("trevolk"); // UsuarioVersoes
    QString senhaVersoes;                             // SenhaVersoes
    QString chavePublica;                             // ChavePublica: Ed25519, base64

    // Reads pastaPrograma + "trevolk.ini"; absent keys take their defaults
    // (the vendor's public key built into the program among them).
    static Enderecos Ler(const QString& pastaPrograma);
    // Writes every key of the section; the rest of the file stays as it is.
    bool Gravar(const QString& pastaPrograma, QString* erro = nullptr) const;
};

// The vendor's public key built into the program (base64 of 32 bytes).
QString ChavePublicaPadrao();

// The progress window ("Executando..."): a text line, the step bar and the
// transfer bar. Each member may be left empty.
struct Progresso {
    // Shows the window with both bars at 0 (true) or closes it (false).
    std::function<void(bool visivel)> janela;
    std::function<void(const QString& texto)> texto;
    std::function<void(int etapa)> etapa;       // the step bar (0 to 4)
    std::function<void(qint64 maximo)> maximo;  // the transfer bar's maximum
    std::function<void(qint64 feitos)> transferido;
    std::function<void(bool ocupado)> cursor;   // hourglass (true) or normal
};

// "Enviados 1kb de 10kb (10,00% concluído)": the whole kilobytes moved and
// of the file, and the percentage with two decimals in Brazilian notation.
QString TextoEnviados(qint64 feitos, qint64 total);
// "Recebidos 1kbs de 10kbs (10,00% concluído)".
QString TextoRecebidos(qint64 feitos, qint64 total);

// Messages shared by the commands.
QString MensagemSemConexao();      // connecting or logging in failed
QString MensagemFalhaConexao();    // a transfer failed
QString MensagemFtpNaoConfigurado();
QString MensagemFtpInvalido();

} // namespace Online
