#pragma once
// Plain HTTP over a socket for the live results tests: one request with its
// whole answer, and a push-channel client that collects the messages.

#include <QByteArray>
#include <QList>
#include <QTcpSocket>
#include <QtTest>

struct RespostaHttp {
    int status = 0;
    QByteArray cabecalho;
    QByteArray corpo;
};

// Sends `requisicao` as it is and reads the answer (Content-Length or until closed).
inline RespostaHttp PedeHttp(quint16 porta, const QByteArray& requisicao)
{
    RespostaHttp r;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    if (!s.waitForConnected(5000))
        return r;
    s.write(requisicao);
    QByteArray tudo;
    qsizetype fim = -1;
    qint64 tamanho = -1;
    while (true) {
        if (fim < 0 && (fim = tudo.indexOf("\r\n\r\n")) >= 0) {
            r.cabecalho = tudo.left(fim);
            const qsizetype i = r.cabecalho.toLower().indexOf("content-length:");
            if (i >= 0)
                tamanho = r.cabecalho.mid(i + 15, r.cabecalho.indexOf('\r', i) - i - 15).trimmed().toLongLong();
        }
        if (fim >= 0 && tamanho >= 0 && tudo.size() - fim - 4 >= tamanho)
            break;
        if (!s.waitForReadyRead(5000))
            break;
        tudo += s.readAll();
    }
    tudo += s.readAll();
    if (fim < 0)
        fim = tudo.indexOf("\r\n\r\n");
    if (fim >= 0) {
        r.cabecalho = tudo.left(fim);
        r.corpo = tudo.mid(fim + 4);
        if (tamanho >= 0)
            r.corpo.truncate(tamanho);
        const QList<QByteArray> partes = r.cabecalho.split(' ');
        if (partes.size() > 1)
            r.status = partes.at(1).toInt();
    }
    return r;
}

inline RespostaHttp GetHttp(quint16 porta, const QByteArray& caminho)
{
    return PedeHttp(porta, "GET " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// A client of the push channel: every "aovivo" and "evento" message, in order.
class ClienteCanal : public QObject {
public:
    QTcpSocket socket;
    QList<QByteArray> aoVivo;
    QList<QByteArray> evento;
    bool cabecalhoOk = false;

    void conecta(quint16 porta)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { le(); });
        socket.connectToHost(QStringLiteral("127.0.0.1"), porta);
        socket.write("GET /eventos HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
    }

private:
    void le()
    {
        m_buffer += socket.readAll();
        if (!cabecalhoOk) {
            const qsizetype fim = m_buffer.indexOf("\r\n\r\n");
            if (fim < 0)
                return;
            cabecalhoOk = m_buffer.startsWith("HTTP/1.1 200");
            m_buffer.remove(0, fim + 4);
        }
        qsizetype fim;
        while ((fim = m_buffer.indexOf("\n\n")) >= 0) {
            const QByteArray bloco = m_buffer.left(fim);
            m_buffer.remove(0, fim + 2);
            QByteArray nome, dados;
            for (const QByteArray& l : bloco.split('\n')) {
                if (l.startsWith("event: "))
                    nome = l.mid(7);
                else if (l.startsWith("data: "))
                    dados = l.mid(6);
            }
            if (nome == "aovivo")
                aoVivo.append(dados);
            else if (nome == "evento")
                evento.append(dados);
        }
    }
    QByteArray m_buffer;
};
