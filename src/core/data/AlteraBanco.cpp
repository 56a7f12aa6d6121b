#include "core/data/AlteraBanco.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace AlteraBanco {

namespace {

// Builds one statement at a time from the lines of the script. Each
// character is looked at once: the cost is linear in the script's size.
class Divisor {
public:
    void adiciona(QStringView texto)
    {
        const QChar* p = texto.data();
        const QChar* const fim = p + texto.size();
        while (p < fim) {
            if (!m_aspas.isNull()) {
                // Quoted text goes as it is, up to the closing quote.
                const QChar* q = p;
                while (q < fim && *q != m_aspas && *q != QLatin1Char('\''))
                    ++q;
                m_comando.append(p, q - p);
                p = q;
                if (p == fim)
                    break;
                if (*p == m_aspas) {
                    m_comando += QLatin1Char('\'');
                    m_aspas = QChar();
                    m_fimAspas = m_comando.size();
                } else {
                    // An apostrophe inside a double-quoted text stays one.
                    m_comando += QStringLiteral("''");
                }
                ++p;
                continue;
            }
            const QChar c = *p;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                m_aspas = c;
                m_comando += QLatin1Char('\'');
                ++p;
            } else if (c == QLatin1Char(';')) {
                m_completo = true;
                ++p;
            } else if (c == QLatin1Char(' ')) {
                if (m_comando.endsWith(QLatin1String(" go")) && m_comando.size() - 3 >= m_fimAspas) {
                    // " go ": the word goes, one space stays.
                    m_comando.chop(2);
                    m_completo = true;
                } else if (!m_comando.endsWith(QLatin1Char(' '))) {
                    m_comando += c;
                }
                ++p;
            } else {
                // A run of ordinary characters, in lower case.
                const QChar* q = p;
                while (q < fim && *q != QLatin1Char(' ') && *q != QLatin1Char(';') && *q != QLatin1Char('\'') &&
                       *q != QLatin1Char('"'))
                    ++q;
                const qsizetype inicio = m_comando.size();
                m_comando.append(p, q - p);
                QChar* d = m_comando.data() + inicio;
                for (QChar* e = m_comando.data() + m_comando.size(); d < e; ++d) {
                    const char16_t u = d->unicode();
                    if (u >= u'A' && u <= u'Z')
                        *d = QChar(char16_t(u + 32));
                    else if (u > 127)
                        *d = d->toLower();
                }
                p = q;
            }
        }
    }
    bool completo() const { return m_completo; }
    QString toma()
    {
        QString c = std::move(m_comando);
        m_comando.clear();
        m_aspas = QChar();
        m_fimAspas = 0;
        m_completo = false;
        return c;
    }

private:
    QString m_comando;
    QChar m_aspas;           // the open quote, null outside quotes
    qsizetype m_fimAspas = 0; // where the text after the last quote starts
    bool m_completo = false;
};

QString agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// The log beside the program; a log that cannot be written does not stop the run.
class Registro {
public:
    explicit Registro(const QString& caminho)
        : m_arquivo(caminho)
    {
        if (!caminho.isEmpty() && m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            m_saida.setDevice(&m_arquivo);
    }
    void linha(const QString& texto)
    {
        if (m_saida.device())
            m_saida << texto << '\n';
    }

private:
    QFile m_arquivo;
    QTextStream m_saida;
};

} // namespace

