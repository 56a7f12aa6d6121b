#pragma once
// The watched connection to one transponder decoder. Everything is
// asynchronous on the thread that owns the object: no call waits for the
// network, so a lost decoder never holds up typed entry or the windows.
//
// - Connects and, when the connection fails or drops, tries again after 0.5 s,
//   1 s, 2 s ... up to 8 s between attempts, until desliga().
// - At every connection asks the decoder's clock (GET_TIME) and learns the
//   offset from the decoder's clock to ours; the offset is kept across
//   reconnections unless the decoder's clock jumped (the decoder restarted
//   or was set), and only then learned again.
// - Remembers the highest passing number received; after a reconnection, and
//   whenever a number is skipped, asks for the missing passings (RESEND).
// - Sends a STATUS request every few seconds; a connection that stays silent
//   for 20 s is taken as lost.

#include "core/common/Formatos.h"
#include "core/decoder/Protocolo.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTcpSocket;
class QTimer;

namespace Decodificador {

class Conexao : public QObject {
    Q_OBJECT
public:
    enum class Estado { Desligada, Conectando, Conectada, Esperando };
    Q_ENUM(Estado)

    explicit Conexao(QObject* parent = nullptr);
    ~Conexao() override;

    void liga(const QString& host, quint16 porta);
    void desliga();
    Estado estado() const { return m_estado; }
    QString endereco() const;

    // Our clock in milliseconds since 1970 (UTC); tests and the bench may set
    // another one.
    void setRelogio(std::function<qint64()> relogio) { m_relogio = std::move(relogio); }
    // The first wait before a new attempt (doubles up to 16 times this).
    void setEsperaInicial(int ms) { m_esperaInicial = ms; }

    // Decoder clock (microseconds) to our clock (milliseconds since 1970):
    // ours = decoder / 1000 + deslocamento. Empty until learned.
    std::optional<qint64> deslocamentoMs() const { return m_deslocamento; }
    // The instant of a decoder time as a date-time of the timing (local day count).
    DataHora instante(quint64 rtc) const;

    quint32 maiorPassagem() const { return m_maior; }
    std::optional<quint16> ruido() const { return m_ruido; }
    QString versao() const { return m_versao; }
    qint64 passagensRecebidas() const { return m_recebidas; }
    qint64 quadrosInvalidos() const { return m_invalidos; }
    // Nanoseconds since the bytes being handled now arrived (for the bench).
    qint64 nsDesdeChegada() const { return m_monotonico.nsecsElapsed() - m_chegadaNs; }

Q_SIGNALS:
    void estadoMudou(Decodificador::Conexao::Estado estado);
    // A passing, with its instant on our clock and its instant of arrival.
    void passagem(const Decodificador::PassagemDecodificador& p, DataHora instante, DataHora recebidaEm);
    void statusRecebido(quint16 ruido);
    void versaoRecebida(const QString& versao);
    void relogioAcertado(qint64 deslocamentoMs);
    void quadroInvalido(const QString& motivo);

private:
    void tenta();
    void conectou();
    void caiu();
    void le();
    void trata(const Registro& r);
    void recebePassagem(const PassagemDecodificador& p);
    void envia(const Registro& r);
    void setEstado(Estado e);

    QTcpSocket* m_socket;
    QTimer* m_espera;
    QTimer* m_pulso;
    LeitorQuadros m_leitor;
    QString m_host;
    quint16 m_porta = 0;
    Estado m_estado = Estado::Desligada;
    std::function<qint64()> m_relogio;
    int m_esperaInicial = 500;
    int m_esperaAtual = 500;
    qint64 m_ultimoDado = 0;
    QElapsedTimer m_monotonico;
    qint64 m_chegadaNs = 0;
    qint64 m_pedidoHoraEm = -1;
    bool m_jaConectou = false;

    std::optional<qint64> m_deslocamento;
    quint32 m_maior = 0;
    std::optional<quint16> m_ruido;
    QString m_versao;
    qint64 m_recebidas = 0;
    qint64 m_invalidos = 0;
};

} // namespace Decodificador
