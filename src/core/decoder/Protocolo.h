#pragma once
// The binary protocol of the transponder decoders, spoken over TCP (decoders
// listen on port 5403).
//
// A frame starts with 0x8E and ends with 0x8F. Inside it 0x8D, 0x8E and 0x8F
// (and, from some senders, 0x8A to 0x8C) travel as 0x8D followed by the byte
// plus 0x20. Unescaped, a frame is:
//   0x8E, version (1), length of the whole unescaped frame (2), CRC (2),
//   flags (2), record type (2), fields..., 0x8F
// with every number little endian; a field is type (1), length (1), value.
// The CRC is the decoders' own CRC-16 (see CrcDecodificador).
//
// LeitorQuadros takes the bytes of a connection in whatever pieces they come
// and gives back the records; a damaged frame comes back as an error and the
// reader goes on with the next frame start.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Decodificador {

constexpr quint8 InicioQuadro = 0x8E;
constexpr quint8 FimQuadro = 0x8F;
constexpr quint8 Escape = 0x8D;
constexpr quint16 PortaPadrao = 5403;
// Frame start, version, length, CRC, flags, type and frame end.
constexpr int TamanhoMinimo = 11;

// Record types.
enum Tipo : quint16 {
    Passagem = 0x0001,
    Status = 0x0002,
    Versao = 0x0003,
    Reenvio = 0x0004,
    PedeHora = 0x0024,
};

// Field types of each record.
namespace CampoPassagem {
constexpr quint8 Numero = 0x01;      // u32, counts up from 1 after the decoder starts
constexpr quint8 Transponder = 0x03; // u32
constexpr quint8 Rtc = 0x04;         // u64, microseconds of the decoder's clock
constexpr quint8 Forca = 0x05;       // u16, signal strength
constexpr quint8 Hits = 0x06;        // u16
constexpr quint8 Flags = 0x08;       // u16
} // namespace CampoPassagem
namespace CampoStatus {
constexpr quint8 Ruido = 0x01; // u16
} // namespace CampoStatus
namespace CampoVersao {
constexpr quint8 Descricao = 0x02; // text
constexpr quint8 Versao = 0x03;    // text
} // namespace CampoVersao
namespace CampoReenvio {
constexpr quint8 De = 0x01;  // u32, first passing number
constexpr quint8 Ate = 0x02; // u32, last passing number
} // namespace CampoReenvio
namespace CampoHora {
constexpr quint8 Rtc = 0x01; // u64, microseconds of the decoder's clock
constexpr quint8 Utc = 0x04; // u64, taken when the decoder gives no Rtc
} // namespace CampoHora
// Carried by any record: the decoder that sent it.
constexpr quint8 CampoDecodificador = 0x81; // u32

struct Campo {
    quint8 tipo = 0;
    QByteArray valor;
};

struct Registro {
    quint8 versao = 2;
    quint16 flags = 0;
    quint16 tipo = 0;
    QList<Campo> campos;

    const Campo* campo(quint8 tipo) const;
    // The little-endian value of a field of 1 to 8 bytes.
    std::optional<quint64> inteiro(quint8 tipo) const;
    void acrescenta(quint8 tipo, quint64 valor, int bytes);
    void acrescentaTexto(quint8 tipo, const QByteArray& texto);
};

// The decoders' CRC-16 over an unescaped frame whose two CRC bytes are zero:
// with T the table of polynomial 0x1021, start at 0xFFFF and for each byte b
// crc = T[crc >> 8] ^ (crc << 8) ^ b (16 bits). It is not the usual CCITT update.
quint16 CrcDecodificador(QByteArrayView quadro);

// The frame of a record as it goes on the wire: length and CRC filled in,
// escaped.
QByteArray MontaQuadro(const Registro& registro);
// The unescaped frame (length and CRC filled in).
QByteArray MontaQuadroSemEscape(const Registro& registro);
// Escapes the inside of an unescaped frame (everything but the first and last byte).
QByteArray Escapa(QByteArrayView quadroSemEscape);

// Checks and reads one unescaped frame, 0x8E and 0x8F included.
struct Leitura {
    std::optional<Registro> registro;
    QString erro; // why the frame was refused, when registro is empty
};
Leitura LeQuadro(QByteArrayView quadro);

// Reads frames out of a byte stream given in pieces of any size.
class LeitorQuadros {
public:
    // The records (and refusals) completed by these bytes, in order.
    QList<Leitura> alimenta(QByteArrayView bytes);
    // Bytes waiting for the end of a frame.
    qsizetype pendentes() const { return m_quadro.size(); }

    // An escaped frame can be at most twice the largest length field plus its
    // start and end: beyond that the bytes cannot be a frame.
    static constexpr qsizetype MaximoBruto = 2 * 0xFFFF + 2;

private:
    QByteArray m_quadro; // escaped, from 0x8E on
    bool m_dentro = false;
    qint64 m_fora = 0; // bytes seen outside a frame since the last report
};

// A PASSING record.
struct PassagemDecodificador {
    quint32 numero = 0;
    quint32 transponder = 0;
    quint64 rtc = 0; // microseconds of the decoder's clock
    quint16 forca = 0;
    quint16 hits = 0;
    quint32 decodificador = 0; // 0 when the record does not say
};
// The passing, or empty when a field it needs is missing or has the wrong size.
std::optional<PassagemDecodificador> LePassagem(const Registro& registro);
Registro RegistroPassagem(const PassagemDecodificador& p);

// Requests sent to the decoder.
Registro PedidoReenvio(quint32 de, quint32 ate);
Registro PedidoHora();
Registro PedidoVersao();
// The decoder's clock in an answer to PedidoHora.
std::optional<quint64> RtcDaHora(const Registro& registro);

// The name of a record type ("PASSING", "STATUS"...; "TIPO_0x0005" when unknown).
QString NomeTipo(quint16 tipo);
// One line for a record: "PASSING <number> <transponder> <decoder time>",
// the other types by name with their main fields.
QString DescreveRegistro(const Registro& registro);

} // namespace Decodificador
