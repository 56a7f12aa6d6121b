#pragma once
// A decoder of our own on the loopback interface, for the tests, the bench and
// trying the program without track equipment. It numbers its passings from 1,
// keeps them all, answers RESEND, GET_TIME and VERSION like a decoder, and can
// be told to misbehave: write in small pieces, stay silent while passings
// happen, drop its connections, send raw bytes.

#include "core/decoder/Protocolo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace Decodificador {

class Simulador : public QObject {
    Q_OBJECT
public:
    explicit Simulador(QObject* parent = nullptr);
    ~Simulador() override;

    // Listens on 127.0.0.1 (port 0: any free port). False when it cannot.
    bool escuta(quint16 porta = 0);
    void para();
    quint16 porta() const;
    int clientes() const { return int(m_clientes.size()); }

    // Records a passing stamped `rtc` (default: the simulator's clock), sends
    // it to every client unless silent, and returns its number.
    quint32 passa(quint32 transponder, std::optional<quint64> rtc = std::nullopt);
    const QList<PassagemDecodificador>& passagens() const { return m_passagens; }

    // The decoder's clock in microseconds: `base` plus the time since it was set.
    void acertaRelogio(quint64 base);
    // The clock stays at `valor` (exact times for the tests).
    void paraRelogio(quint64 valor);
    quint64 rtcAgora() const;
    void setDecodificador(quint32 id) { m_id = id; }
    void setRuido(quint16 ruido) { m_ruido = ruido; }
    // Passings still happen and are kept, but are not sent (a lost link).
    void setMudo(bool mudo) { m_mudo = mudo; }
    // Writes every frame in pieces of this many bytes (0: whole).
    void setPedacos(int bytes) { m_pedacos = bytes; }
    // Answers RESEND (on by default).
    void setAtendeReenvio(bool atende) { m_atendeReenvio = atende; }

    // Closes every client connection (the server keeps listening).
    void derrubaConexoes();
    // Sends these bytes as they are to every client.
    void enviaBrutos(const QByteArray& bytes);
    void enviaRegistro(const Registro& r);
    void enviaStatus();

    // Requests received from clients, in order.
    const QList<Registro>& pedidos() const { return m_pedidos; }

Q_SIGNALS:
    void clienteConectou();
    void pedidoRecebido(quint16 tipo);

private:
    void aceita();
    void le(QTcpSocket* s);
    void atende(QTcpSocket* s, const Registro& pedido);
    void escreve(QTcpSocket* s, const QByteArray& bytes);

    QTcpServer* m_servidor;
    QList<QTcpSocket*> m_clientes;
    QList<LeitorQuadros*> m_leitores;
    QList<PassagemDecodificador> m_passagens;
    QList<Registro> m_pedidos;
    QElapsedTimer m_relogio;
    quint64 m_base = 0;
    bool m_parado = false;
    quint32 m_id = 0x00F0A1;
    quint16 m_ruido = 20;
    bool m_mudo = false;
    int m_pedacos = 0;
    bool m_atendeReenvio = true;
};

} // namespace Decodificador
