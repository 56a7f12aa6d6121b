#include "core/data/Database.h"

#include "core/data/ModelosPadrao.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <exception>

namespace {

QString textoErro(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

// Brings a database of an older schema version up to date with the steps
// its dialect gives. Everything in one transaction, the new version written
// last, so a failure leaves the database as it was. Version 0 is no
// database this program wrote and is left to the checks that speak for it.
void atualizaEsquema(QSqlDatabase& db, const Dialeto& dialeto)
{
    int versao = 0;
    {
        QSqlQuery q(db);
        if (!q.exec(dialeto.leVersaoSql()) || !q.next())
            throw DbError(textoErro(q.lastError()));
        versao = q.value(0).toInt();
    }
    if (versao < 1 || versao >= dialeto.versaoEsquema())
        return;
    const QStringList passos = dialeto.atualizacao(db, versao) << dialeto.gravaVersaoSql(dialeto.versaoEsquema());
    if (!db.transaction())
        throw DbError(textoErro(db.lastError()));
    QSqlQuery q(db);
    for (const QString& sql : passos) {
        if (!sql.isEmpty() && q.exec(sql))
            continue;
        const QString msg = QStringLiteral("Não foi possível atualizar o banco de dados: %1\n%2")
                                .arg(textoErro(q.lastError()), sql);
        q = QSqlQuery();
        db.rollback();
        throw DbError(msg);
    }
    q = QSqlQuery();
    if (!db.commit()) {
        const QString msg = textoErro(db.lastError());
        db.rollback();
        throw DbError(msg);
    }
}

} // namespace

Database::Database(QString nomeConexao)
    : m_nomeConexao(std::move(nomeConexao))
    , m_dialeto(std::make_unique<DialetoSqlite>())
{
}

Database::~Database()
{
    fecha();
    if (QSqlDatabase::contains(m_nomeConexao))
        QSqlDatabase::removeDatabase(m_nomeConexao);
}

QSqlDatabase Database::conexao() const { return QSqlDatabase::database(m_nomeConexao, false); }

bool Database::aberto() const
{
    return QSqlDatabase::contains(m_nomeConexao) && conexao().isOpen();
}

DbError Database::erro(const QSqlError& e, const QString& caminho) const
{
    const QString motivo = m_dialeto->motivoErro(e, caminho);
    if (motivo.isEmpty())
        return DbError(textoErro(e));
    return DbError(motivo, textoErro(e));
}

QStringList Database::TabelasDoTrevolk()
{
    return {QStringLiteral("eventos"),         QStringLiteral("campeonatos"), QStringLiteral("baterias"),
            QStringLiteral("pilotos"),         QStringLiteral("categorias"),  QStringLiteral("marcas"),
            QStringLiteral("veiculos"),        QStringLiteral("pilotosbateria"), QStringLiteral("tempos"),
            QStringLiteral("pontuacaobateria"), QStringLiteral("modelos"),    QStringLiteral("usuarios"),
            QStringLiteral("configuracoes")};
}

void Database::verificaEsquema(QSqlDatabase& db, const Dialeto& dialeto, const QString& caminho) const
{
    QStringList existentes = db.tables();
    for (QString& t : existentes)
        t = t.toLower();
    QStringList faltam;
    for (const QString& t : TabelasDoTrevolk())
        if (!existentes.contains(t))
            faltam << t;
    if (!faltam.isEmpty())
        throw DbError(QStringLiteral("O arquivo \"%1\" não é um banco de dados do Trevolk.").arg(caminho),
                      QStringLiteral("tabelas ausentes: ") + faltam.join(QStringLiteral(", ")));
    QSqlQuery q(db);
    if (!q.exec(dialeto.leVersaoSql()) || !q.next())
        throw DbError(QStringLiteral("Não foi possível ler a versão do banco de dados \"%1\".").arg(caminho),
                      textoErro(q.lastError()));
    const int versao = q.value(0).toInt();
    if (versao > dialeto.versaoEsquema())
        throw DbError(QStringLiteral("O banco de dados \"%1\" é de uma versão mais nova do Trevolk e não pode ser "
                                     "aberto por esta versão do programa.")
                          .arg(caminho),
                      QStringLiteral("versão do banco %1; este programa abre até a versão %2")
                          .arg(versao)
                          .arg(dialeto.versaoEsquema()));
}

void Database::abre(const QString& caminho, const QString& senha) { abreConexao(caminho, senha, true); }

void Database::abreVazio(const QString& caminho, const QString& senha) { abreConexao(caminho, senha, false); }

void Database::abreConexao(const QString& caminho, const QString& senha, bool verifica)
{
    fecha();
    // An empty path would give the engine a temporary, empty database.
    if (caminho.trimmed().isEmpty())
        throw DbError(QStringLiteral("O caminho do banco de dados não foi informado (CaminhoBanco está vazio)."));
    auto dialeto = DialetoPara(caminho);
    if (QSqlDatabase::contains(m_nomeConexao) && conexao().driverName() != dialeto->driverQt())
        QSqlDatabase::removeDatabase(m_nomeConexao);
    QSqlDatabase db = QSqlDatabase::contains(m_nomeConexao)
                          ? QSqlDatabase::database(m_nomeConexao, false)
                          : QSqlDatabase::addDatabase(dialeto->driverQt(), m_nomeConexao);
    if (!db.isValid())
        throw DbError(QStringLiteral("O driver de banco de dados %1 não está disponível.").arg(dialeto->driverQt()));
    dialeto->configura(db, caminho, senha);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const QString motivo = dialeto->motivoErro(e, caminho);
        throw motivo.isEmpty() ? DbError(textoErro(e)) : DbError(motivo, textoErro(e));
    }
    try {
        dialeto->prepara(db);
        if (verifica) {
            verificaEsquema(db, *dialeto, caminho);
            atualizaEsquema(db, *dialeto);
        }
    } catch (...) {
        db.close();
        throw;
    }
    m_dialeto = std::move(dialeto);
    m_caminho = caminho;
    m_senha = senha;
}

