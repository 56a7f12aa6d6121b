#include "core/publishing/ServidorAoVivo.h"

#include "core/publishing/AoVivo.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

const char* const kPropriedadeCanal = "trevolkCanal";

void respondeErro(QTcpSocket* s, int codigo, const QByteArray& motivo)
{
    if (s->property(kPropriedadeCanal).toBool())
        return;
    const QByteArray corpo = QByteArray::number(codigo) + ' ' + motivo + '\n';
    QByteArray r = "HTTP/1.1 " + QByteArray::number(codigo) + ' ' + motivo +
                   "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(corpo.size()) + "\r\n";
    if (codigo == 405)
        r += "Allow: GET\r\n";
    r += "\r\n" + corpo;
    s->write(r);
    s->setProperty(kPropriedadeCanal, QVariant()); // not a push client
    s->readAll();
    s->disconnectFromHost();
}

// Looks at what a client has sent before the HTTP module reads it: a request
// head must arrive whole within the limits, be a GET and carry no body.
// Returns false (after answering and closing) when it does not.
bool examina(QTcpSocket* s)
{
    if (s->state() != QAbstractSocket::ConnectedState)
        return false;
    const qint64 disponivel = s->bytesAvailable();
    if (disponivel <= 0)
        return true;
    const QByteArray inicio = s->peek(ServidorAoVivo::kMaximoRequisicao + 1);
    const qsizetype fim = inicio.indexOf("\r\n\r\n");
    if (fim < 0) {
        if (inicio.size() > ServidorAoVivo::kMaximoRequisicao) {
            respondeErro(s, 431, "Request Header Fields Too Large");
            return false;
        }
        // A request line that is already plainly wrong need not be waited for.
        const qsizetype eol = inicio.indexOf('\n');
        const QByteArray primeira = eol >= 0 ? inicio.left(eol) : inicio;
        const qsizetype espaco = primeira.indexOf(' ');
        if (espaco > 0 && primeira.left(espaco) != "GET") {
            respondeErro(s, 405, "Method Not Allowed");
            return false;
        }
        return true;
    }
    const QList<QByteArray> linhas = inicio.left(fim).split('\n');
    const QList<QByteArray> partes = linhas.first().trimmed().split(' ');
    if (partes.size() != 3 || !partes.at(1).startsWith('/') || !partes.at(2).startsWith("HTTP/1.")) {
        respondeErro(s, 400, "Bad Request");
        return false;
    }
    if (partes.at(0) != "GET") {
        respondeErro(s, 405, "Method Not Allowed");
        return false;
    }
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray l = linhas.at(i).trimmed().toLower();
        if (l.startsWith("transfer-encoding:") ||
            (l.startsWith("content-length:") && l.mid(15).trimmed() != "0")) {
            respondeErro(s, 413, "Payload Too Large");
            return false;
        }
    }
    return true;
}

// The listening socket: counts the connections and puts the check above in
// front of the HTTP module's own reading of every request.
class TcpLimitado : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    int abertas = 0;

protected:
    void incomingConnection(qintptr descritor) override
    {
        auto* s = new QTcpSocket(this);
        if (!s->setSocketDescriptor(descritor)) {
            delete s;
            return;
        }
        if (abertas >= ServidorAoVivo::kMaximoConexoes) {
            respondeErro(s, 503, "Service Unavailable");
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            return;
        }
        ++abertas;
        connect(s, &QObject::destroyed, this, [this] { --abertas; });
        // A client that does not finish its request in time is closed; the
        // push channel's clients are exempt once connected.
        auto* prazo = new QTimer(s);
        prazo->setSingleShot(true);
        prazo->setInterval(ServidorAoVivo::kPrazoRequisicaoMs);
        connect(prazo, &QTimer::timeout, s, [s] {
            if (s->property(kPropriedadeCanal).toBool())
                return;
            if (s->bytesAvailable() > 0)
                respondeErro(s, 408, "Request Timeout");
            else
                s->disconnectFromHost();
        });
        prazo->start();
        // Connected before the HTTP module's own handler, so it runs first.
        connect(s, &QTcpSocket::readyRead, s, [s, prazo] {
            if (examina(s))
                prazo->start();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        addPendingConnection(s);
    }
};

QByteArray mensagem(const QByteArray& evento, const QByteArray& json)
{
    return "event: " + evento + "\ndata: " + json + "\n\n";
}

} // namespace

class NucleoServidor : public QAbstractHttpServer {
public:
    NucleoServidor(ServidorAoVivo& dono)
        : m_dono(dono)
        , m_aoVivo(JsonAoVivo(AoVivo{}))
        , m_evento(JsonEvento(ResumoEvento{}))
    {
    }

    bool escuta(const QHostAddress& endereco, quint16 porta, QString* erro, quint16* escolhida)
    {
        m_tcp = new TcpLimitado(this);
        if (!m_tcp->listen(endereco, porta)) {
            *erro = m_tcp->errorString();
            return false;
        }
        *escolhida = m_tcp->serverPort();
        bind(m_tcp);
        return true;
    }

    void aoVivo(const QByteArray& json)
    {
        m_aoVivo = json;
        envia(mensagem("aovivo", json));
    }

    void evento(const QByteArray& json)
    {
        m_evento = json;
        envia(mensagem("evento", json));
    }

