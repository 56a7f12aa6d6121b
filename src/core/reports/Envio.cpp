#include "core/reports/Envio.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Envio {

namespace {

constexpr int kEsperaMs = 30000;

QString saidaDe(QProcess& p)
{
    QString t = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (t.isEmpty())
        t = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return t;
}

} // namespace

QStringList Impressoras()
{
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty())
        return {};
    QProcess p;
    p.start(lpstat, {QStringLiteral("-e")});
    if (!p.waitForFinished(kEsperaMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QStringList r;
    const QStringList linhas = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& l : linhas) {
        if (!l.trimmed().isEmpty())
            r.append(l.trimmed());
    }
    return r;
}

QString ImprimeBruto(const QString& impressora, const QByteArray& dados, const QString& titulo)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return QStringLiteral("O serviço de impressão (CUPS) não está instalado: o comando \"lp\" não foi encontrado.");
    if (impressora.trimmed().isEmpty())
        return QStringLiteral("Nenhuma impressora foi escolhida.");
    QProcess p;
    // The printer and title go glued to their options, so neither can be
    // taken for another option.
    p.start(lp, {QStringLiteral("-d") + impressora, QStringLiteral("-o"), QStringLiteral("raw"),
                 QStringLiteral("-t") + titulo});
    if (!p.waitForStarted(kEsperaMs))
        return QStringLiteral("Não foi possível executar o comando \"lp\": %1").arg(p.errorString());
    p.write(dados);
    p.closeWriteChannel();
    if (!p.waitForFinished(kEsperaMs)) {
        p.kill();
        p.waitForFinished(1000);
        return QStringLiteral("O serviço de impressão não respondeu.");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString motivo = saidaDe(p);
        return QStringLiteral("A impressão em \"%1\" falhou%2").arg(impressora, motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo);
    }
    return QString();
}

QString EnviaPorEmail(const Relatorios::Impresso& impresso, QString* arquivoEnviado)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (xdgEmail.isEmpty())
        return QStringLiteral("Esta área de trabalho não tem um programa de e-mail configurado "
                              "(o comando \"xdg-email\" não foi encontrado).");
    // The mail program reads the attachment after we return: the folder stays.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/trevolk-envio-XXXXXX"));
    if (!pasta.isValid())
        return QStringLiteral("Não foi possível criar o arquivo temporário do envio: %1").arg(pasta.errorString());
    pasta.setAutoRemove(false);
    QString nome = impresso.titulo();
    static const QRegularExpression proibidos(QStringLiteral("[^\\w\\- ]"), QRegularExpression::UseUnicodePropertiesOption);
    nome = nome.replace(proibidos, QStringLiteral(" ")).simplified();
    if (nome.isEmpty())
        nome = QStringLiteral("Relatorio");
    const QString arquivo = pasta.filePath(nome + QStringLiteral(".pdf"));
    const QString erro = Relatorios::SalvaPdf(impresso, arquivo);
    if (!erro.isEmpty())
        return erro;
    if (arquivoEnviado)
        *arquivoEnviado = arquivo;

    auto* p = new QProcess(QCoreApplication::instance());
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    p->start(xdgEmail, {QStringLiteral("--subject"), impresso.titulo(), QStringLiteral("--attach"), arquivo});
    if (!p->waitForStarted(kEsperaMs)) {
        const QString motivo = p->errorString();
        p->deleteLater();
        return QStringLiteral("Não foi possível abrir o programa de e-mail: %1").arg(motivo);
    }
    // Most mail programs take the message and return at once; one that keeps
    // running is left open with the message.
    if (!p->waitForFinished(kEsperaMs))
        return QString();
    if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
        const int codigo = p->exitCode();
        const QString motivo = saidaDe(*p);
        if (codigo == 3 || codigo == 4)
            return QStringLiteral("Esta área de trabalho não tem um programa de e-mail configurado para enviar o "
                                  "relatório.%1").arg(motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo);
        return QStringLiteral("O programa de e-mail não pôde enviar o relatório (código %1)%2")
            .arg(codigo)
            .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo);
    }
    return QString();
}

} // namespace Envio