void Database::reabre() { abre(m_caminho, m_senha); }

void Database::fecha()
{
    m_transacoes = 0;
    esquecePreparadas();
    if (QSqlDatabase::contains(m_nomeConexao)) {
        QSqlDatabase db = conexao();
        if (db.isOpen())
            db.close();
    }
}

qsizetype Database::CaractereProibido(const QString& texto, bool aceitaLinhas)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        if (u == u'\t')
            continue;
        if (u == u'\n' || u == u'\r') {
            if (aceitaLinhas)
                continue;
            return i;
        }
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return i;
    }
    return -1;
}

bool Database::AceitaLinhas(const QString& tabela, const QString& coluna)
{
    // The free texts of several lines: a driver's sponsors and the templates.
    static const struct {
        QLatin1StringView tabela, coluna;
    } kComLinhas[] = {{QLatin1StringView("pilotos"), QLatin1StringView("patrocinio")},
                      {QLatin1StringView("modelos"), QLatin1StringView("modelo")}};
    for (const auto& c : kComLinhas)
        if (tabela.compare(c.tabela, Qt::CaseInsensitive) == 0 && coluna.compare(c.coluna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

DbError Database::ErroCaractere(const QString& texto, qsizetype posicao, const QString& campo)
{
    const char16_t u = texto.at(posicao).unicode();
    const QString onde = campo.isEmpty() ? QStringLiteral("Um texto informado") : QStringLiteral("O campo %1").arg(campo);
    QString antes = texto.left(posicao);
    if (antes.size() > 30)
        antes = QStringLiteral("...") + antes.right(30);
    const QString qual = (u == u'\n' || u == u'\r') ? QStringLiteral("uma quebra de linha, que este campo não aceita")
                                                     : QStringLiteral("um caractere de controle (código %1)").arg(int(u));
    return DbError(QStringLiteral("%1 contém %2 depois de \"%3\". O texto não foi gravado.").arg(onde, qual, antes));
}

namespace {

void verificaValores(const QVariantList& valores)
{
    for (const QVariant& v : valores) {
        if (v.typeId() != QMetaType::QString)
            continue;
        const QString t = v.toString();
        const qsizetype i = Database::CaractereProibido(t);
        if (i >= 0)
            throw Database::ErroCaractere(t, i);
    }
}

// Releases the rows of a kept statement when its reader is done (or throws):
// a SQLite statement left mid-way would hold the file for reading.
struct Termina {
    QSqlQuery& q;
    ~Termina() { q.finish(); }
};

} // namespace

QSqlQuery Database::executa(const QString& sql, const QVariantList& valores)
{
    if (!aberto())
        throw DbError(QStringLiteral("A conexão com o banco de dados está fechada."));
    verificaValores(valores);
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    // A statement without values runs as it is: a server prepares only
    // queries and changes of rows, never the definition of a table or view.
    if (valores.isEmpty()) {
        // A kept statement may describe a table this one changes.
        const QString inicio = sql.trimmed().left(6).toLower();
        if (inicio == QLatin1String("alter ") || inicio == QLatin1String("drop t") ||
            inicio == QLatin1String("drop v") || inicio == QLatin1String("create"))
            esquecePreparadas();
        if (!q.exec(sql))
            throw DbError(textoErro(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw erro(q.lastError(), m_caminho);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    if (!q.exec())
        throw erro(q.lastError(), m_caminho);
    return q;
}

QString Database::verificaIntegridade(bool completa)
{
    if (!aberto())
        return QStringLiteral("A conexão com o banco de dados está fechada.");
    QSqlDatabase db = conexao();
    const QString achados = m_dialeto->verificaIntegridade(db, completa);
    if (achados.isEmpty())
        return {};
    return DbError(QStringLiteral("O banco de dados \"%1\" está danificado.").arg(m_caminho), achados).mensagem();
}

QString Database::VerificaArquivo(const QString& caminho, const QString& senha)
{
    QString problema;
    {
        Database db(QStringLiteral("trevolk-verifica-arquivo"));
        try {
            db.abre(caminho, senha);
            problema = db.verificaIntegridade(true);
        } catch (const DbError& e) {
            problema = e.mensagem();
        }
        db.fecha();
    }
    return problema;
}

QSqlQuery& Database::preparada(const QString& sql, const QVariantList& valores)
{
    if (!aberto())
        throw DbError(QStringLiteral("A conexão com o banco de dados está fechada."));
    verificaValores(valores);
    auto it = m_preparadas.find(sql);
    if (it == m_preparadas.end()) {
        // Statements built with a varying number of values are many; a few
        // dozen cover the ones run over and over.
        if (m_preparadas.size() >= 64)
            esquecePreparadas();
        QSqlQuery q(conexao());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw erro(q.lastError(), m_caminho);
        it = m_preparadas.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = it->second;
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    if (!q.exec()) {
        const DbError e = erro(q.lastError(), m_caminho);
        // Prepared again next time (the table may have changed under it).
        m_preparadas.erase(it);
        throw e;
    }
    return q;
}

void Database::paraCada(const QString& sql, const QVariantList& valores,
                        const std::function<void(const QSqlQuery&)>& linha)
{
    if (valores.isEmpty()) {
        QSqlQuery q = executa(sql);
        while (q.next())
            linha(q);
        return;
    }
    QSqlQuery& q = preparada(sql, valores);
    Termina t{q};
    while (q.next())
        linha(q);
}

QVariant Database::valor(const QString& sql, const QVariantList& valores)
{
    if (valores.isEmpty()) {
        QSqlQuery q = executa(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    QSqlQuery& q = preparada(sql, valores);
    Termina t{q};
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::insere(const QString& sql, const QVariantList& valores)
{
    const QString retorno = m_dialeto->retornaIdSql();
    if (retorno.isEmpty()) {
        QSqlQuery& q = preparada(sql, valores);
        Termina t{q};
        return q.lastInsertId().toLongLong();
    }
    QSqlQuery& q = preparada(sql + retorno, valores);
    Termina t{q};
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool Database::existe(const QString& sql, const QVariantList& valores)
{
    if (valores.isEmpty())
        return executa(sql).next();
    QSqlQuery& q = preparada(sql, valores);
    Termina t{q};
    return q.next();
}

void Database::criaBanco(const QString& caminho, const QString& senha)
{
    auto dialeto = DialetoPara(caminho);
    if (!dialeto->servidor() && QFileInfo::exists(caminho))
        throw DbError(QStringLiteral("O arquivo \"%1\" já existe; nada foi alterado.").arg(caminho));
    const QString nome = QStringLiteral("trevolk-cria-banco");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialeto->driverQt(), nome);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            throw DbError(QStringLiteral("O driver de banco de dados %1 não está disponível.").arg(dialeto->driverQt()));
        }
        // A new file is the one case where the engine may create the database;
        // a server database is made by its administrator and must be empty.
        if (dialeto->servidor())
            dialeto->configura(db, caminho, senha);
        else
            db.setDatabaseName(caminho);
        if (!db.open()) {
            const QString msg = textoErro(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            throw DbError(msg);
        }
        bool emTransacao = false;
        auto falha = [&](const QString& msg) {
            if (emTransacao)
                db.rollback();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            if (!dialeto->servidor())
                QFile::remove(caminho);
            throw DbError(msg);
        };
        QSqlQuery q(db);
        if (dialeto->servidor()) {
            try {
                dialeto->prepara(db);
            } catch (const DbError& e) {
                falha(e.mensagem());
            }
            if (!q.exec(dialeto->tabelasSql()))
                falha(textoErro(q.lastError()));
            if (q.next())
                falha(QStringLiteral("O banco de dados \"%1\" já contém tabelas; nada foi alterado.")
                          .arg(dialeto->caminhoExibido(caminho)));
        }
        if (!db.transaction())
            falha(textoErro(db.lastError()));
        emTransacao = true;
        for (const QString& sql : dialeto->esquema())
            if (!q.exec(sql))
                falha(textoErro(q.lastError()) + QStringLiteral("\n") + sql);
        const struct {
            int tipo;
            QString rtf;
        } modelos[] = {{1, ModeloTermoAdulto()}, {2, ModeloTermoMenor()}};
        for (const auto& m : modelos) {
            q.prepare(QStringLiteral("insert into modelos (descricao, tipo, modelo) values (?, ?, ?)"));
            q.addBindValue(DescricaoModelo(m.tipo));
            q.addBindValue(m.tipo);
            q.addBindValue(m.rtf);
            if (!q.exec())
                falha(textoErro(q.lastError()));
        }
        if (!q.exec(dialeto->gravaVersaoSql(dialeto->versaoEsquema())))
            falha(textoErro(q.lastError()));
        if (!db.commit())
            falha(textoErro(db.lastError()));
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(nome);
}

Transacao::Transacao(Database& db, bool escrita)
    : m_db(db)
    , m_excecoes(std::uncaught_exceptions())
{
    // Inside another transaction this one is part of it.
    if (m_db.m_transacoes > 0) {
        m_aninhada = true;
        m_ativa = false;
        ++m_db.m_transacoes;
        return;
    }
    if (escrita && !m_db.dialeto().servidor()) {
        // SQLite: take the file's write lock now, so that what is read next
        // cannot change before this transaction writes.
        m_db.executa(QStringLiteral("begin immediate"));
    } else if (!m_db.conexao().transaction()) {
        throw DbError(m_db.conexao().lastError().text());
    }
    ++m_db.m_transacoes;
}

Transacao::~Transacao()
{
    // The connection may have been closed (and the count reset) meanwhile.
    if (m_db.m_transacoes > 0)
        --m_db.m_transacoes;
    if (!m_ativa)
        return;
    if (std::uncaught_exceptions() > m_excecoes)
        m_db.conexao().rollback();
    else
        m_db.conexao().commit();
}

void Transacao::confirma()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    if (!m_db.conexao().commit())
        throw DbError(m_db.conexao().lastError().text());
}
