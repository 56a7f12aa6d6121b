#include "core/common/Ordem.h"
#include "core/data/Database.h"
#include "core/data/Dialeto.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>

// Day count of 30/12/1899 00:00 in SQLite's julian day numbers.
#define JULIANO_1899 "2415018.5"

namespace {

// How long the checks at open wait for a lock held by another program before
// they call the database locked. The statements themselves wait longer:
// another workstation's writes are waited for rather than turned into an
// error that loses the passing being recorded.
constexpr int kEsperaBloqueioMs = 1000;
constexpr int kEsperaNormalMs = 30000;

// Waits for another connection's lock, trying again every millisecond for up
// to `*espera` ms. The engine's own wait sleeps up to 100 ms between tries:
// against a workstation that writes again as soon as it has committed, such
// long naps can miss every short moment the file is free, and the passing (or
// the opening) waiting for it would time out. `tentativas` is 0 at the first
// try of each wait.
int esperaBloqueio(void* espera, int tentativas)
{
    thread_local QDeadlineTimer limite;
    if (tentativas == 0)
        limite.setRemainingTime(*static_cast<const int*>(espera));
    if (limite.hasExpired())
        return 0;
    QThread::usleep(1000);
    return 1;
}

// pt-BR order of two UTF-16 texts (lengths in bytes).
int comparaPtBr(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = QString::fromRawData(static_cast<const QChar*>(s1), n1 / 2);
    const QString b = QString::fromRawData(static_cast<const QChar*>(s2), n2 / 2);
    const int r = ComparaTexto(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// trevolk_dobra(text): the text folded for comparisons that ignore letter case,
// accented letters included. Registered on each connection only: tables and
// views never use it, so the file stays readable by the stock sqlite3 tool.
void dobraCaixaSqlite(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QByteArray dobrado = QString::fromUtf8(texto, sqlite3_value_bytes(args[0])).toCaseFolded().toUtf8();
    sqlite3_result_text(ctx, dobrado.constData(), int(dobrado.size()), SQLITE_TRANSIENT);
}

sqlite3* handleSqlite(QSqlDatabase& db)
{
    QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3**>(v.data());
    return nullptr;
}

// The authorizer of an upgrade script's run.
int autorizaScript(void*, int acao, const char*, const char* arg2, const char*, const char*)
{
    switch (acao) {
    case SQLITE_ATTACH: // also what "vacuum into" asks for
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        return (arg2 && qstricmp(arg2, "load_extension") == 0) ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

// The path of the database file behind a connection (configura names it as a URI).
QString caminhoDaConexao(const QSqlDatabase& db)
{
    const QUrl url(db.databaseName());
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : db.databaseName();
}


} // namespace

void DialetoSqlite::configura(QSqlDatabase& db, const QString& caminho, const QString&) const
{
    // The engine would say only "unable to open database file".
    const QFileInfo info(caminho);
    if (!info.exists())
        throw DbError(QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(caminho));
    if (!info.isFile())
        throw DbError(QStringLiteral("O caminho do banco de dados \"%1\" não é um arquivo.").arg(caminho));
    // mode=rw: a missing file is an error instead of a new empty database.
    QUrl url = QUrl::fromLocalFile(caminho);
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // The wait for another workstation's writes is set by prepara().
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaNormalMs));
}

void DialetoSqlite::prepara(QSqlDatabase& db) const
{
    const QString caminho = caminhoDaConexao(db);
    QSqlQuery q(db);
    auto falha = [&](const QString& semMotivo) {
        const QSqlError e = q.lastError();
        const QString detalhe = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        const QString motivo = motivoErro(e, caminho);
        return DbError(motivo.isEmpty() ? semMotivo.arg(caminho) : motivo, detalhe);
    };
    sqlite3* h = handleSqlite(db);
    auto espera = [&](const int& ms) {
        if (h)
            sqlite3_busy_handler(h, esperaBloqueio, const_cast<int*>(&ms));
        else
            q.exec(QStringLiteral("pragma busy_timeout = %1").arg(ms));
    };
    espera(kEsperaBloqueioMs);
    // The first read fails on a damaged file or on a file that is no database.
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master")) || !q.next())
        throw falha(QStringLiteral("Não foi possível ler o banco de dados \"%1\"."));
    // The engine opens a file it may not write as read-only without a word;
    // the first write (perhaps the first passing of a heat) would fail.
    const QFileInfo pasta(QFileInfo(caminho).absolutePath());
    if ((h && sqlite3_db_readonly(h, "main") == 1) || !pasta.isWritable())
        throw DbError(QStringLiteral("O banco de dados \"%1\" está somente para leitura: o arquivo ou a sua pasta "
                                     "não permitem gravação.")
                          .arg(caminho),
                      QStringLiteral("attempt to write a readonly database"));
    // Another program holding the write lock: taking it ourselves fails.
    if (!q.exec(QStringLiteral("begin immediate")))
        throw falha(QStringLiteral("Não foi possível gravar no banco de dados \"%1\"."));
    q.exec(QStringLiteral("rollback"));
    espera(kEsperaNormalMs);
    if (!q.exec(QStringLiteral("pragma foreign_keys = on")))
        throw falha(QStringLiteral("Não foi possível preparar o banco de dados \"%1\"."));
    // Every committed statement is on disk before the call returns.
    q.exec(QStringLiteral("pragma synchronous = full"));
    if (h) {
        sqlite3_create_function_v2(h, "trevolk_dobra", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   dobraCaixaSqlite, nullptr, nullptr, nullptr);
        sqlite3_create_collation_v2(h, "trevolk_ptbr", SQLITE_UTF16_ALIGNED, nullptr, comparaPtBr, nullptr);
    }
}

QString DialetoSqlite::agora() const
{
    return QStringLiteral("(julianday('now','localtime') - " JULIANO_1899 ")");
}

QString DialetoSqlite::ordemTexto(const QString& expressao) const
{
    return expressao + QStringLiteral(" collate trevolk_ptbr");
}

QString DialetoSqlite::dobraCaixa(const QString& expressao) const
{
    return QStringLiteral("trevolk_dobra(%1)").arg(expressao);
}

QString DialetoSqlite::gravaVersaoSql(int versao) const
{
    return QStringLiteral("pragma user_version = %1").arg(versao);
}

bool DialetoSqlite::reconhece(const QString& caminho) const
{
    return !caminho.contains(QStringLiteral("://"));
}

QString DialetoSqlite::motivoErro(const QSqlError& erro, const QString& caminho) const
{
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return {};
    switch (codigo) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados \"%1\" está bloqueado por outro programa. Feche o outro programa "
                              "(ou aguarde) e tente de novo.")
            .arg(caminho);
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados \"%1\" está somente para leitura: o arquivo ou a sua pasta não "
                              "permitem gravação.")
            .arg(caminho);
    case SQLITE_CORRUPT:
        return QStringLiteral("O banco de dados \"%1\" está danificado.").arg(caminho);
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo \"%1\" não é um banco de dados.").arg(caminho);
    case SQLITE_FULL:
        return QStringLiteral("Não há espaço no disco do banco de dados \"%1\".").arg(caminho);
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o banco de dados \"%1\": verifique se o arquivo existe e se "
                              "há permissão de acesso a ele e à sua pasta.")
            .arg(caminho);
    case SQLITE_IOERR:
        return QStringLiteral("Houve um erro de leitura ou gravação no banco de dados \"%1\".").arg(caminho);
    default:
        return {};
    }
}

