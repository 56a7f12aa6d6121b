#include "core/data/CopiaBanco.h"

#include "core/data/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList TabelasTrevolk()
{
    static const QRegularExpression tabela(QStringLiteral("^create table (\\w+)"));
    QStringList nomes;
    for (const QString& sql : DialetoSqlite().esquema()) {
        const auto m = tabela.match(sql);
        // The change record belongs to the database it was written in.
        if (m.hasMatch() && m.captured(1) != QLatin1String("alteracoes"))
            nomes << m.captured(1);
    }
    return nomes;
}

namespace {

int versaoDe(Database& db)
{
    try {
        return db.valor(db.dialeto().leVersaoSql()).toInt();
    } catch (const DbError&) {
        return -1;
    }
}

QStringList colunasDe(Database& db, const QString& tabela)
{
    // No row is read: only the columns' names.
    QSqlQuery q = db.executa(QStringLiteral("select * from %1 where 1 = 0").arg(tabela));
    QStringList colunas;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        colunas << r.fieldName(i).toLower();
    return colunas;
}

qint64 contagem(Database& db, const QString& tabela)
{
    return db.valor(QStringLiteral("select count(*) from %1").arg(tabela)).toLongLong();
}

qint64 copiaTabela(Database& de, Database& para, const QString& tabela)
{
    const QStringList colunas = colunasDe(de, tabela);
    const QStringList doDestino = colunasDe(para, tabela);
    for (const QString& c : colunas)
        if (!doDestino.contains(c))
            throw DbError(QStringLiteral("A coluna %1.%2 não existe no destino.").arg(tabela, c));

    // Several rows per statement: far fewer round trips to a server.
    const int porComando = qMax(1, 400 / int(colunas.size()));
    QString marcasLinha = QStringLiteral("(") + QStringList(colunas.size(), QStringLiteral("?")).join(',') +
                          QStringLiteral(")");
    const QString inicio =
        QStringLiteral("insert into %1 (%2) values ").arg(tabela, colunas.join(QLatin1Char(',')));

    QSqlQuery q = de.executa(QStringLiteral("select %1 from %2 order by id").arg(colunas.join(','), tabela));
    qint64 copiadas = 0;
    QVariantList valores;
    int linhas = 0;
    auto grava = [&] {
        if (linhas == 0)
            return;
        para.executa(inicio + QStringList(linhas, marcasLinha).join(','), valores);
        copiadas += linhas;
        valores.clear();
        linhas = 0;
    };
    while (q.next()) {
        for (int i = 0; i < colunas.size(); ++i)
            valores << q.value(i);
        if (++linhas == porComando)
            grava();
    }
    grava();
    return copiadas;
}


// Drops what esquema() creates, dependent objects included.
void removeEsquema(Database& db)
{
    static const QRegularExpression objeto(QStringLiteral("^create (table|view|function) (\\w+)"));
    QStringList comandos;
    for (const QString& sql : db.dialeto().esquema()) {
        const auto m = objeto.match(sql);
        if (!m.hasMatch())
            continue;
        const QString tipo = m.captured(1);
        const QString nome = m.captured(2) + (tipo == QLatin1String("function") ? QStringLiteral("()") : QString());
        comandos.prepend(QStringLiteral("drop %1 if exists %2 cascade").arg(tipo, nome));
    }
    for (const QString& c : std::as_const(comandos))
        db.executa(c);
}

ContagemCopia copia(const QString& origem, const QString& senhaOrigem, const QString& destino,
                    const QString& senhaDestino, bool substitui,
                    const std::function<void(const QString&, qint64)>& progresso)
{
    const auto dialetoDestino = DialetoPara(destino);
    if (origem.trimmed() == destino.trimmed())
        throw DbError(QStringLiteral("A origem e o destino da cópia são o mesmo banco de dados."));

    Database de(QStringLiteral("copia-origem"));
    de.abre(origem, senhaOrigem);
    const int versao = versaoDe(de);
    if (versao != de.dialeto().versaoEsquema())
        throw DbError(QStringLiteral("O banco de origem está na versão %1 do esquema; esta versão do programa "
                                     "copia a versão %2.")
                          .arg(versao)
                          .arg(de.dialeto().versaoEsquema()));

    // A file is created new (with its tables); a server database must be empty
    // and gets its tables inside the transaction of the copy.
    const bool arquivoNovo = !dialetoDestino->servidor();
    if (arquivoNovo && substitui)
        throw DbError(QStringLiteral("Só um banco de dados num servidor é substituído."));
    if (arquivoNovo)
        Database::criaBanco(destino);
    ContagemCopia resultado;
    try {
        Database para(QStringLiteral("copia-destino"));
        if (arquivoNovo)
            para.abre(destino, senhaDestino);
        else
            para.abreVazio(destino, senhaDestino);
        if (!arquivoNovo && !substitui && para.existe(para.dialeto().tabelasSql()))
            throw DbError(QStringLiteral("O banco de dados \"%1\" já contém tabelas; nada foi alterado.")
                              .arg(para.dialeto().caminhoExibido(destino)));
        Transacao t(para);
        if (arquivoNovo) {
            para.executa(QStringLiteral("delete from modelos"));
        } else {
            if (substitui)
                removeEsquema(para);
            for (const QString& sql : para.dialeto().esquema())
                para.executa(sql);
            para.executa(para.dialeto().gravaVersaoSql(para.dialeto().versaoEsquema()));
        }
        // One snapshot of the source for every table.
        Transacao leitura(de);
        // On a server the other workstations go on writing: every table is
        // read from the same moment.
        if (de.dialeto().servidor())
            de.executa(QStringLiteral("set transaction isolation level repeatable read, read only"));
        for (const QString& tabela : TabelasTrevolk()) {
            const qint64 n = copiaTabela(de, para, tabela);
            const QString seq = para.dialeto().sequenciaSql(tabela);
            if (!seq.isEmpty())
                para.executa(seq);
            if (progresso)
                progresso(tabela, n);
            resultado.append({tabela, n});
        }
        for (const auto& [tabela, n] : resultado) {
            const qint64 naOrigem = contagem(de, tabela);
            const qint64 noDestino = contagem(para, tabela);
            if (naOrigem != n || noDestino != n)
                throw DbError(QStringLiteral("A cópia de %1 não confere: %2 linhas na origem, %3 no destino.")
                                  .arg(tabela)
                                  .arg(naOrigem)
                                  .arg(noDestino));
        }
        leitura.confirma();
        t.confirma();
    } catch (...) {
        if (arquivoNovo)
            QFile::remove(destino);
        throw;
    }
    return resultado;
}

} // namespace

ContagemCopia CopiaBanco(const QString& origem, const QString& destino,
                         const std::function<void(const QString&, qint64)>& progresso)
{
    return copia(origem, QString(), destino, QString(), false, progresso);
}

ContagemCopia CopiaBancoParaArquivo(const QString& origem, const QString& senhaOrigem, const QString& arquivo)
{
    return copia(origem, senhaOrigem, arquivo, QString(), false, {});
}

ContagemCopia SubstituiBancoServidor(const QString& origem, const QString& destino, const QString& senhaDestino)
{
    return copia(origem, QString(), destino, senhaDestino, true, {});
}
