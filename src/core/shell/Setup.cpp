#include "core/shell/Setup.h"

#include "core/common/CpfCnpj.h"
#include "core/data/Dialeto.h"

#include <QFileInfo>

namespace Setup {

Falha Verifica(const Dados& d)
{
    if (!d.conectado)
        return Falha::Desconectado;
    if (d.empresa.trimmed().isEmpty())
        return Falha::EmpresaVazia;
    if (d.cidade.trimmed().isEmpty())
        return Falha::CidadeVazia;
    // A server database is no file; the connection above is its check.
    if (d.caminhoBanco.isEmpty() ||
        (!DialetoPostgres().reconhece(d.caminhoBanco) && !QFileInfo(d.caminhoBanco).isFile()))
        return Falha::BancoInvalido;
    if (!CnpjValido(d.cpfCnpj) && !CpfValido(d.cpfCnpj))
        return Falha::CpfCnpjInvalido;
    return Falha::Nenhuma;
}

Falha VerificaBackupAutomatico(bool ligado, const QString& pasta)
{
    return ligado && pasta.trimmed().isEmpty() ? Falha::PastaBackupAutomaticoVazia : Falha::Nenhuma;
}

QString MensagemDesconectado()
{
    return QStringLiteral("O sistema não esta conectado ao banco de dados! Clique em localizar e selecione o "
                          "banco de dados do sistema.");
}

QString Mensagem(Falha falha)
{
    switch (falha) {
    case Falha::Nenhuma:
        break;
    case Falha::Desconectado:
        return MensagemDesconectado();
    case Falha::EmpresaVazia:
        return QStringLiteral("Informe o nome da empresa!");
    case Falha::CidadeVazia:
        return QStringLiteral("Informe a cidade da empresa!");
    case Falha::BancoInvalido:
        return QStringLiteral("Informe o caminho para o banco de dados!");
    case Falha::CpfCnpjInvalido:
        return QStringLiteral("CPF / CNPJ inválido!");
    case Falha::PastaBackupAutomaticoVazia:
        return QStringLiteral("Informe a pasta do backup automático ou desmarque \"Efetuar backup automático ao "
                              "sair\"!");
    }
    return {};
}

QString NomeArquivoBackup() { return QStringLiteral("trevolk.bkp"); }

QString CaminhoBackupPadrao() { return QStringLiteral("a:\\trevolk.bkp"); }

QString PastaComSeparador(const QString& pasta)
{
    if (pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')))
        return pasta;
    const bool estiloWindows = pasta.contains(QLatin1Char('\\')) ||
                               (pasta.size() == 2 && pasta.at(1) == QLatin1Char(':'));
    return pasta + (estiloWindows ? QLatin1Char('\\') : QLatin1Char('/'));
}

QString CaminhoBackupNaPasta(const QString& pasta) { return PastaComSeparador(pasta) + NomeArquivoBackup(); }

QString ConfereCaminhoBackup(const QString& caminho)
{
    const qsizetype barra = qMax(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/')));
    return caminho.mid(barra + 1) == NomeArquivoBackup() ? caminho : CaminhoBackupPadrao();
}

QStringList ListaMonitores(int quantidade)
{
    QStringList lista;
    for (int i = 1; i <= quantidade; ++i)
        lista << QStringLiteral("Monitor ") + QString::number(i);
    return lista;
}

int MonitorDoDisplay(bool exibir, int escolhido, int quantidade)
{
    if (escolhido >= 0 && escolhido < quantidade)
        return escolhido;
    return exibir && quantidade > 0 ? quantidade - 1 : -1;
}

} // namespace Setup
