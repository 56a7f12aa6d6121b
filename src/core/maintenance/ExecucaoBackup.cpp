#include "core/maintenance/ExecucaoBackup.h"

#include "core/common/Mensagens.h"
#include "core/data/CopiaBanco.h"
#include "core/data/TDM.h"
#include "core/maintenance/Backup.h"
#include "core/shell/Sessao.h"
#include "core/shell/Setup.h"
#include "core/data/Configuracao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

namespace Backup {

namespace {

template <class F, class... A> void chama(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}

SondaEspaco& sonda()
{
    static SondaEspaco s;
    return s;
}

qint64 espaco(const QString& caminho)
{
    return sonda() ? sonda()(caminho) : EspacoLivre(caminho);
}

// The room for one volume: the free space of the archive's drive less a
// small margin; -1 (no limit) when it cannot be known.
qint64 espacoParaVolume(const QString& arquivo)
{
    const qint64 livre = espaco(arquivo);
    return livre < 0 ? -1 : qMax<qint64>(livre - 20, 0);
}

// Progress on the panel; the next disk asked for in the drive of the
// archive (OK goes on, Cancel stops); a failure in the error box, and the
// panel hidden.
void ligaEventos(ArquivoBackup& arquivo, const Tela& tela, const QString& arquivoBackup)
{
    const QString drive = DriveDoArquivo(arquivoBackup);
    // The normal cursor while the user swaps the medium.
    arquivo.aoPedirDisco = [&tela, drive](int disco) {
        chama(tela.cursor, false);
        const bool ok = Mensagens::mostra(Mensagens::Tipo::Informacao, Mensagens::Botoes::OkCancela,
                                          TextoPedeDisco(disco, drive)) == Mensagens::Resposta::Ok;
        chama(tela.cursor, true);
        return ok;
    };
    arquivo.aoProgresso = [&tela](const QString& nome, int percentual) {
        chama(tela.rotulo, TextoCopiando(nome));
        chama(tela.barra, percentual);
    };
    arquivo.aoRestaurar = [&tela](const QString& nome) { chama(tela.rotulo, TextoCopiando(nome)); };
    arquivo.aoErro = [&tela](int, const QString& texto) {
        Mensagens::erro(QStringLiteral("Erro ao executar o backup! : ") + texto);
        chama(tela.painel, false);
    };
}

// The connection comes back after every backup and restore; a database
// that cannot be opened is reported and the program goes on without it.
bool reabre(TDM& dm)
{
    try {
        dm.Retoma();
        return dm.db.aberto();
    } catch (const DbError& e) {
        Mensagens::erro(e.mensagem());
        return false;
    }
}

// A server database goes into the archive as a copy in a database file (a
// consistent snapshot read while the other workstations go on), which also
// restores on a single computer. Empty when the copy failed (reported).
QString copiaDoServidor(TDM& dm, const QTemporaryDir& pasta)
{
    const QString arquivo = pasta.filePath(QStringLiteral("trevolk.dat"));
    try {
        CopiaBancoParaArquivo(dm.config.Conexao(), dm.SenhaBanco, arquivo);
    } catch (const DbError& e) {
        Mensagens::erro(QStringLiteral("Erro ao executar o backup! : ") + e.mensagem());
        return QString();
    }
    return arquivo;
}

} // namespace

bool GerarBackup(TDM& dm, const Tela& tela)
{
    if (!Sessao::Exige(Sessao::LeituraEGravacao))
        return false;
    const bool servidor = dm.config.BancoServidor();
    if (!servidor && !QFileInfo(dm.config.CaminhoBanco).isFile()) {
        Mensagens::informacao(QStringLiteral("O caminho informado para o banco de dados não é válido! Talvez seja "
                                             "necessário executar o backup no servidor!"));
        return false;
    }
    chama(tela.figuras, false);
    if (!Mensagens::confirma(QStringLiteral("Confirma a execução do backup?")))
        return false;

    // A server database stays open: its copy is read through the connection.
    if (!servidor)
        dm.Suspende();

    // Each volume takes the free space of the drive (less a small margin);
    // a full one asks for the next disk.
    const QString destino = dm.config.CaminhoBackup;
    const qint64 primeiro = espacoParaVolume(destino);
    if (primeiro < 0) {
        if (!servidor)
            reabre(dm);
        Mensagens::erro(QStringLiteral("Houve um erro ao tentar acessar o caminho informado para o backup!"));
        return false;
    }
    ArquivoBackup arquivo;
    arquivo.limiteVolume = [primeiro, destino](int volume) -> qint64 {
        if (volume == 1)
            return primeiro;
        // The drive of a swapped medium that cannot be read has no room.
        return qMax<qint64>(espacoParaVolume(destino), 0);
    };
    ligaEventos(arquivo, tela, destino);

    chama(tela.cursor, true);
    chama(tela.comandos, false);
    chama(tela.painel, true);

    QTemporaryDir pasta;
    const QString banco = servidor ? copiaDoServidor(dm, pasta) : dm.config.CaminhoBanco;
    const bool ok = !banco.isEmpty() && arquivo.Backup({banco}, destino);

    chama(tela.painel, false);
    if (!servidor)
        reabre(dm);
    chama(tela.comandos, true);
    chama(tela.cursor, false);

    if (ok)
        Mensagens::informacao(QStringLiteral("Backup executado com sucesso."));
    else
        Mensagens::erro(QStringLiteral("Backup não pode ser executado com sucesso."));
    return ok;
}

bool RestaurarBackup(TDM& dm, const Tela& tela)
{
    if (!Sessao::Exige(Sessao::AcessoTotal))
        return false;
    const QString escolhido = tela.escolheArquivo ? tela.escolheArquivo() : QString();
    if (escolhido.isEmpty())
        return false;
    // Until the program ends, "Gerar backup" writes to the archive restored from.
    dm.config.CaminhoBackup = escolhido;

    if (!QFileInfo(escolhido).isFile()) {
        Mensagens::informacao(QStringLiteral("O arquivo de backup não foi encontrado!"));
        return false;
    }
    chama(tela.figuras, true);
    if (Mensagens::mostra(Mensagens::Tipo::Aviso, Mensagens::Botoes::SimNao,
                          QStringLiteral("ATENÇÃO: a restauração irá suprimir todas as alterações desde a data da "
                                         "geração do backup!\n\nConfirma a restauração do backup?")) !=
        Mensagens::Resposta::Sim)
        return false;

    ArquivoBackup arquivo;
    ligaEventos(arquivo, tela, escolhido);
    // The archive only ever replaces the database of this workstation's settings.
    const QString banco = dm.config.CaminhoBanco;
    arquivo.CopiaAnterior = CopiaAnterior(banco);
    // The restored file must be a sound Trevolk database that this version
    // opens, or it never takes the working database's place.
    QString recusa;
    arquivo.aoVerificar = [&](const QString& restaurado) {
        recusa = Database::VerificaArquivo(restaurado, dm.SenhaBanco);
        return recusa.isEmpty();
    };

    chama(tela.cursor, true);
    chama(tela.painel, true);
    dm.Suspende();
    chama(tela.comandos, false);

    // A server database is replaced in one transaction from the archive's
    // (verified) copy: it ends as that copy or stays as it was.
    bool ok = false;
    if (dm.config.BancoServidor()) {
        QTemporaryDir pasta;
        const QString copia = pasta.filePath(QStringLiteral("trevolk.dat"));
        arquivo.CopiaAnterior.clear();
        if (arquivo.Restore(escolhido, copia) && recusa.isEmpty()) {
            try {
                SubstituiBancoServidor(copia, dm.config.Conexao(), dm.SenhaBanco);
                ok = true;
            } catch (const DbError& e) {
                Mensagens::erro(QStringLiteral("Erro ao executar o backup! : ") + e.mensagem());
            }
        }
    } else {
        ok = arquivo.Restore(escolhido, banco);
    }
    if (!recusa.isEmpty()) {
        chama(tela.painel, false);
        Mensagens::erro(QStringLiteral("O backup foi recusado e o banco de dados atual não foi alterado.\n\n") +
                        recusa);
    }

    const bool abriu = reabre(dm);
    // Success means the restored database is the one in use.
    if (ok && !abriu) {
        ok = false;
        if (arquivo.GuardouAnterior()) {
            QFile::remove(banco);
            QFile::rename(arquivo.CopiaAnterior, banco);
            Mensagens::erro(QStringLiteral("O banco de dados restaurado não pôde ser aberto; o banco de dados "
                                           "anterior foi recolocado em \"%1\".")
                                .arg(banco));
            reabre(dm);
        }
    }
    chama(tela.painel, false);
    chama(tela.cursor, false);
    chama(tela.comandos, true);

    if (ok && arquivo.GuardouAnterior())
        Mensagens::informacao(QStringLiteral("Backup restaurado com sucesso.\n\nO banco de dados substituído foi "
                                             "guardado em \"%1\".")
                                  .arg(arquivo.CopiaAnterior));
    else if (ok)
        Mensagens::informacao(QStringLiteral("Backup restaurado com sucesso."));
    else
        Mensagens::erro(QStringLiteral("O backup não pode ser restaurado com sucesso."));
    return ok;
}

QString NomeBackupAntesDoScript(const Configuracao& config, const QString& pastaPrograma, const QDateTime& quando)
{
    QString pasta;
    if (!config.CaminhoBackupAutomatico.trimmed().isEmpty() && QFileInfo(config.CaminhoBackupAutomatico).isDir())
        pasta = config.CaminhoBackupAutomatico;
    else if (!config.CaminhoBackup.isEmpty() && !QDir::isRelativePath(config.CaminhoBackup) &&
             QFileInfo(QFileInfo(config.CaminhoBackup).absolutePath()).isDir())
        pasta = QFileInfo(config.CaminhoBackup).absolutePath();
    else
        pasta = pastaPrograma;
    return Setup::PastaComSeparador(pasta) + QStringLiteral("trevolk_antes_do_script_") +
           quando.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".bkp");
}