void DialetoSqlite::restringeScript(QSqlDatabase& db, bool ativo) const
{
    if (sqlite3* h = handleSqlite(db)) {
        sqlite3_set_authorizer(h, ativo ? autorizaScript : nullptr, nullptr);
        // Never on by default; said here so that no build option turns it on.
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    }
}

bool DialetoSqlite::emTransacao(QSqlDatabase& db) const
{
    sqlite3* h = handleSqlite(db);
    return h && sqlite3_get_autocommit(h) == 0;
}

QString DialetoSqlite::verificaIntegridade(QSqlDatabase& db, bool completa) const
{
    QSqlQuery q(db);
    // A handful of findings is enough to tell the user; the check stops there.
    if (!q.exec(completa ? QStringLiteral("pragma integrity_check(20)") : QStringLiteral("pragma quick_check(20)"))) {
        const QSqlError e = q.lastError();
        return e.databaseText().isEmpty() ? e.text() : e.databaseText();
    }
    QStringList achados;
    while (q.next())
        achados << q.value(0).toString();
    if (achados == QStringList{QStringLiteral("ok")})
        return {};
    return achados.isEmpty() ? QStringLiteral("a verificação não devolveu resultado") : achados.join(QLatin1Char('\n'));
}

std::unique_ptr<Dialeto> DialetoPara(const QString& caminho)
{
    if (DialetoPostgres().reconhece(caminho))
        return std::make_unique<DialetoPostgres>();
    return std::make_unique<DialetoSqlite>();
}