QStringList Comandos(const QStringList& linhas, const std::function<void(int, const QString&)>& porLinha)
{
    QStringList comandos;
    Divisor divisor;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        QString pronto;
        if (!linha.isEmpty() && !linha.startsWith(QLatin1Char('/'))) {
            divisor.adiciona(u" ");
            divisor.adiciona(linha);
        }
        if (divisor.completo()) {
            pronto = divisor.toma();
            comandos << pronto;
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

QString Executa(Database& db, const QString& comando)
{
    try {
        db.executa(comando);
        return {};
    } catch (const DbError& e) {
        if (Alternativa(db, comando))
            return {};
        return e.mensagem();
    }
}

bool Alternativa(Database& db, const QString& comando)
{
    // The run form of the statement (as Comandos gives it, which it already
    // is when it comes from the script): quoted text stays as written.
    Divisor divisor;
    divisor.adiciona(comando);
    const QString sql = divisor.toma().trimmed();
    try {
        const int cv = int(sql.indexOf(QLatin1String("create view")));
        if (cv < 0) {
            db.executa(sql);
            return true;
        }
        const int select = int(sql.indexOf(QLatin1String("select"), cv));
        if (select < 0)
            return false;
        const int as = int(sql.lastIndexOf(QLatin1String("as"), select));
        const int inicioNome = cv + 11;
        if (as < inicioNome)
            return false;
        const QString nome = sql.mid(inicioNome, as - inicioNome).trimmed();
        const QString consulta = sql.mid(select).trimmed();
        static const QRegularExpression identificador(QStringLiteral("^[a-z_][a-z0-9_]*$"));
        if (!identificador.match(nome).hasMatch())
            return false;
        // The new view replaces an older one of the same name, but only once
        // its query is known to run: a failure keeps the old view.
        db.executa(QStringLiteral("select * from (%1) where 0").arg(consulta));
        db.executa(QStringLiteral("drop view if exists %1").arg(nome));
        db.executa(QStringLiteral("create view %1 as %2").arg(nome, consulta));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

Resultado ExecutaArquivo(Database& db, const QString& caminho, const Opcoes& opcoes)
{
    const QStringList linhas = LeArquivo(caminho);
    Resultado r;
    r.registro = opcoes.registro;
    Registro log(opcoes.registro);
    log.linha(QStringLiteral("=== %1: script %2 no banco de dados %3").arg(agora(), caminho, db.caminho()));

    QSqlDatabase conexao = db.conexao();
    const Dialeto& dialeto = db.dialeto();
    // The write lock is taken first, so the backup is the database the script
    // starts from and no one writes between the two.
    try {
        db.executa(dialeto.iniciaTransacaoScript());
    } catch (const DbError& e) {
        r.erro = QStringLiteral("Não foi possível reservar o banco de dados para o script.\n\n") + e.mensagem();
        log.linha(QStringLiteral("NÃO EXECUTADO: ") + r.erro);
        return r;
    }
    auto desfaz = [&] {
        dialeto.restringeScript(conexao, false);
        QSqlQuery(conexao).exec(QStringLiteral("rollback"));
    };
    if (opcoes.backup) {
        QString erro;
        if (!opcoes.backup(&r.backup, &erro)) {
            desfaz();
            r.backup.clear();
            r.erro = QStringLiteral("Não foi possível gerar o backup do banco de dados antes do script; o script não "
                                    "foi executado e será tentado de novo na próxima conexão.\n\n") +
                     erro;
            log.linha(QStringLiteral("NÃO EXECUTADO: ") + r.erro);
            return r;
        }
        log.linha(QStringLiteral("Backup antes do script: ") + r.backup);
    }

    dialeto.restringeScript(conexao, true);
    bool desfeita = false;
    Comandos(linhas, [&](int linha, const QString& comando) {
        if (opcoes.progresso)
            opcoes.progresso(linha, int(linhas.size()), comando.isEmpty() ? QString() : Rotulo(comando));
        if (comando.isEmpty())
            return;
        ++r.comandos;
        if (desfeita) {
            log.linha(QStringLiteral("NÃO EXECUTADO: ") + comando.trimmed());
            return;
        }
        const QString erro = Executa(db, comando);
        if (erro.isEmpty()) {
            ++r.executados;
            log.linha(QStringLiteral("OK: ") + comando.trimmed());
            return;
        }
        r.falhas << comando.trimmed() + QStringLiteral(": ") + erro;
        log.linha(QStringLiteral("ERRO: ") + comando.trimmed());
        log.linha(QStringLiteral("      ") + QString(erro).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // Some failures (a full disk) make the engine undo the whole
        // transaction: what follows would run outside it, so it does not run.
        if (!dialeto.emTransacao(conexao)) {
            desfeita = true;
            log.linha(QStringLiteral("A transação foi desfeita pelo banco de dados; os comandos seguintes não "
                                     "foram executados."));
        }
    });
    dialeto.restringeScript(conexao, false);

    if (desfeita) {
        desfaz();
        r.erro = QStringLiteral("O banco de dados desfez a atualização depois de um erro; nenhum comando do script "
                                "foi mantido.");
    } else {
        QSqlQuery q(conexao);
        if (!q.exec(QStringLiteral("commit"))) {
            const QString detalhe = q.lastError().text();
            desfaz();
            r.erro = QStringLiteral("Não foi possível gravar as alterações do script; nenhum comando foi mantido.\n\n"
                                    "Detalhe: ") +
                     detalhe;
        } else {
            r.confirmado = true;
        }
    }
    if (!r.confirmado)
        r.executados = 0;
    log.linha(r.confirmado ? QStringLiteral("Concluído: %1 de %2 comandos executados, %3 com erro.")
                                 .arg(r.executados)
                                 .arg(r.comandos)
                                 .arg(r.falhas.size())
                           : QStringLiteral("DESFEITO: ") + r.erro);
    QFile::remove(caminho);
    return r;
}

QString Resumo(const Resultado& r)
{
    QString t;
    if (!r.confirmado) {
        t = r.erro;
    } else {
        t = QStringLiteral("Atualização do banco de dados concluída: %1 de %2 comandos executados").arg(r.executados).arg(r.comandos);
        t += r.falhas.isEmpty() ? QStringLiteral(".") : QStringLiteral(", %1 com erro.").arg(r.falhas.size());
    }
    if (!r.backup.isEmpty())
        t += QStringLiteral("\n\nBackup do banco de dados anterior ao script: \"%1\".").arg(r.backup);
    if (!r.registro.isEmpty())
        t += QStringLiteral("\n\nO registro dos comandos está em \"%1\".").arg(r.registro);
    return t;
}

QStringList LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler o script de atualização \"%1\".").arg(caminho),
                      f.errorString());
    QString texto = QString::fromUtf8(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace AlteraBanco
