#include "core/maintenance/Atualizacao.h"

#include "core/common/Formatos.h"
#include "core/common/Mensagens.h"
#include "core/maintenance/Pacote.h"
#include "core/shell/Finalizacao.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace Online {

namespace {

template <class F, class... A> void chama(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}

const QString kPacote = QStringLiteral("trevolk.pkg");
const QString kAssinatura = QStringLiteral("trevolk.pkg.sig");

// "host", "host:port" or "[v6]:port" into its parts; the port is 0 when absent.
void separaServidor(const QString& servidor, QString* host, int* porta)
{
    QString s = servidor.trimmed();
    *porta = 0;
    const int dois = int(s.lastIndexOf(QLatin1Char(':')));
    const bool v6 = s.startsWith(QLatin1Char('['));
    if (dois > 0 && (!v6 || s.at(dois - 1) == QLatin1Char(']'))) {
        *porta = s.mid(dois + 1).toInt();
        s = s.left(dois);
    }
    if (v6)
        s = s.mid(1, s.size() - 2);
    *host = s;
}

} // namespace

std::optional<qint64> NumeroDaVersao(const QString& linhaVersao)
{
    const QString numero = Substitui(linhaVersao.mid(8), QStringLiteral("."), QString()).trimmed();
    if (numero.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = numero.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

ConsultaVersao ConsultaVersaoServidor(const Enderecos& e)
{
    static QAtomicInt contador;
    ConsultaVersao r;
    const QString driver = e.driverVersoes.trimmed().toUpper();
    if (driver != QLatin1String("QPSQL") && driver != QLatin1String("QODBC")) {
        r.erro = QStringLiteral("driver não suportado: ") + driver;
        return r;
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        r.erro = QStringLiteral("driver não instalado: ") + driver;
        return r;
    }
    // The values go into a connection string: only plain names are taken.
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!ClienteFtp::ServidorValido(e.servidorVersoes) || !nomeSimples.match(e.bancoVersoes).hasMatch()) {
        r.erro = QStringLiteral("servidor ou banco de versões inválido");
        return r;
    }
    QString host;
    int porta = 0;
    separaServidor(e.servidorVersoes, &host, &porta);

    const QString nome = QStringLiteral("trevolk-versoes-") + QString::number(contador.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nome);
        if (driver == QLatin1String("QODBC")) {
            db.setDatabaseName(QStringLiteral("DRIVER={FreeTDS};SERVER=") + host + QStringLiteral(";PORT=") +
                               QString::number(porta > 0 ? porta : 1433) + QStringLiteral(";DATABASE=") +
                               e.bancoVersoes + QStringLiteral(";"));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
        } else {
            db.setHostName(host);
            if (porta > 0)
                db.setPort(porta);
            db.setDatabaseName(e.bancoVersoes);
            db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        }
        db.setUserName(e.usuarioVersoes);
        db.setPassword(e.senhaVersoes);
        if (!db.open()) {
            r.erro = db.lastError().text();
        } else {
            r.conectou = true;
            {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.prepare(QStringLiteral("select Versao from Versoes where sistema = ?"))) {
                    q.addBindValue(QStringLiteral("TREVOLK"));
                    if (q.exec()) {
                        r.leu = true;
                        if (q.next() && !q.value(0).isNull())
                            r.versao = q.value(0).toLongLong();
                    }
                }
                if (!r.leu)
                    r.erro = q.lastError().text();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return r;
}

void VerificarNovasVersoes(const Enderecos& e, const QString& linhaVersao, const Programa& programa,
                           const Progresso& p)
{
    if (e.servidorVersoes.trimmed().isEmpty()) {
        Mensagens::informacao(MensagemVersoesNaoConfigurado());
        return;
    }
    // 1.
    chama(p.janela, true);
    chama(p.etapa, 1);
    chama(p.transferido, qint64(0));
    chama(p.texto, QStringLiteral("Estabelecendo comunicação com o servidor..."));
    chama(p.cursor, true);
    auto termina = [&](const QString& mensagem) {
        Mensagens::informacao(mensagem);
        chama(p.cursor, false);
        chama(p.janela, false);
    };

    // 2. and 3.
    const ConsultaVersao consulta = ConsultaVersaoServidor(e);
    if (!consulta.conectou)
        return termina(MensagemSemConexaoInternet());
    chama(p.etapa, 2);
    chama(p.texto, QStringLiteral("Verificando versão do sistema..."));
    if (!consulta.leu)
        return termina(MensagemSemConexaoInternet());

    // 4.
    const std::optional<qint64> nossa = NumeroDaVersao(linhaVersao);
    if (!nossa)
        return termina(QStringLiteral("Não foram encontradas informções sobre versões do sistema!"));

    // 5.
    if (consulta.versao && *consulta.versao > *nossa) {
        if (Mensagens::mostra(Mensagens::Tipo::Informacao, Mensagens::Botoes::SimNao,
                              QStringLiteral("Existe uma nova versão disponível no servidor! Gostaria de atualizar a "
                                             "versão agora?")) == Mensagens::Resposta::Sim)
            BaixaVersao(e, programa, p);
    } else {
        Mensagens::informacao(QStringLiteral("Você já está utilizando a versão mais recente do sistema."));
    }

    // 6.
    chama(p.janela, false);
    chama(p.cursor, false);
}

bool BaixaVersao(const Enderecos& e, const Programa& programa, const Progresso& p)
{
    if (e.ftp.servidor.trimmed().isEmpty()) {
        Mensagens::informacao(MensagemFtpNaoConfigurado());
        return false;
    }
    if (!ClienteFtp::ServidorValido(e.ftp.servidor)) {
        Mensagens::informacao(MensagemFtpInvalido());
        return false;
    }
    const QDir pasta(programa.pasta);
    const QString pacote = pasta.filePath(kPacote);
    const QString assinatura = pasta.filePath(kAssinatura);
    auto termina = [&](const QString& mensagem) {
        chama(p.janela, false);
        if (!mensagem.isEmpty())
            Mensagens::informacao(mensagem);
        return false;
    };
    auto descarta = [&] {
        QFile::remove(pacote);
        QFile::remove(assinatura);
    };

    // 1. and 2.
    chama(p.janela, true);
    chama(p.texto, QStringLiteral("Estabelecendo conexão com o servidor..."));
    ClienteFtp ftp(e.ftp);
    if (!ftp.Conecta())
        return termina(MensagemSemConexao());

    // 3. and 4. The package and its signature; a cut transfer leaves no part
    // of either behind, and the next attempt starts afresh.
    chama(p.texto, QStringLiteral("Conexão com o servidor estabelecida..."));
    const qint64 total = ftp.Tamanho(kPacote);
    chama(p.maximo, qMax<qint64>(total, 0));
    chama(p.texto, QStringLiteral("Baixando atualização..."));
    ftp.aoTransferir = [&](qint64 feitos) {
        chama(p.transferido, feitos);
        chama(p.texto, TextoRecebidos(feitos, total));
    };
    if (!ftp.Baixa(kPacote, pacote)) {
        ftp.Desconecta();
        return termina(MensagemFalhaConexao());
    }
    ftp.aoTransferir = nullptr;
    // A package without its signature is refused below.
    QFile::remove(assinatura);
    ftp.Baixa(kAssinatura, assinatura);

    // 5.
    ftp.Desconecta();
    chama(p.texto, QStringLiteral("Desconectando do servidor..."));
    chama(p.texto, QStringLiteral("Iniciando atualização..."));

    // 6.
    if (!QFileInfo::exists(pacote))
        return termina(QString());

    // Nothing is replaced unless the vendor signed this very package and it
    // holds only plain files, the program among them.
    if (!Pacote::AssinaturaValida(pacote, assinatura, e.chavePublica)) {
        descarta();
        return termina(MensagemPacoteNaoConfiavel());
    }
    QStringList nomes;
    QString erro;
    if (!Pacote::Confere(pacote, &nomes, &erro)) {
        descarta();
        return termina(MensagemPacoteInvalido());
    }
    const QString nomePrograma = QFileInfo(programa.arquivo).fileName();
    if (!nomes.contains(nomePrograma)) {
        descarta();
        return termina(MensagemFalhaAtualizacao());
    }

    // 7.
    const QString anterior = programa.arquivo + QStringLiteral("_");
    if (QFileInfo::exists(anterior))
        QFile::remove(anterior);
    if (!QFile::rename(programa.arquivo, anterior)) {
        descarta();
        return termina(MensagemFalhaAtualizacao());
    }

    // 8.
    chama(p.texto, QStringLiteral("Descompactando..."));
    const bool extraiu = Pacote::Extrai(pacote, programa.pasta, nullptr, &erro);

    // 9.
    if (extraiu && QFileInfo::exists(programa.arquivo)) {
        descarta();
        QFile::remove(anterior); // stays while the old program still runs
        chama(p.janela, false);
        Mensagens::informacao(QStringLiteral("O aplicativo será reiniciado."));
        const auto inicia = programa.inicia ? programa.inicia : [](const QString& arquivo, const QStringList& args) {
            return QProcess::startDetached(arquivo, args, QFileInfo(arquivo).absolutePath());
        };
        if (!inicia(programa.arquivo, programa.argumentos)) {
            Mensagens::informacao(QStringLiteral("O aplicativo foi atualizado, mas não pôde ser reiniciado! "
                                                 "Inicie-o novamente."));
            return false;
        }
        if (programa.encerra)
            programa.encerra();
        else
            Finalizacao::Finaliza();
        return true;
    }

    // 10.
    Mensagens::informacao(MensagemFalhaAtualizacao());
    descarta();
    QFile::remove(programa.arquivo);
    QFile::rename(anterior, programa.arquivo);
    chama(p.janela, false);
    return false;
}

QString MensagemSemConexaoInternet()
{
    return QStringLiteral("Não foi possível estabelecer conexão com o servidor! Verifique sua conexão com a internet.");
}

QString MensagemPacoteNaoConfiavel()
{
    return QStringLiteral("A assinatura do pacote de atualização não confere! A atualização foi recusada e nenhum "
                          "arquivo do sistema foi substituído.");
}

QString MensagemPacoteInvalido()
{
    return QStringLiteral("O pacote de atualização contém entradas não permitidas! A atualização foi recusada e "
                          "nenhum arquivo do sistema foi substituído.");
}

QString MensagemFalhaAtualizacao() { return QStringLiteral("Houve uma falha desconhecida na atualização do sistema!"); }

QString MensagemVersoesNaoConfigurado()
{
    return QStringLiteral("O servidor de versões não está configurado! Informe o endereço, o banco, a conta e a "
                          "senha no Setup, na aba \"Online\".");
}

} // namespace Online