// Age in whole years today from a day-count birth date: the birthday of this
// year counts from its day on.
#define IDADE(col)                                                                                           \
    "(cast(strftime('%Y','now','localtime') as integer) - cast(strftime('%Y'," col " + " JULIANO_1899            \
    ") as integer) - (strftime('%m-%d','now','localtime') < strftime('%m-%d'," col " + " JULIANO_1899 ")))"

namespace {

QString ViewInscricoes()
{
    // Inscriptions with the names of what they refer to; one row per
    // inscription, with or without a category.
    return QStringLiteral("create view cpilotosbateria as "
                          "select pb.id, pb.idbateria, pb.idpiloto, pb.idveiculo, pb.idcategoria, pb.numero, "
                          "pb.equipe, pb.posicaolargada, pb.posicaofinal, pb.posicaofinalcategoria, "
                          "pb.transponder, "
                          "p.nome as piloto, p.cidade, p.patrocinio, " IDADE("p.nascimento") " as idade, "
                          "b.descricao as bateria, v.descricao as veiculo, c.descricao as categoria "
                          "from pilotosbateria pb "
                          "join pilotos p on p.id = pb.idpiloto "
                          "join baterias b on b.id = pb.idbateria "
                          "join veiculos v on v.id = pb.idveiculo "
                          "left join categorias c on c.id = pb.idcategoria");
}

QString ViewTempos()
{
    // Passings with their inscription and heat; passings without driver
    // have an empty heat, number and driver. A decoder passing of a
    // transponder no inscription carries names the transponder.
    return QStringLiteral("create view ctempos as "
                          "select t.id, t.data, t.idpilotobateria, t.volta, t.tempo, t.tipo, t.transponder, "
                          "pb.idbateria, pb.numero, p.nome as piloto, "
                          "case when t.tipo = 0 then 'Volta' "
                          "when t.tipo = 1 and t.transponder is not null "
                          "then 'Passagem sem piloto (transponder ' || t.transponder || ')' "
                          "when t.tipo = 1 then 'Passagem sem piloto' "
                          "when t.tipo = 2 then 'Abaixo do tempo mínimo (não contada)' "
                          "when t.volta = 0 then 'Largada' "
                          "else 'Passagem' end as descricaotipo "
                          "from tempos t "
                          "left join pilotosbateria pb on pb.id = t.idpilotobateria "
                          "left join pilotos p on p.id = pb.idpiloto");
}

// Every passing a transponder decoder sent, written before anything else is
// done with it, also when no heat is being timed. A passing is known by its
// decoder, its number and its decoder time: a resend of the same passing is
// stored once, while a decoder that restarted (and numbers from 1 again)
// never has its new passings taken for old ones. tempodecodificador is the
// decoder's clock in microseconds; recebidaem the workstation's instant of
// arrival; idtempo the passing of the timing it became, when it became one.
QString PassagensDecodificador()
{
    return QStringLiteral(R"(create table passagensdecodificador (
  id integer primary key autoincrement,
  iddecodificador integer not null,
  numero integer not null,
  transponder integer not null,
  tempodecodificador integer not null,
  recebidaem real not null,
  idtempo integer references tempos(id) on delete set null,
  unique (iddecodificador, numero, tempodecodificador)))");
}

} // namespace

