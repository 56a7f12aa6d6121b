#include "core/maintenance/Suporte.h"

#include "core/common/Formatos.h"
#include "core/common/Mensagens.h"
#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "core/maintenance/Backup.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <utility>

namespace Online {

namespace {

template <class F, class... A> void chama(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

QString NomeArquivoSuporte(const QString& cnpj)
{
    QString s = Substitui(cnpj, QStringLiteral("."), QString());
    s = Substitui(s, QStringLiteral("-"), QString());
    s = Substitui(s, QStringLiteral("/"), QString());
    return s + QStringLiteral(".bkp");
}

bool CopiaBanco(Database& db, const QString& destino, QString* erro)
{
    auto falha = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    if (!db.aberto())
        return falha(QStringLiteral("o banco de dados não está aberto"));
    if (db.conexao().driverName() != QLatin1String("QSQLITE"))
        return falha(QStringLiteral("a cópia do banco de dados é feita pelo servidor deste banco"));

    // The engine writes a consistent snapshot into a new file, whatever other
    // connections are doing; the old copy goes only when the new one is whole.
    const QString novo = destino + QStringLiteral(".novo");
    QFile::remove(novo);
    try {
        db.executa(QStringLiteral("vacuum into ?"), {novo});
    } catch (const DbError& e) {
        QFile::remove(novo);
        return falha(e.mensagem());
    }
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(novo);
        return falha(destino + QStringLiteral(": não foi possível substituir a cópia anterior"));
    }
    if (!QFile::rename(novo, destino)) {
        QFile::remove(novo);
        return falha(destino + QStringLiteral(": não foi possível gravar a cópia"));
    }
    return true;
}

bool EnviarBanco(TDM& dm, const Enderecos& enderecos, const Progresso& p)
{
    if (enderecos.ftp.servidor.trimmed().isEmpty()) {
        Mensagens::informacao(MensagemFtpNaoConfigurado());
        return false;
    }
    if (!ClienteFtp::ServidorValido(enderecos.ftp.servidor)) {
        Mensagens::informacao(MensagemFtpInvalido());
        return false;
    }

    // 1. The question.
    if (!Mensagens::confirma(
            QStringLiteral("Este recurso é aconselhável em casos onde seja necessário um suporte minucioso e o "
                           "envolvimento das informações contidas no banco de dados, porém, é importante salientar "
                           "que ") +
            QStringLiteral("o suporte terá acesso a todas as informações nele contidas! Confirma o envio do banco de "
                           "dados ao servidor?")))
        return false;

    // 2. The progress window.
    chama(p.janela, true);
    chama(p.etapa, 1);
    chama(p.transferido, qint64(0));
    chama(p.texto, QStringLiteral("Estabelecendo conexão com o servidor..."));
    chama(p.cursor, true);
    auto termina = [&](const QString& mensagem) {
        chama(p.janela, false);
        chama(p.cursor, false);
        Mensagens::informacao(mensagem);
        return false;
    };

    // 3. Connect and log in.
    ClienteFtp ftp(enderecos.ftp);
    if (!ftp.Conecta())
        return termina(MensagemSemConexao());

    // 4. and 5. The copy of the open database.
    chama(p.etapa, 2);
    chama(p.texto, QStringLiteral("Conexão estabelecida..."));
    const QString copia = dm.config.CaminhoBanco + QStringLiteral("_");
    QString erro;
    if (!CopiaBanco(dm.db, copia, &erro)) {
        ftp.Desconecta();
        return termina(QStringLiteral("Não foi possível copiar o banco de dados! : ") + erro);
    }

    // 6. The support archive.
    chama(p.etapa, 3);
    chama(p.texto, QStringLiteral("Compactando arquivo..."));
    QString cnpj;
    try {
        cnpj = dm.db.valor(QStringLiteral("select cnpj from configuracoes")).toString();
    } catch (const DbError&) {
        // No settings row: the archive is named ".bkp".
    }
    const QString nome = NomeArquivoSuporte(cnpj);
    const QString arquivo = PastaPrograma() + nome;
    Backup::ArquivoBackup compactador;
    QString falhaCompactacao;
    compactador.aoErro = [&](int, const QString& texto) { falhaCompactacao = texto; };
    if (!compactador.Backup({copia}, arquivo)) {
        ftp.Desconecta();
        return termina(QStringLiteral("Erro ao executar o backup! : ") + falhaCompactacao);
    }

    // 7. and 8. The upload, appended to the file on the server.
    const qint64 total = QFileInfo(arquivo).size();
    chama(p.maximo, total);
    chama(p.etapa, 4);
    chama(p.texto, QStringLiteral("Fazendo upload do arquivo..."));
    ftp.aoTransferir = [&](qint64 feitos) {
        chama(p.transferido, feitos);
        chama(p.texto, TextoEnviados(feitos, total));
    };
    if (!ftp.Envia(arquivo, nome, true)) {
        // 9.
        ftp.Desconecta();
        return termina(MensagemFalhaConexao());
    }

    // 10.
    ftp.Desconecta();
    chama(p.janela, false);
    Mensagens::informacao(QStringLiteral("Arquivo enviado com sucesso."));
    chama(p.cursor, false);
    return true;
}

} // namespace Online
