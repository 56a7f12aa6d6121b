#include "core/data/Dataset.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

Dataset::Dataset(Database* db, QString nome, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_nome(std::move(nome))
{
}

void Dataset::setSql(const QString& sql, const QVariantList& valores)
{
    m_sql = sql;
    m_valores = valores;
}

QString Dataset::tabelaBase() const
{
    if (!m_tabelaBase.isEmpty())
        return m_tabelaBase;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(m_sql);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

void Dataset::open()
{
    QSqlQuery q = m_db->executa(m_sql, m_valores);
    QStringList colunas;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        colunas << rec.fieldName(i).toLower();
    QVector<QVector<QVariant>> linhas;
    while (q.next()) {
        QVector<QVariant> linha(colunas.size());
        for (int i = 0; i < colunas.size(); ++i)
            linha[i] = q.value(i);
        linhas.append(std::move(linha));
    }
    m_colunas = colunas;
    m_linhas = std::move(linhas);
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_buffer.clear();
    m_alterado.clear();
    m_estado = Estado::Navegando;
    Q_EMIT recarregado();
    Q_EMIT estadoMudou();
    Q_EMIT linhaAtualMudou(m_atual);
}

void Dataset::setSqlEAbre(const QString& sql, const QVariantList& valores)
{
    setSql(sql, valores);
    open();
}

void Dataset::close()
{
    if (m_estado == Estado::Fechado)
        return;
    m_linhas.clear();
    m_colunas.clear();
    m_buffer.clear();
    m_alterado.clear();
    m_atual = -1;
    m_estado = Estado::Fechado;
    Q_EMIT recarregado();
    Q_EMIT estadoMudou();
    Q_EMIT linhaAtualMudou(-1);
}

void Dataset::requery()
{
    const QVariant id = (m_atual >= 0 && indiceColuna(QStringLiteral("id")) >= 0)
                            ? valor(m_atual, QStringLiteral("id"))
                            : QVariant();
    const int antiga = m_atual;
    open();
    if (id.isValid() && !id.isNull()) {
        if (!locate(QStringLiteral("id"), id) && antiga >= 0 && !isEmpty())
            setLinhaAtual(qMin(antiga, rowCount() - 1));
    }
}

int Dataset::indiceColuna(const QString& coluna) const { return int(m_colunas.indexOf(coluna.toLower())); }

QVariant Dataset::valor(int linha, const QString& coluna) const { return valor(linha, indiceColuna(coluna)); }

QVariant Dataset::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size() || coluna < 0 || coluna >= m_colunas.size())
        return {};
    return m_linhas.at(linha).at(coluna);
}

void Dataset::setLinhaAtual(int linha)
{
    if (isEmpty())
        linha = -1;
    else
        linha = qBound(0, linha, rowCount() - 1);
    if (linha == m_atual)
        return;
    if (emEdicao())
        cancel();
    m_atual = linha;
    Q_EMIT linhaAtualMudou(m_atual);
}

bool Dataset::next()
{
    if (m_atual + 1 >= rowCount())
        return false;
    setLinhaAtual(m_atual + 1);
    return true;
}

bool Dataset::prior()
{
    if (m_atual <= 0)
        return false;
    setLinhaAtual(m_atual - 1);
    return true;
}

bool Dataset::locate(const QString& coluna, const QVariant& valorProcurado, bool ignorarCaixa)
{
    const int c = indiceColuna(coluna);
    if (c < 0)
        return false;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const QVariant& v = m_linhas.at(i).at(c);
        bool igual;
        if (v.isNull() || valorProcurado.isNull())
            igual = v.isNull() && valorProcurado.isNull();
        else if (ignorarCaixa || v.typeId() == QMetaType::QString || valorProcurado.typeId() == QMetaType::QString)
            igual = QString::compare(v.toString(), valorProcurado.toString(),
                                     ignorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        else
            igual = QVariant::compare(v, valorProcurado) == QPartialOrdering::Equivalent;
        if (igual) {
            setLinhaAtual(i);
            return true;
        }
    }
    return false;
}

QVariant Dataset::field(const QString& coluna) const
{
    const int c = indiceColuna(coluna);
    if (c < 0)
        return {};
    if (emEdicao())
        return m_buffer.value(c);
    return valor(m_atual, c);
}

bool Dataset::isNull(const QString& coluna) const
{
    const QVariant v = field(coluna);
    return v.isNull() || !v.isValid();
}

void Dataset::exigeAberto() const
{
    if (m_estado == Estado::Fechado)
        throw DbError(QStringLiteral("O conjunto de dados %1 está fechado.").arg(m_nome));
}

void Dataset::append()
{
    exigeAberto();
    if (emEdicao())
        cancel();
    m_buffer = QVector<QVariant>(m_colunas.size());
    m_alterado = QVector<bool>(m_colunas.size(), false);
    m_estado = Estado::Inserindo;
    Q_EMIT estadoMudou();
}