// Version 1 files gain what version 2 added. Files written while version 2
// was being built may already hold part of it, so each piece is added only
// where it is missing; the views are written again as this schema has them.
QStringList DialetoSqlite::atualizacao(QSqlDatabase& db, int versao) const
{
    QStringList passos;
    if (versao >= 2)
        return passos;
    const QStringList novo = esquema();
    auto doEsquema = [&novo](const QString& inicio) {
        QStringList achados;
        for (const QString& sql : novo)
            if (sql.trimmed().startsWith(inicio, Qt::CaseInsensitive))
                achados << sql;
        return achados;
    };
    if (!db.record(QStringLiteral("pilotosbateria")).contains(QStringLiteral("transponder"))) {
        passos << QStringLiteral("alter table pilotosbateria add column transponder integer")
               << QStringLiteral("alter table tempos add column transponder integer");
        passos << doEsquema(QStringLiteral("create table passagensdecodificador"));
        passos << QStringLiteral("drop view if exists cpilotosbateria")
               << doEsquema(QStringLiteral("create view cpilotosbateria"));
        passos << QStringLiteral("drop view if exists ctempos") << doEsquema(QStringLiteral("create view ctempos"));
    }
    if (db.record(QStringLiteral("alteracoes")).isEmpty()) {
        passos << doEsquema(QStringLiteral("create table alteracoes"));
        passos << doEsquema(QStringLiteral("create trigger"));
    }
    return passos;
}

