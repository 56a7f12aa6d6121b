#include "core/decoder/Conexao.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTimer>

namespace Decodificador {

namespace {

constexpr int PulsoMs = 5000;
constexpr qint64 SilencioMaximoMs = 20000;
// A new offset within this of the kept one is the same clock read through
// another connection; beyond it the decoder's clock jumped.
constexpr qint64 SaltoDeRelogioMs = 1000;
constexpr quint32 UltimoNumero = 0xFFFFFFFF;

} // namespace

Conexao::Conexao(QObject* parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_espera(new QTimer(this))
    , m_pulso(new QTimer(this))
    , m_relogio([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_monotonico.start();
    m_espera->setSingleShot(true);
    m_pulso->setInterval(PulsoMs);
    connect(m_espera, &QTimer::timeout, this, &Conexao::tenta);
    connect(m_pulso, &QTimer::timeout, this, [this] {
        if (m_relogio() - m_ultimoDado > SilencioMaximoMs) {
            m_socket->abort();
            caiu();
            return;
        }
        Registro r;
        r.tipo = Status;
        envia(r);
    });
    connect(m_socket, &QTcpSocket::connected, this, &Conexao::conectou);
    connect(m_socket, &QTcpSocket::readyRead, this, &Conexao::le);
    connect(m_socket, &QTcpSocket::disconnected, this, &Conexao::caiu);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_estado == Estado::Conectando || m_socket->state() == QAbstractSocket::UnconnectedState)
            caiu();
    });
}

Conexao::~Conexao()
{
    m_socket->disconnect(this);
    m_socket->abort();
}

QString Conexao::endereco() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_porta);
}

void Conexao::liga(const QString& host, quint16 porta)
{
    desliga();
    m_host = host;
    m_porta = porta;
    m_esperaAtual = m_esperaInicial;
    tenta();
}

void Conexao::desliga()
{
    m_espera->stop();
    m_pulso->stop();
    m_socket->blockSignals(true);
    m_socket->abort();
    m_socket->blockSignals(false);
    m_leitor = LeitorQuadros();
    setEstado(Estado::Desligada);
}

void Conexao::tenta()
{
    m_leitor = LeitorQuadros();
    setEstado(Estado::Conectando);
    m_socket->abort();
    m_socket->connectToHost(m_host, m_porta);
}

void Conexao::conectou()
{
    m_esperaAtual = m_esperaInicial;
    m_ultimoDado = m_relogio();
    setEstado(Estado::Conectada);
    m_pulso->start();
    m_pedidoHoraEm = m_relogio();
    envia(PedidoHora());
    envia(PedidoVersao());
    Registro status;
    status.tipo = Status;
    envia(status);
    // Passings the decoder saw while we were away.
    if (m_jaConectou && m_maior > 0)
        envia(PedidoReenvio(m_maior + 1, UltimoNumero));
    m_jaConectou = true;
}

void Conexao::caiu()
{
    if (m_estado == Estado::Desligada || m_estado == Estado::Esperando)
        return;
    m_pulso->stop();
    // What already arrived is still read.
    if (m_socket->bytesAvailable() > 0)
        le();
    setEstado(Estado::Esperando);
    m_espera->start(m_esperaAtual);
    m_esperaAtual = qMin(m_esperaAtual * 2, m_esperaInicial * 16);
}

void Conexao::le()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_chegadaNs = m_monotonico.nsecsElapsed();
    m_ultimoDado = m_relogio();
    const QList<Leitura> lidas = m_leitor.alimenta(bytes);
    for (const Leitura& l : lidas) {
        if (l.registro) {
            trata(*l.registro);
        } else {
            ++m_invalidos;
            Q_EMIT quadroInvalido(l.erro);
        }
    }
}

void Conexao::trata(const Registro& r)
{
    switch (r.tipo) {
    case Passagem:
        if (const auto p = LePassagem(r)) {
            recebePassagem(*p);
        } else {
            ++m_invalidos;
            Q_EMIT quadroInvalido(DescreveRegistro(r));
        }
        break;
    case Status:
        if (const auto ruido = r.inteiro(CampoStatus::Ruido)) {
            m_ruido = quint16(*ruido);
            Q_EMIT statusRecebido(*m_ruido);
        }
        break;
    case Versao:
        m_versao = DescreveRegistro(r).mid(QStringLiteral("VERSION ").size());
        Q_EMIT versaoRecebida(m_versao);
        break;
    case PedeHora: {
        const auto rtc = RtcDaHora(r);
        if (!rtc)
            break;
        const qint64 agora = m_relogio();
        const qint64 meio = m_pedidoHoraEm >= 0 ? (m_pedidoHoraEm + agora) / 2 : agora;
        m_pedidoHoraEm = -1;
        const qint64 novo = meio - qint64(*rtc / 1000);
        if (m_deslocamento && qAbs(novo - *m_deslocamento) <= SaltoDeRelogioMs)
            break; // the same clock: keep the offset lap times were measured with
        const bool saltou = m_deslocamento.has_value();
        m_deslocamento = novo;
        Q_EMIT relogioAcertado(novo);
        if (saltou && m_maior > 0) {
            // The decoder restarted (it numbers from 1 again) or its clock was
            // set: ask for everything it has, the passing log keeps each once.
            m_maior = 0;
            envia(PedidoReenvio(1, UltimoNumero));
        }
        break;
    }
    default:
        break; // other records are not ours to act on
    }
}

void Conexao::recebePassagem(const PassagemDecodificador& p)
{
    const qint64 agora = m_relogio();
    // A decoder that does not tell its clock: the first passing sets the offset.
    if (!m_deslocamento) {
        m_deslocamento = agora - qint64(p.rtc / 1000);
        Q_EMIT relogioAcertado(*m_deslocamento);
    }
    if (m_maior > 0 && p.numero > m_maior + 1)
        envia(PedidoReenvio(m_maior + 1, p.numero - 1));
    m_maior = qMax(m_maior, p.numero);
    ++m_recebidas;
    Q_EMIT passagem(p, instante(p.rtc), ParaDataHora(QDateTime::fromMSecsSinceEpoch(agora)));
}

DataHora Conexao::instante(quint64 rtc) const
{
    const qint64 ms = qint64((rtc + 500) / 1000) + m_deslocamento.value_or(0);
    return ParaDataHora(QDateTime::fromMSecsSinceEpoch(ms));
}

void Conexao::envia(const Registro& r)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(MontaQuadro(r));
}

void Conexao::setEstado(Estado e)
{
    if (e == m_estado)
        return;
    m_estado = e;
    Q_EMIT estadoMudou(e);
}

} // namespace Decodificador
