#include "core/decoder/Simulador.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace Decodificador {

Simulador::Simulador(QObject* parent)
    : QObject(parent)
    , m_servidor(new QTcpServer(this))
{
    m_relogio.start();
    connect(m_servidor, &QTcpServer::newConnection, this, &Simulador::aceita);
}

Simulador::~Simulador()
{
    para();
}

bool Simulador::escuta(quint16 porta)
{
    return m_servidor->listen(QHostAddress::LocalHost, porta);
}

void Simulador::para()
{
    m_servidor->close();
    derrubaConexoes();
}

quint16 Simulador::porta() const
{
    return m_servidor->serverPort();
}

void Simulador::acertaRelogio(quint64 base)
{
    m_base = base;
    m_parado = false;
    m_relogio.restart();
}

void Simulador::paraRelogio(quint64 valor)
{
    m_base = valor;
    m_parado = true;
}

quint64 Simulador::rtcAgora() const
{
    return m_parado ? m_base : m_base + quint64(m_relogio.nsecsElapsed() / 1000);
}

quint32 Simulador::passa(quint32 transponder, std::optional<quint64> rtc)
{
    PassagemDecodificador p;
    p.numero = quint32(m_passagens.size() + 1);
    p.transponder = transponder;
    p.rtc = rtc.value_or(rtcAgora());
    p.forca = 120;
    p.hits = 30;
    p.decodificador = m_id;
    m_passagens.append(p);
    if (!m_mudo)
        enviaRegistro(RegistroPassagem(p));
    return p.numero;
}

void Simulador::derrubaConexoes()
{
    const QList<QTcpSocket*> clientes = m_clientes;
    m_clientes.clear();
    qDeleteAll(m_leitores);
    m_leitores.clear();
    for (QTcpSocket* s : clientes) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void Simulador::enviaBrutos(const QByteArray& bytes)
{
    for (QTcpSocket* s : std::as_const(m_clientes))
        escreve(s, bytes);
}

void Simulador::enviaRegistro(const Registro& r)
{
    Registro comId = r;
    if (!comId.campo(CampoDecodificador))
        comId.acrescenta(CampoDecodificador, m_id, 4);
    enviaBrutos(MontaQuadro(comId));
}

void Simulador::enviaStatus()
{
    Registro r;
    r.tipo = Status;
    r.acrescenta(CampoStatus::Ruido, m_ruido, 2);
    enviaRegistro(r);
}

void Simulador::aceita()
{
    while (QTcpSocket* s = m_servidor->nextPendingConnection()) {
        m_clientes.append(s);
        m_leitores.append(new LeitorQuadros);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { le(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            const qsizetype i = m_clientes.indexOf(s);
            if (i >= 0) {
                m_clientes.removeAt(i);
                delete m_leitores.takeAt(i);
            }
            s->deleteLater();
        });
        Q_EMIT clienteConectou();
    }
}

void Simulador::le(QTcpSocket* s)
{
    const qsizetype i = m_clientes.indexOf(s);
    if (i < 0)
        return;
    const QList<Leitura> lidas = m_leitores[i]->alimenta(s->readAll());
    for (const Leitura& l : lidas) {
        if (!l.registro)
            continue;
        m_pedidos.append(*l.registro);
        atende(s, *l.registro);
        Q_EMIT pedidoRecebido(l.registro->tipo);
    }
}

void Simulador::atende(QTcpSocket* s, const Registro& pedido)
{
    auto responde = [this, s](Registro r) {
        r.acrescenta(CampoDecodificador, m_id, 4);
        escreve(s, MontaQuadro(r));
    };
    switch (pedido.tipo) {
    case PedeHora: {
        Registro r;
        r.tipo = PedeHora;
        r.acrescenta(CampoHora::Rtc, rtcAgora(), 8);
        responde(r);
        break;
    }
    case Versao: {
        Registro r;
        r.tipo = Versao;
        r.acrescentaTexto(CampoVersao::Descricao, "Simulador Trevolk");
        r.acrescentaTexto(CampoVersao::Versao, "1.0");
        responde(r);
        break;
    }
    case Status: {
        Registro r;
        r.tipo = Status;
        r.acrescenta(CampoStatus::Ruido, m_ruido, 2);
        responde(r);
        break;
    }
    case Reenvio: {
        if (!m_atendeReenvio)
            break;
        const quint64 de = pedido.inteiro(CampoReenvio::De).value_or(1);
        const quint64 ate = qMin<quint64>(pedido.inteiro(CampoReenvio::Ate).value_or(0), quint64(m_passagens.size()));
        QByteArray lote;
        for (quint64 n = qMax<quint64>(de, 1); n <= ate; ++n)
            lote += MontaQuadro(RegistroPassagem(m_passagens[qsizetype(n - 1)]));
        if (!lote.isEmpty())
            escreve(s, lote);
        break;
    }
    default:
        break;
    }
}

void Simulador::escreve(QTcpSocket* s, const QByteArray& bytes)
{
    if (m_pedacos <= 0) {
        s->write(bytes);
        s->flush();
        return;
    }
    for (qsizetype i = 0; i < bytes.size(); i += m_pedacos) {
        s->write(bytes.mid(i, m_pedacos));
        s->flush();
    }
}

} // namespace Decodificador
