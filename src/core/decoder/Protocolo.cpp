#include "core/decoder/Protocolo.h"

#include <array>

namespace Decodificador {

namespace {

constexpr std::array<quint16, 256> TabelaCrc = [] {
    std::array<quint16, 256> t{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
        t[std::size_t(i)] = crc;
    }
    return t;
}();

quint8 byte(QByteArrayView dados, qsizetype i)
{
    return quint8(dados[i]);
}

quint16 le16(QByteArrayView dados, qsizetype i)
{
    return quint16(byte(dados, i) | (byte(dados, i + 1) << 8));
}

void poe16(QByteArray& dados, qsizetype i, quint16 valor)
{
    dados[i] = char(valor & 0xFF);
    dados[i + 1] = char(valor >> 8);
}

QString hex(quint64 valor, int digitos)
{
    return QStringLiteral("0x%1").arg(valor, digitos, 16, QLatin1Char('0'));
}

// A text field, printable; anything else as hex.
QString textoDoCampo(const Campo* c)
{
    if (!c)
        return QStringLiteral("-");
    QByteArray t = c->valor;
    while (!t.isEmpty() && t.back() == '\0')
        t.chop(1);
    for (char ch : t)
        if (quint8(ch) < 0x20 || quint8(ch) > 0x7E)
            return QString::fromLatin1(c->valor.toHex());
    return t.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(t);
}

QString numeroOuTraco(const std::optional<quint64>& v)
{
    return v ? QString::number(*v) : QStringLiteral("-");
}

} // namespace

const Campo* Registro::campo(quint8 t) const
{
    for (const Campo& c : campos)
        if (c.tipo == t)
            return &c;
    return nullptr;
}

std::optional<quint64> Registro::inteiro(quint8 t) const
{
    const Campo* c = campo(t);
    if (!c || c->valor.isEmpty() || c->valor.size() > 8)
        return std::nullopt;
    quint64 v = 0;
    for (qsizetype i = c->valor.size() - 1; i >= 0; --i)
        v = (v << 8) | quint8(c->valor[i]);
    return v;
}

void Registro::acrescenta(quint8 t, quint64 valor, int bytes)
{
    QByteArray v;
    for (int i = 0; i < bytes; ++i)
        v.append(char((valor >> (8 * i)) & 0xFF));
    campos.append({t, v});
}

void Registro::acrescentaTexto(quint8 t, const QByteArray& texto)
{
    campos.append({t, texto.left(255)});
}

quint16 CrcDecodificador(QByteArrayView quadro)
{
    quint16 crc = 0xFFFF;
    for (char c : quadro)
        crc = quint16(TabelaCrc[(crc >> 8) & 0xFF] ^ ((crc << 8) & 0xFFFF) ^ quint8(c));
    return crc;
}

QByteArray MontaQuadroSemEscape(const Registro& r)
{
    QByteArray q;
    q.append(char(InicioQuadro));
    q.append(char(r.versao));
    q.append(4, '\0'); // length and CRC, filled below
    q.append(char(r.flags & 0xFF)).append(char(r.flags >> 8));
    q.append(char(r.tipo & 0xFF)).append(char(r.tipo >> 8));
    for (const Campo& c : r.campos) {
        const QByteArray v = c.valor.left(255);
        q.append(char(c.tipo)).append(char(v.size())).append(v);
    }
    q.append(char(FimQuadro));
    poe16(q, 2, quint16(q.size()));
    poe16(q, 4, CrcDecodificador(q));
    return q;
}

QByteArray Escapa(QByteArrayView q)
{
    QByteArray saida;
    saida.reserve(q.size() + 8);
    for (qsizetype i = 0; i < q.size(); ++i) {
        const quint8 b = byte(q, i);
        const bool dentro = i > 0 && i < q.size() - 1;
        if (dentro && b >= 0x8A && b <= 0x8F)
            saida.append(char(Escape)).append(char(b + 0x20));
        else
            saida.append(char(b));
    }
    return saida;
}

QByteArray MontaQuadro(const Registro& r)
{
    return Escapa(MontaQuadroSemEscape(r));
}

Leitura LeQuadro(QByteArrayView q)
{
    Leitura l;
    if (q.size() < TamanhoMinimo) {
        l.erro = QStringLiteral("quadro curto demais (%1 bytes)").arg(q.size());
        return l;
    }
    const quint16 comprimento = le16(q, 2);
    if (comprimento != q.size()) {
        l.erro = QStringLiteral("comprimento %1 difere do quadro recebido (%2 bytes)").arg(comprimento).arg(q.size());
        return l;
    }
    QByteArray semCrc = q.toByteArray();
    semCrc[4] = semCrc[5] = '\0';
    const quint16 crc = le16(q, 4);
    const quint16 calculado = CrcDecodificador(semCrc);
    if (crc != calculado) {
        l.erro = QStringLiteral("CRC %1 difere do calculado %2").arg(hex(crc, 4), hex(calculado, 4));
        return l;
    }
    Registro r;
    r.versao = byte(q, 1);
    r.flags = le16(q, 6);
    r.tipo = le16(q, 8);
    const qsizetype fim = q.size() - 1;
    for (qsizetype i = 10; i < fim;) {
        if (fim - i < 2 || i + 2 + byte(q, i + 1) > fim) {
            l.erro = QStringLiteral("campo truncado na posição %1").arg(i);
            return l;
        }
        const quint8 tamanho = byte(q, i + 1);
        r.campos.append({byte(q, i), q.sliced(i + 2, tamanho).toByteArray()});
        i += 2 + tamanho;
    }
    l.registro = std::move(r);
    return l;
}

QList<Leitura> LeitorQuadros::alimenta(QByteArrayView bytes)
{
    QList<Leitura> lidas;
    auto erro = [&lidas](const QString& texto) { lidas.append({std::nullopt, texto}); };

    for (char c : bytes) {
        const quint8 b = quint8(c);
        if (!m_dentro) {
            if (b != InicioQuadro) {
                ++m_fora;
                continue;
            }
            if (m_fora > 0)
                erro(QStringLiteral("%1 bytes fora de um quadro ignorados").arg(m_fora));
            m_fora = 0;
            m_dentro = true;
            m_quadro = QByteArray(1, c);
            continue;
        }
        if (b == InicioQuadro) {
            // A start inside a frame: the frame before it lost its end. The
            // new start begins the next frame.
            erro(QStringLiteral("quadro sem fim (%1 bytes) descartado").arg(m_quadro.size()));
            m_quadro = QByteArray(1, c);
            continue;
        }
        if (b != FimQuadro) {
            if (m_quadro.size() >= MaximoBruto) {
                erro(QStringLiteral("quadro longo demais descartado"));
                m_quadro.clear();
                m_dentro = false;
                continue;
            }
            m_quadro.append(c);
            continue;
        }

        // End of frame: turn every escape pair back, then check it.
        m_dentro = false;
        QByteArray q;
        q.reserve(m_quadro.size() + 1);
        bool escapeAberto = false;
        for (qsizetype i = 0; i < m_quadro.size(); ++i) {
            const quint8 x = quint8(m_quadro[i]);
            if (escapeAberto) {
                q.append(char(x - 0x20));
                escapeAberto = false;
            } else if (x == Escape) {
                escapeAberto = true;
            } else {
                q.append(char(x));
            }
        }
        m_quadro.clear();
        if (escapeAberto) {
            erro(QStringLiteral("escape sem o byte seguinte no fim do quadro"));
            continue;
        }
        q.append(c);
        lidas.append(LeQuadro(q));
    }
    return lidas;
}

std::optional<PassagemDecodificador> LePassagem(const Registro& r)
{
    if (r.tipo != Passagem)
        return std::nullopt;
    auto exato = [&r](quint8 t, int bytes) -> std::optional<quint64> {
        const Campo* c = r.campo(t);
        if (!c || c->valor.size() != bytes)
            return std::nullopt;
        return r.inteiro(t);
    };
    const auto numero = exato(CampoPassagem::Numero, 4);
    const auto transponder = exato(CampoPassagem::Transponder, 4);
    const auto rtc = exato(CampoPassagem::Rtc, 8);
    if (!numero || !transponder || !rtc)
        return std::nullopt;
    PassagemDecodificador p;
    p.numero = quint32(*numero);
    p.transponder = quint32(*transponder);
    p.rtc = *rtc;
    p.forca = quint16(exato(CampoPassagem::Forca, 2).value_or(0));
    p.hits = quint16(exato(CampoPassagem::Hits, 2).value_or(0));
    p.decodificador = quint32(exato(CampoDecodificador, 4).value_or(0));
    return p;
}

Registro RegistroPassagem(const PassagemDecodificador& p)
{
    Registro r;
    r.tipo = Passagem;
    r.acrescenta(CampoPassagem::Numero, p.numero, 4);
    r.acrescenta(CampoPassagem::Transponder, p.transponder, 4);
    r.acrescenta(CampoPassagem::Rtc, p.rtc, 8);
    r.acrescenta(CampoPassagem::Forca, p.forca, 2);
    r.acrescenta(CampoPassagem::Hits, p.hits, 2);
    r.acrescenta(CampoPassagem::Flags, 0, 2);
    if (p.decodificador)
        r.acrescenta(CampoDecodificador, p.decodificador, 4);
    return r;
}

Registro PedidoReenvio(quint32 de, quint32 ate)
{
    Registro r;
    r.tipo = Reenvio;
    r.acrescenta(CampoReenvio::De, de, 4);
    r.acrescenta(CampoReenvio::Ate, ate, 4);
    return r;
}

Registro PedidoHora()
{
    Registro r;
    r.tipo = PedeHora;
    return r;
}

Registro PedidoVersao()
{
    Registro r;
    r.tipo = Versao;
    return r;
}

std::optional<quint64> RtcDaHora(const Registro& r)
{
    if (r.tipo != PedeHora)
        return std::nullopt;
    for (quint8 t : {CampoHora::Rtc, CampoHora::Utc}) {
        const Campo* c = r.campo(t);
        if (c && c->valor.size() == 8)
            return r.inteiro(t);
    }
    return std::nullopt;
}

QString NomeTipo(quint16 tipo)
{
    switch (tipo) {
    case Passagem: return QStringLiteral("PASSING");
    case Status: return QStringLiteral("STATUS");
    case Versao: return QStringLiteral("VERSION");
    case Reenvio: return QStringLiteral("RESEND");
    case PedeHora: return QStringLiteral("GET_TIME");
    default: return QStringLiteral("TIPO_%1").arg(hex(tipo, 4));
    }
}

QString DescreveRegistro(const Registro& r)
{
    switch (r.tipo) {
    case Passagem: {
        const auto p = LePassagem(r);
        if (!p)
            return QStringLiteral("PASSING inválido: falta número, transponder ou hora");
        return QStringLiteral("PASSING %1 %2 %3").arg(p->numero).arg(p->transponder).arg(p->rtc);
    }
    case Status:
        return QStringLiteral("STATUS ruido=%1").arg(numeroOuTraco(r.inteiro(CampoStatus::Ruido)));
    case Versao:
        return QStringLiteral("VERSION %1 %2")
            .arg(textoDoCampo(r.campo(CampoVersao::Descricao)), textoDoCampo(r.campo(CampoVersao::Versao)));
    case Reenvio:
        return QStringLiteral("RESEND %1 %2")
            .arg(numeroOuTraco(r.inteiro(CampoReenvio::De)), numeroOuTraco(r.inteiro(CampoReenvio::Ate)));
    case PedeHora: {
        const auto rtc = RtcDaHora(r);
        return QStringLiteral("GET_TIME %1").arg(rtc ? QString::number(*rtc) : QStringLiteral("-"));
    }
    default:
        return QStringLiteral("%1 campos=%2").arg(NomeTipo(r.tipo)).arg(r.campos.size());
    }
}

} // namespace Decodificador