void Dataset::edit()
{
    exigeAberto();
    if (m_estado == Estado::Editando || m_estado == Estado::Inserindo)
        return;
    if (m_atual < 0)
        throw DbError(QStringLiteral("Não há registro para alterar."));
    m_buffer = m_linhas.at(m_atual);
    m_alterado = QVector<bool>(m_colunas.size(), false);
    m_estado = Estado::Editando;
    Q_EMIT estadoMudou();
}

void Dataset::setField(const QString& coluna, const QVariant& valor)
{
    const int c = indiceColuna(coluna);
    if (c < 0)
        throw DbError(QStringLiteral("Campo %1 não encontrado em %2.").arg(coluna, m_nome));
    if (!emEdicao())
        throw DbError(QStringLiteral("O conjunto de dados %1 não está em edição.").arg(m_nome));
    m_buffer[c] = valor;
    m_alterado[c] = true;
    Q_EMIT campoMudou(coluna.toLower());
}

QStringList Dataset::colunasDaTabela(const QString& tabela) const
{
    QStringList nomes;
    const QSqlRecord rec = m_db->conexao().record(tabela);
    for (int i = 0; i < rec.count(); ++i)
        nomes << rec.fieldName(i).toLower();
    return nomes;
}

void Dataset::post()
{
    if (!emEdicao())
        return;
    const QString tabela = tabelaBase();
    const QStringList daTabela = colunasDaTabela(tabela);
    if (tabela.isEmpty() || daTabela.isEmpty())
        throw DbError(QStringLiteral("Não é possível gravar em %1.").arg(m_nome));

    QStringList nomes;
    QVariantList valores;
    for (int c = 0; c < m_colunas.size(); ++c) {
        const QString& coluna = m_colunas.at(c);
        if (coluna == QLatin1String("id") || !m_alterado.at(c) || !daTabela.contains(coluna))
            continue;
        // A field of one line takes no line break (the rest is refused by executa).
        const QVariant& v = m_buffer.at(c);
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString();
            const qsizetype i = Database::CaractereProibido(t, Database::AceitaLinhas(tabela, coluna));
            if (i >= 0)
                throw Database::ErroCaractere(t, i, coluna);
        }
        nomes << coluna;
        valores << v;
    }

    const int cid = indiceColuna(QStringLiteral("id"));
    if (m_estado == Estado::Inserindo) {
        QString sql;
        if (nomes.isEmpty()) {
            sql = QStringLiteral("insert into %1 default values").arg(tabela);
        } else {
            QStringList marcas;
            for (int i = 0; i < nomes.size(); ++i)
                marcas << QStringLiteral("?");
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QLatin1Char(',')),
                                                                    marcas.join(QLatin1Char(',')));
        }
        QSqlQuery q = m_db->executa(sql, valores);
        const QVariant id = q.lastInsertId();
        if (cid >= 0)
            m_buffer[cid] = id;
        m_linhas.append(m_buffer);
        m_atual = rowCount() - 1;
        m_estado = Estado::Navegando;
        m_buffer.clear();
        m_alterado.clear();
        Q_EMIT linhaInserida(m_atual);
        Q_EMIT estadoMudou();
        Q_EMIT linhaAtualMudou(m_atual);
        return;
    }

    if (cid < 0)
        throw DbError(QStringLiteral("Não é possível alterar %1 sem a coluna id.").arg(m_nome));
    if (!nomes.isEmpty()) {
        QStringList sets;
        for (const QString& n : nomes)
            sets << n + QStringLiteral("=?");
        valores << m_buffer.at(cid);
        m_db->executa(QStringLiteral("update %1 set %2 where id=?").arg(tabela, sets.join(QLatin1Char(','))),
                      valores);
    }
    m_linhas[m_atual] = m_buffer;
    m_estado = Estado::Navegando;
    m_buffer.clear();
    m_alterado.clear();
    Q_EMIT linhaMudou(m_atual);
    Q_EMIT estadoMudou();
}

void Dataset::cancel()
{
    if (!emEdicao())
        return;
    m_buffer.clear();
    m_alterado.clear();
    m_estado = Estado::Navegando;
    Q_EMIT estadoMudou();
    Q_EMIT linhaMudou(m_atual);
}

void Dataset::remove()
{
    exigeAberto();
    if (emEdicao())
        cancel();
    if (m_atual < 0)
        return;
    const QString tabela = tabelaBase();
    const QVariant id = valor(m_atual, QStringLiteral("id"));
    if (tabela.isEmpty() || id.isNull())
        throw DbError(QStringLiteral("Não é possível excluir em %1.").arg(m_nome));
    m_db->executa(QStringLiteral("delete from %1 where id=?").arg(tabela), {id});
    const int removida = m_atual;
    m_linhas.removeAt(removida);
    m_atual = isEmpty() ? -1 : qMin(removida, rowCount() - 1);
    Q_EMIT linhaRemovida(removida);
    Q_EMIT linhaAtualMudou(m_atual);
}