QStringList DialetoSqlite::esquema() const
{
    return {
        QStringLiteral(R"(create table eventos (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50),
  datainicio real,
  datafinal real,
  cidade text check (length(cidade) <= 50),
  uf text check (length(uf) <= 2),
  promocao text check (length(promocao) <= 50),
  telefone text check (length(telefone) <= 20),
  fax text check (length(fax) <= 20),
  celular text check (length(celular) <= 20)))"),

        QStringLiteral(R"(create table campeonatos (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50)))"),

        QStringLiteral(R"(create table baterias (
  id integer primary key autoincrement,
  idevento integer not null references eventos(id) on delete cascade,
  descricao text check (length(descricao) <= 50),
  inicioprogramado real,
  inicio real,
  duracaotempo real,
  duracaovoltas real,
  tamanhopista real,
  idcampeonato integer references campeonatos(id) on delete set null,
  tempominimo integer))"),

        QStringLiteral(R"(create table pilotos (
  id integer primary key autoincrement,
  nome text check (length(nome) <= 50),
  apelido text check (length(apelido) <= 20),
  nascimento real,
  cidade text check (length(cidade) <= 50),
  uf text check (length(uf) <= 2),
  rg text check (length(rg) <= 20),
  cpf text check (length(cpf) <= 14),
  estadocivil text check (length(estadocivil) <= 8),
  endereco text check (length(endereco) <= 50),
  numero text check (length(numero) <= 5),
  bairro text check (length(bairro) <= 50),
  complemento text check (length(complemento) <= 20),
  cep text check (length(cep) <= 10),
  telefone text check (length(telefone) <= 20),
  telefonecontato text check (length(telefonecontato) <= 20),
  celular text check (length(celular) <= 20),
  tiposangue text check (length(tiposangue) <= 3),
  nomeresponsavel text check (length(nomeresponsavel) <= 50),
  rgresponsavel text check (length(rgresponsavel) <= 20),
  cpfresponsavel text check (length(cpfresponsavel) <= 14),
  email text check (length(email) <= 100),
  mae text check (length(mae) <= 50),
  pai text check (length(pai) <= 50),
  patrocinio text check (length(patrocinio) <= 250)))"),

        QStringLiteral(R"(create table categorias (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50)))"),

        QStringLiteral(R"(create table marcas (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50)))"),

        QStringLiteral(R"(create table veiculos (
  id integer primary key autoincrement,
  idmarca integer not null references marcas(id) on delete cascade,
  descricao text check (length(descricao) <= 50),
  categoria text check (length(categoria) <= 50)))"),

        QStringLiteral(R"(create table pilotosbateria (
  id integer primary key autoincrement,
  idbateria integer not null references baterias(id) on delete cascade,
  idpiloto integer not null references pilotos(id) on delete cascade,
  idveiculo integer not null references veiculos(id) on delete cascade,
  idcategoria integer references categorias(id) on delete set null,
  numero text check (length(numero) <= 10),
  equipe text check (length(equipe) <= 50),
  posicaolargada integer,
  posicaofinal integer,
  posicaofinalcategoria integer,
  transponder integer))"),

        // tipo stays empty on the start rows (lap 0), which are inserted without it.
        QStringLiteral(R"(create table tempos (
  id integer primary key autoincrement,
  data real,
  idpilotobateria integer references pilotosbateria(id) on delete cascade,
  volta integer,
  tempo integer,
  tipo integer,
  transponder integer))"),

        PassagensDecodificador(),

        QStringLiteral(R"(create table pontuacaobateria (
  id integer primary key autoincrement,
  idbateria integer not null references baterias(id) on delete cascade,
  posicao integer,
  pontos integer))"),

        QStringLiteral(R"(create table modelos (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50),
  tipo integer,
  modelo text))"),

        QStringLiteral(R"(create table usuarios (
  id integer primary key autoincrement,
  nome text check (length(nome) <= 20),
  senha text,
  nivel integer))"),

        QStringLiteral(R"(create table configuracoes (
  id integer primary key autoincrement,
  empresa text check (length(empresa) <= 50),
  endereco text check (length(endereco) <= 50),
  numero text check (length(numero) <= 10),
  complemento text check (length(complemento) <= 20),
  bairro text check (length(bairro) <= 50),
  cidade text check (length(cidade) <= 50),
  uf text check (length(uf) <= 2),
  cnpj text check (length(cnpj) <= 18),
  permiteinsert integer not null default 0,
  permiteclick integer not null default 0,
  permitemanipulacao integer not null default 0))"),

        // Indexes for the statements that run often: passings by inscription
        // and lap (lap entry, standings), passings by instant (history of the
        // passings without driver), inscriptions by heat, heats by event, and
        // the referencing columns of the cascading deletes.
        QStringLiteral("create index tempos_inscricao on tempos (idpilotobateria, volta, tipo, tempo)"),
        QStringLiteral("create index tempos_data on tempos (data)"),
        // Passings of an inscription by instant: the history of a heat in
        // time order, the passings without driver since a heat's start
        // (idpilotobateria is null) and the passings since the scheduled end
        // (additional laps), each read without going through the whole heat.
        QStringLiteral("create index tempos_inscricao_data on tempos (idpilotobateria, data)"),
        QStringLiteral("create index pilotosbateria_bateria on pilotosbateria (idbateria, posicaolargada)"),
        QStringLiteral("create index pilotosbateria_piloto on pilotosbateria (idpiloto)"),
        QStringLiteral("create index pilotosbateria_veiculo on pilotosbateria (idveiculo)"),
        QStringLiteral("create index pilotosbateria_categoria on pilotosbateria (idcategoria)"),
        QStringLiteral("create index baterias_evento on baterias (idevento)"),
        QStringLiteral("create index baterias_campeonato on baterias (idcampeonato)"),
        QStringLiteral("create index veiculos_marca on veiculos (idmarca)"),
        QStringLiteral("create index pontuacaobateria_bateria on pontuacaobateria (idbateria, posicao)"),
        QStringLiteral("create index pilotos_nome on pilotos (nome)"),

        ViewInscricoes(),

        QStringLiteral("create view cveiculos as "
                       "select v.id, v.descricao, m.descricao as marca, v.categoria, v.idmarca "
                       "from veiculos v join marcas m on m.id = v.idmarca"),

        // Live standings, one row per inscription. voltas is the highest lap
        // number; tempototal the sum of the counted laps, which is the time from
        // the start to the last counted crossing because every counted lap is
        // timed from the previous counted one; melhortempo the lowest counted
        // lap; melhortempobateria the lowest counted lap of the whole heat.
        QStringLiteral("create view cdisplay as "
                       "select s.*, coalesce(min(nullif(s.melhortempo, 0)) over (partition by s.idbateria), 0) "
                       "as melhortempobateria from ("
                       "select pb.idbateria, pb.id as idpilotobateria, p.nome as piloto, pb.numero, "
                       "c.descricao as categoria, coalesce(pb.posicaolargada, 0) as posicaolargada, "
                       "coalesce((select max(t.volta) from tempos t where t.idpilotobateria = pb.id), 0) as voltas, "
                       "coalesce((select sum(t.tempo) from tempos t where t.idpilotobateria = pb.id "
                       "and t.tipo = 0 and t.volta > 0), 0) as tempototal, "
                       "coalesce((select min(t.tempo) from tempos t where t.idpilotobateria = pb.id "
                       "and t.tipo = 0 and t.volta > 0), 0) as melhortempo "
                       "from pilotosbateria pb "
                       "join pilotos p on p.id = pb.idpiloto "
                       "left join categorias c on c.id = pb.idcategoria) s"),

        ViewTempos(),

        // Championship points per driver and category. A heat's points table
        // is read with the final position within the category, since the
        // standings are shown and ranked per category. Only drivers who scored
        // appear.
        QStringLiteral("create view cpontuacaocampeonato as "
                       "select b.idcampeonato, ca.descricao, pb.idcategoria, c.descricao as categoria, "
                       "pb.idpiloto, p.nome as piloto, sum(pt.pontos) as pontos "
                       "from pilotosbateria pb "
                       "join baterias b on b.id = pb.idbateria "
                       "join campeonatos ca on ca.id = b.idcampeonato "
                       "join pilotos p on p.id = pb.idpiloto "
                       "left join categorias c on c.id = pb.idcategoria "
                       "join pontuacaobateria pt on pt.idbateria = b.id and pt.posicao = pb.posicaofinalcategoria "
                       "where pb.posicaofinalcategoria > 0 "
                       "group by b.idcampeonato, ca.descricao, pb.idcategoria, c.descricao, pb.idpiloto, p.nome "
                       "having sum(pt.pontos) > 0"),

        // The change record the workstations follow: every correction or
        // removal of a passing and every change or removal of an inscription,
        // and every change of a driver or category leaves a row here. New rows
        // need none: new passings are read by id, new inscriptions counted.
        // A timing screen that finds nothing new has nothing to read again.
        QStringLiteral(R"(create table alteracoes (
  id integer primary key autoincrement,
  tabela text,
  idregistro integer))"),
        QStringLiteral("create trigger tempos_alterado after update on tempos begin "
                       "insert into alteracoes (tabela, idregistro) values ('tempos', old.id); end"),
        QStringLiteral("create trigger tempos_excluido after delete on tempos begin "
                       "insert into alteracoes (tabela, idregistro) values ('tempos', old.id); end"),
        QStringLiteral("create trigger pilotosbateria_alterado after update on pilotosbateria begin "
                       "insert into alteracoes (tabela, idregistro) values ('pilotosbateria', old.id); end"),
        QStringLiteral("create trigger pilotosbateria_excluido after delete on pilotosbateria begin "
                       "insert into alteracoes (tabela, idregistro) values ('pilotosbateria', old.id); end"),
        QStringLiteral("create trigger pilotos_alterado after update on pilotos begin "
                       "insert into alteracoes (tabela, idregistro) values ('pilotos', old.id); end"),
        QStringLiteral("create trigger categorias_alterado after update on categorias begin "
                       "insert into alteracoes (tabela, idregistro) values ('categorias', old.id); end"),
    };
}
