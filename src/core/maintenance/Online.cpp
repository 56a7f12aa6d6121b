#include "core/maintenance/Online.h"

#include "core/data/IniFile.h"

#include <QLocale>

namespace Online {

namespace {

const QString kSecao = QStringLiteral("Online");

QString percentual(qint64 feitos, qint64 total)
{
    const double p = total > 0 ? 100.0 * double(feitos) / double(total) : 0.0;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(p, 'f', 2);
}

} // namespace

QString ChavePublicaPadrao()
{
#ifdef TREVOLK_CHAVE_PUBLICA
    return QStringLiteral(TREVOLK_CHAVE_PUBLICA);
#else
    return QString();
#endif
}

Enderecos Enderecos::Ler(const QString& pastaPrograma)
{
    const IniFile ini(pastaPrograma + QStringLiteral("trevolk.ini"));
    Enderecos e;
    auto le = [&](const char* chave, const QString& padrao) {
        return ini.readString(kSecao, QString::fromLatin1(chave), padrao);
    };
    e.ftp.servidor = le("ServidorFTP", QString());
    e.ftp.usuario = le("UsuarioFTP", QStringLiteral("trevolk"));
    e.ftp.senha = le("SenhaFTP", QString());
    e.driverVersoes = le("DriverVersoes", e.driverVersoes);
    e.servidorVersoes = le("ServidorVersoes", QString());
    e.bancoVersoes = le("BancoVersoes", e.bancoVersoes);
    e.usuarioVersoes = le("UsuarioVersoes", e.usuarioVersoes);
    e.senhaVersoes = le("SenhaVersoes", QString());
    // Empty: the key built into the program.
    const QString chave = le("ChavePublica", QString());
    e.chavePublica = chave.isEmpty() ? ChavePublicaPadrao() : chave;
    return e;
}

bool Enderecos::Gravar(const QString& pastaPrograma, QString* erro) const
{
    IniFile ini(pastaPrograma + QStringLiteral("trevolk.ini"));
    auto grava = [&](const char* chave, const QString& valor) {
        ini.writeString(kSecao, QString::fromLatin1(chave), valor);
    };
    grava("ServidorFTP", ftp.servidor);
    grava("UsuarioFTP", ftp.usuario);
    grava("SenhaFTP", ftp.senha);
    grava("DriverVersoes", driverVersoes);
    grava("ServidorVersoes", servidorVersoes);
    grava("BancoVersoes", bancoVersoes);
    grava("UsuarioVersoes", usuarioVersoes);
    grava("SenhaVersoes", senhaVersoes);
    grava("ChavePublica", chavePublica == ChavePublicaPadrao() ? QString() : chavePublica);
    return ini.save(erro);
}

QString TextoEnviados(qint64 feitos, qint64 total)
{
    return QStringLiteral("Enviados ") + QString::number(feitos / 1024) + QStringLiteral("kb de ") +
           QString::number(total / 1024) + QStringLiteral("kb (") + percentual(feitos, total) +
           QStringLiteral("% concluído)");
}

QString TextoRecebidos(qint64 feitos, qint64 total)
{
    return QStringLiteral("Recebidos ") + QString::number(feitos / 1024) + QStringLiteral("kbs de ") +
           QString::number(total / 1024) + QStringLiteral("kbs (") + percentual(feitos, total) +
           QStringLiteral("% concluído)");
}

QString MensagemSemConexao() { return QStringLiteral("Não foi possível estabelecer conexão com o servidor!"); }

QString MensagemFalhaConexao() { return QStringLiteral("Houve uma falha na conexão!"); }

QString MensagemFtpNaoConfigurado()
{
    return QStringLiteral("O servidor FTP do suporte não está configurado! Informe o endereço, a conta e a senha "
                          "no Setup, na aba \"Online\".");
}

QString MensagemFtpInvalido()
{
    return QStringLiteral("O endereço do servidor FTP informado no Setup não é válido! Informe apenas o nome ou o "
                          "IP do servidor, seguido opcionalmente de \":\" e a porta.");
}

} // namespace Online