    void fecha()
    {
        for (QTcpSocket* s : std::as_const(m_canal))
            s->abort();
        m_canal.clear();
        m_dono.m_clientes.store(0);
        if (m_tcp)
            m_tcp->close();
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        if (request.method() != QHttpServerRequest::Method::Get) {
            respondeErro(socket, 405, "Method Not Allowed");
            return true;
        }
        const QString caminho = request.url().path();
        if (caminho == QLatin1String("/") || caminho == QLatin1String("/index.html")) {
            responde(request, socket, ServidorAoVivo::pagina(), "text/html; charset=utf-8", true);
        } else if (caminho == QLatin1String("/api/ao-vivo")) {
            responde(request, socket, m_aoVivo, "application/json; charset=utf-8", false);
        } else if (caminho == QLatin1String("/api/evento")) {
            responde(request, socket, m_evento, "application/json; charset=utf-8", false);
        } else if (caminho == QLatin1String("/eventos")) {
            abreCanal(socket);
        } else {
            respondeErro(socket, 404, "Not Found");
        }
        return true;
    }

    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override
    {
        respondeErro(socket, 404, "Not Found");
    }

private:
    void responde(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& corpo,
                  const QByteArray& tipo, bool pagina)
    {
        QHttpServerResponder r = makeResponder(request, socket);
        if (pagina)
            r.write(corpo,
                    {{"Content-Type", tipo},
                     {"Cache-Control", "no-store"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; "
                                                 "script-src 'unsafe-inline'; connect-src 'self'; img-src data:"}});
        else
            r.write(corpo, {{"Content-Type", tipo},
                            {"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Access-Control-Allow-Origin", "*"}});
    }

    void abreCanal(QTcpSocket* s)
    {
        s->setProperty(kPropriedadeCanal, true);
        s->write("HTTP/1.1 200 OK\r\n"
                 "Content-Type: text/event-stream; charset=utf-8\r\n"
                 "Cache-Control: no-store\r\n"
                 "X-Accel-Buffering: no\r\n"
                 "Access-Control-Allow-Origin: *\r\n"
                 "Connection: keep-alive\r\n\r\n"
                 "retry: 2000\n\n");
        s->write(mensagem("evento", m_evento));
        s->write(mensagem("aovivo", m_aoVivo));
        m_dono.m_enviadas.fetch_add(2);
        m_canal.insert(s);
        m_dono.m_clientes.store(int(m_canal.size()));
        connect(s, &QObject::destroyed, this, [this, s] {
            m_canal.remove(s);
            m_dono.m_clientes.store(int(m_canal.size()));
        });
    }

    void envia(const QByteArray& m)
    {
        const QSet<QTcpSocket*> canal = m_canal;
        qint64 n = 0;
        for (QTcpSocket* s : canal) {
            // A client that stopped reading is let go rather than buffered for.
            if (s->bytesToWrite() > ServidorAoVivo::kMaximoPendente) {
                m_canal.remove(s);
                s->abort();
                continue;
            }
            s->write(m);
            ++n;
        }
        m_dono.m_clientes.store(int(m_canal.size()));
        m_dono.m_enviadas.fetch_add(n);
    }

    ServidorAoVivo& m_dono;
    TcpLimitado* m_tcp = nullptr;
    QByteArray m_aoVivo;
    QByteArray m_evento;
    QSet<QTcpSocket*> m_canal;
};

ServidorAoVivo::ServidorAoVivo(QObject* parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("ServidorAoVivo"));
}

ServidorAoVivo::~ServidorAoVivo()
{
    para();
}

bool ServidorAoVivo::inicia(Alcance alcance, quint16 porta, QString* erro)
{
    para();
    const QHostAddress endereco = alcance == Alcance::Local ? QHostAddress(QHostAddress::LocalHost)
                                                            : QHostAddress(QHostAddress::Any);
    m_enviadas.store(0);
    m_thread.start();
    auto* nucleo = new NucleoServidor(*this);
    nucleo->moveToThread(&m_thread);
    bool ok = false;
    QString motivo;
    quint16 escolhida = 0;
    QMetaObject::invokeMethod(
        nucleo,
        [&] {
#ifdef Q_OS_LINUX
            // Serving yields to the timing: when both want the processor, the
            // operator's thread goes first.
            setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kGentileza);
#endif
            ok = nucleo->escuta(endereco, porta, &motivo, &escolhida);
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        QMetaObject::invokeMethod(nucleo, [nucleo] { delete nucleo; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        if (erro)
            *erro = motivo;
        return false;
    }
    m_nucleo = nucleo;
    m_porta = escolhida;
    return true;
}

void ServidorAoVivo::para()
{
    if (m_nucleo) {
        NucleoServidor* n = m_nucleo;
        m_nucleo = nullptr;
        QMetaObject::invokeMethod(
            n, [n] {
                n->fecha();
                delete n;
            },
            Qt::BlockingQueuedConnection);
    }
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
    m_porta = 0;
    m_clientes.store(0);
}

void ServidorAoVivo::publicaAoVivo(const QByteArray& json)
{
    if (NucleoServidor* n = m_nucleo)
        QMetaObject::invokeMethod(n, [n, json] { n->aoVivo(json); }, Qt::QueuedConnection);
}

void ServidorAoVivo::publicaEvento(const QByteArray& json)
{
    if (NucleoServidor* n = m_nucleo)
        QMetaObject::invokeMethod(n, [n, json] { n->evento(json); }, Qt::QueuedConnection);
}
