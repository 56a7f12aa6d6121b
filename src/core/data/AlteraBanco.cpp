#include "core/data/AlteraBanco.h"

#include <QFile>
#include <QRegularExpression>

namespace AlteraBanco {

namespace {

QString normaliza(QString texto)
{
    static const QRegularExpression espacos(QStringLiteral(" {2,}"));
    texto.replace(QLatin1Char('"'), QLatin1Char('\''));
    texto.replace(espacos, QStringLiteral(" "));
    return texto.toLower();
}

bool completo(const QString& texto)
{
    return texto.contains(QLatin1Char(';')) || texto.contains(QLatin1String(" go "));
}

} // namespace

QStringList Comandos(const QStringList& linhas, const std::function<void(int, const QString&)>& porLinha)
{
    QStringList comandos;
    QString comando;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        QString pronto;
        if (!linha.isEmpty() && !linha.startsWith(QLatin1Char('/')))
            comando += QLatin1Char(' ') + linha;
        comando = normaliza(comando);
        if (completo(comando)) {
            comando.remove(QLatin1Char(';'));
            // A " go " inside a statement (a lone "go" line that did not end
            // it) leaves a space, so the words around it stay apart.
            comando.replace(QLatin1String(" go "), QStringLiteral(" "));
            pronto = comando;
            comandos << pronto;
            comando.clear();
        }
        if (porLinha)
            porLinha(i + 1, pronto);
    }
    return comandos;
}

QString Rotulo(const QString& comando)
{
    return comando.size() > 53 ? comando.left(50) + QStringLiteral("...") : comando;
}

void Executa(Database& db, const QString& comando)
{
    try {
        db.executa(comando);
    } catch (const DbError&) {
        Alternativa(db, comando);
    }
}

void Alternativa(Database& db, const QString& comando)
{
    const QString caminho = db.caminho();
    db.fecha();
    try {
        db.abre(caminho);
    } catch (const DbError&) {
        try {
            db.abre(caminho);
        } catch (const DbError&) {
        }
        return;
    }
    static const QRegularExpression espacos(QStringLiteral(" {2,}"));
    QString sql = comando.toLower();
    sql.replace(espacos, QStringLiteral(" "));
    sql = sql.trimmed();
    try {
        const int cv = int(sql.indexOf(QLatin1String("create view")));
        if (cv < 0) {
            db.executa(sql);
            return;
        }
        const int select = int(sql.indexOf(QLatin1String("select"), cv));
        if (select < 0)
            return;
        const int as = int(sql.lastIndexOf(QLatin1String("as"), select));
        const int inicioNome = cv + 11;
        if (as < inicioNome)
            return;
        const QString nome = sql.mid(inicioNome, as - inicioNome).trimmed();
        const QString consulta = sql.mid(select).trimmed();
        static const QRegularExpression identificador(QStringLiteral("^[a-z_][a-z0-9_]*$"));
        if (!identificador.match(nome).hasMatch())
            return;
        // A view replaces an older one of the same name.
        Transacao t(db);
        db.executa(QStringLiteral("drop view if exists %1").arg(nome));
        db.executa(QStringLiteral("create view %1 as %2").arg(nome, consulta));
        t.confirma();
    } catch (const DbError&) {
    }
}

void ExecutaArquivo(Database& db, const QString& caminho,
                    const std::function<void(int linha, int total, const QString& rotulo)>& progresso)
{
    const QStringList linhas = LeArquivo(caminho);
    Comandos(linhas, [&](int linha, const QString& comando) {
        if (progresso)
            progresso(linha, int(linhas.size()), comando.isEmpty() ? QString() : Rotulo(comando));
        if (!comando.isEmpty())
            Executa(db, comando);
    });
    QFile::remove(caminho);
}

QStringList LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(f.errorString());
    QString texto = QString::fromUtf8(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace AlteraBanco