bool BackupAntesDoScript(const QString& banco, const QString& arquivo, QString* erro)
{
    ArquivoBackup a;
    const qint64 livre = EspacoLivre(arquivo);
    if (livre >= 0)
        a.TamanhoMaximo = qMax<qint64>(livre - 20, 1);
    a.aoErro = [erro](int, const QString& texto) {
        if (erro)
            *erro = texto;
    };
    return a.Backup({banco}, arquivo);
}

QString CopiaAnterior(const QString& banco)
{
    return banco + QStringLiteral(".anterior");
}

void DefineSondaEspaco(SondaEspaco s)
{
    sonda() = std::move(s);
}

QString MensagemSemPastaAutomatica()
{
    return QStringLiteral("O backup automático não foi executado: nenhuma pasta foi informada para ele. Informe a "
                          "pasta do backup automático no Setup, aba \"Backup\".");
}

QString MensagemFalhaBackupAutomatico(const QString& arquivo)
{
    return QStringLiteral("O backup automático não pode ser executado com sucesso: o arquivo \"") + arquivo +
           QStringLiteral("\" não foi gravado.");
}

bool BackupAoSair(TDM& dm, const Tela& tela, const QDate& hoje)
{
    const QString pasta = dm.config.CaminhoBackupAutomatico;
    // No folder chosen: nothing to write to and nothing to purge, and the
    // user is told so before the program ends.
    if (pasta.trimmed().isEmpty()) {
        Mensagens::erro(MensagemSemPastaAutomatica());
        return false;
    }

    chama(tela.painel, true);
    chama(tela.cursor, true);

    // One level only; a failure shows up as the backup's own error.
    if (!QDir(pasta).exists())
        QDir().mkdir(pasta);

    // The program is closing: the connection is closed now so that the copy
    // reads a database no one is writing to.
    dm.Suspende();
    const QString destino = NomeBackupAutomatico(pasta, hoje);
    ArquivoBackup arquivo;
    ligaEventos(arquivo, tela, destino);
    arquivo.limiteVolume = [destino](int) { return espacoParaVolume(destino); };
    QTemporaryDir copia;
    const QString banco = dm.config.BancoServidor() ? copiaDoServidor(dm, copia) : dm.config.CaminhoBanco;
    const bool ok = !banco.isEmpty() && arquivo.Backup({banco}, destino);

    // The old archives go only once the day's one is written: a failing
    // backup never leaves the folder with none.
    if (ok)
        RemoveBackupsVencidos(pasta, hoje);

    chama(tela.painel, false);
    chama(tela.cursor, false);
    if (!ok)
        Mensagens::erro(MensagemFalhaBackupAutomatico(destino));
    return ok;
}

} // namespace Backup
