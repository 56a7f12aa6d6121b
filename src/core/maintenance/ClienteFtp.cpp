#include "core/maintenance/ClienteFtp.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace Online {

namespace {

void iniciaCurl()
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transferencia {
    ClienteFtp* cliente = nullptr;
    const std::function<void(qint64)>* aviso = nullptr;
    bool envio = false;
    QFile* origem = nullptr;
    QSaveFile* destino = nullptr;
    bool falhaLocal = false;
    qint64 ultimo = -1;
};

size_t le(char* buffer, size_t tamanho, size_t itens, void* dados)
{
    auto* t = static_cast<Transferencia*>(dados);
    const qint64 n = t->origem->read(buffer, static_cast<qint64>(tamanho * itens));
    if (n < 0) {
        t->falhaLocal = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(n);
}

size_t escreve(char* buffer, size_t tamanho, size_t itens, void* dados)
{
    auto* t = static_cast<Transferencia*>(dados);
    const auto n = static_cast<qint64>(tamanho * itens);
    if (t->destino->write(buffer, n) != n) {
        t->falhaLocal = true;
        return 0;
    }
    return static_cast<size_t>(n);
}

int progresso(void* dados, curl_off_t, curl_off_t baixados, curl_off_t, curl_off_t enviados)
{
    auto* t = static_cast<Transferencia*>(dados);
    const qint64 feitos = t->envio ? enviados : baixados;
    if (feitos != t->ultimo && t->aviso && *t->aviso) {
        t->ultimo = feitos;
        (*t->aviso)(feitos);
    }
    return 0;
}

} // namespace

struct ClienteFtp::Curl {
    CURL* h = nullptr;
    char erro[CURL_ERROR_SIZE] = {};
    Curl()
    {
        iniciaCurl();
        h = curl_easy_init();
    }
    ~Curl()
    {
        if (h)
            curl_easy_cleanup(h); // sends QUIT on a live connection
    }
};

ClienteFtp::ClienteFtp(ContaFtp conta)
    : m_conta(std::move(conta))
{
}

ClienteFtp::~ClienteFtp() = default;

bool ClienteFtp::ServidorValido(const QString& servidor)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?$)"));
    return re.match(servidor.trimmed()).hasMatch();
}

QString ClienteFtp::url(const QString& nomeRemoto) const
{
    return QStringLiteral("ftp://") + m_conta.servidor.trimmed() + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(nomeRemoto));
}

// Runs the prepared transfer on the kept connection; the options common to
// every command are set here.
bool ClienteFtp::executa(const QString& nomeRemoto)
{
    CURL* h = m_curl->h;
    const QByteArray endereco = url(nomeRemoto).toUtf8();
    const QByteArray usuario = m_conta.usuario.toUtf8();
    const QByteArray senha = m_conta.senha.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(h, CURLOPT_PROXY, ""); // never through a proxy from the environment
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    // A transfer that moves nothing for two minutes is given up rather than
    // holding the window for ever.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 120L);
    m_curl->erro[0] = '\0';
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_curl->erro);

    const CURLcode r = curl_easy_perform(h);
    m_loginRecusado = r == CURLE_LOGIN_DENIED;
    if (r == CURLE_OK) {
        m_erro.clear();
        return true;
    }
    const QString detalhe = QString::fromUtf8(m_curl->erro);
    m_erro = detalhe.isEmpty() ? QString::fromUtf8(curl_easy_strerror(r)) : detalhe;
    return false;
}

bool ClienteFtp::Conecta()
{
    Desconecta();
    if (!ServidorValido(m_conta.servidor)) {
        m_erro = QStringLiteral("endereço do servidor inválido");
        return false;
    }
    m_curl = std::make_unique<Curl>();
    if (!m_curl->h) {
        m_erro = QStringLiteral("libcurl indisponível");
        return false;
    }
    // Logging in to the account's folder without a transfer.
    curl_easy_setopt(m_curl->h, CURLOPT_NOBODY, 1L);
    m_conectado = executa(QString());
    if (!m_conectado)
        m_curl.reset();
    return m_conectado;
}

bool ClienteFtp::Envia(const QString& arquivoLocal, const QString& nomeRemoto, bool anexa)
{
    if (!m_curl) {
        m_erro = QStringLiteral("não conectado");
        return false;
    }
    QFile origem(arquivoLocal);
    if (!origem.open(QIODevice::ReadOnly)) {
        m_erro = arquivoLocal + QStringLiteral(": ") + origem.errorString();
        return false;
    }
    Transferencia t;
    t.cliente = this;
    t.aviso = &aoTransferir;
    t.envio = true;
    t.origem = &origem;

    CURL* h = m_curl->h;
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_APPEND, anexa ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, le);
    curl_easy_setopt(h, CURLOPT_READDATA, &t);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(origem.size()));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    const bool ok = executa(nomeRemoto) && !t.falhaLocal;
    if (!ok && t.falhaLocal)
        m_erro = arquivoLocal + QStringLiteral(": ") + origem.errorString();
    return ok;
}

qint64 ClienteFtp::Tamanho(const QString& nomeRemoto)
{
    if (!m_curl)
        return -1;
    CURL* h = m_curl->h;
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    if (!executa(nomeRemoto))
        return -1;
    curl_off_t tamanho = -1;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamanho) != CURLE_OK)
        return -1;
    return tamanho;
}

bool ClienteFtp::Baixa(const QString& nomeRemoto, const QString& arquivoLocal)
{
    if (!m_curl) {
        m_erro = QStringLiteral("não conectado");
        return false;
    }
    QSaveFile destino(arquivoLocal);
    if (!destino.open(QIODevice::WriteOnly)) {
        m_erro = arquivoLocal + QStringLiteral(": ") + destino.errorString();
        return false;
    }
    Transferencia t;
    t.cliente = this;
    t.aviso = &aoTransferir;
    t.destino = &destino;

    CURL* h = m_curl->h;
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, escreve);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    if (!executa(nomeRemoto) || t.falhaLocal) {
        if (t.falhaLocal)
            m_erro = arquivoLocal + QStringLiteral(": ") + destino.errorString();
        destino.cancelWriting();
        return false;
    }
    if (!destino.commit()) {
        m_erro = arquivoLocal + QStringLiteral(": ") + destino.errorString();
        return false;
    }
    return true;
}

void ClienteFtp::Desconecta()
{
    m_curl.reset();
    m_conectado = false;
}

} // namespace Online
