#pragma once
// The HTTP server of the live results, on Qt's HTTP server module, running
// in a thread of its own so that no client can ever hold up the timing.
//
//   GET /               the live page (one self-contained HTML document)
//   GET /api/ao-vivo    the heat being timed, JSON
//   GET /api/evento     finished heats of the event and championship standings, JSON
//   GET /eventos        the push channel (Server-Sent Events): "aovivo" and
//                       "evento" messages carrying the same JSON texts,
//                       the current ones on connecting and each change after
//
// It only serves texts it was handed (publicaAoVivo, publicaEvento): nothing
// is computed or read per client. Anything but a GET of these paths gets a
// 4xx answer; requests larger than a few kilobytes, with a body, or slower
// than a few seconds to arrive are answered and closed; a client that stops
// reading is dropped.

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <atomic>

class NucleoServidor;

class ServidorAoVivo : public QObject {
    Q_OBJECT
public:
    // Limits of a request and of the connections.
    static constexpr int kMaximoRequisicao = 8 * 1024;
    static constexpr int kMaximoConexoes = 1000;
    static constexpr int kPrazoRequisicaoMs = 10000;
    static constexpr qint64 kMaximoPendente = 4 * 1024 * 1024;
    // Niceness of the server's thread (Linux): below the user interface's.
    static constexpr int kGentileza = 10;

    // Where the server listens: this machine only (127.0.0.1) or every network interface.
    enum class Alcance { Local, Rede };

    explicit ServidorAoVivo(QObject* parent = nullptr);
    ~ServidorAoVivo() override;

    // Starts listening (port 0 picks a free one). False, with the reason in
    // `erro`, when the address or port cannot be used.
    bool inicia(Alcance alcance, quint16 porta, QString* erro = nullptr);
    void para();
    bool ativo() const { return m_nucleo != nullptr; }
    quint16 porta() const { return m_porta; }

    // New contents for every client; may be called from any thread.
    void publicaAoVivo(const QByteArray& json);
    void publicaEvento(const QByteArray& json);

    // Clients connected to the push channel, and messages written to them since the start.
    int clientes() const { return m_clientes.load(); }
    qint64 enviadas() const { return m_enviadas.load(); }

    // The page served at "/".
    static QByteArray pagina();

private:
    QThread m_thread;
    NucleoServidor* m_nucleo = nullptr;
    quint16 m_porta = 0;
    std::atomic<int> m_clientes{0};
    std::atomic<qint64> m_enviadas{0};
    friend class NucleoServidor;
};
