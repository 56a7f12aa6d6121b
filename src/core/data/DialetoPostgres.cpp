#include "core/data/Database.h"
#include "core/data/Dialeto.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>

namespace {

// The workstation's own zone, so that the server's clock gives the same local
// day count as the workstation would.
void ajustaFuso(QSqlDatabase& db)
{
    const QString fuso = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (fuso.isEmpty())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select set_config('TimeZone', ?, false)"));
    q.addBindValue(fuso);
    // A zone the server does not know leaves the server's own.
    q.exec();
}

} // namespace

ConexaoServidor ConexaoServidor::de(const QString& caminho)
{
    ConexaoServidor c;
    const QUrl url(caminho.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QLatin1String("postgresql") && esquema != QLatin1String("postgres")))
        return c;
    c.servidor = url.host();
    c.porta = url.port(5432);
    QString banco = url.path();
    if (banco.startsWith(QLatin1Char('/')))
        banco.remove(0, 1);
    c.banco = banco;
    c.usuario = url.userName();
    c.senha = url.password();
    c.valida = !c.servidor.isEmpty() && !c.banco.isEmpty() && !banco.contains(QLatin1Char('/'));
    return c;
}

QString ConexaoServidor::caminho() const
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(servidor);
    if (porta != 5432)
        url.setPort(porta);
    url.setUserName(usuario);
    url.setPath(QLatin1Char('/') + banco);
    return url.toString();
}

QString DialetoPostgres::caminhoExibido(const QString& caminho) const
{
    const ConexaoServidor c = ConexaoServidor::de(caminho);
    return c.valida ? c.caminho() : caminho;
}

void DialetoPostgres::configura(QSqlDatabase& db, const QString& caminho, const QString& senha) const
{
    const ConexaoServidor c = ConexaoServidor::de(caminho);
    db.setHostName(c.servidor);
    db.setPort(c.porta);
    db.setDatabaseName(c.banco);
    db.setUserName(c.usuario);
    // The password of the settings wins over one written into the address.
    db.setPassword(senha.isEmpty() ? c.senha : senha);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=trevolk"));
}

void DialetoPostgres::prepara(QSqlDatabase& db) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from information_schema.tables")) || !q.next())
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    q.exec(QStringLiteral("set client_min_messages = warning"));
    ajustaFuso(db);
}

QString DialetoPostgres::agora() const
{
    // clock_timestamp, not now(): now() stays put for a whole transaction.
    return QStringLiteral("(extract(epoch from date_trunc('milliseconds', clock_timestamp()::timestamp) "
                          "- timestamp '1899-12-30') / 86400.0)::double precision");
}

QString DialetoPostgres::dobraCaixa(const QString& expressao) const
{
    // ICU's root locale folds every letter, accented ones included, whatever
    // the locale the database was created with.
    return QStringLiteral("lower(cast(%1 as text) collate \"und-x-icu\")").arg(expressao);
}

QString DialetoPostgres::leVersaoSql() const
{
    return QStringLiteral("select coalesce(max(versao), 0) from versaoesquema");
}

QString DialetoPostgres::gravaVersaoSql(int versao) const
{
    return QStringLiteral("insert into versaoesquema (id, versao) values (1, %1) "
                          "on conflict (id) do update set versao = excluded.versao")
        .arg(versao);
}

bool DialetoPostgres::reconhece(const QString& caminho) const
{
    const QString c = caminho.trimmed().toLower();
    return c.startsWith(QLatin1String("postgresql://")) || c.startsWith(QLatin1String("postgres://"));
}

QString DialetoPostgres::sequenciaSql(const QString& tabela) const
{
    return QStringLiteral("select setval(pg_get_serial_sequence('%1', 'id'), coalesce(max(id), 0) + 1, false) "
                          "from %1")
        .arg(tabela);
}

namespace {

// A passing recorded in one trip to the server, as the program records it
// statement by statement on a file (GravaPassagemDaInscricao): the car's row
// locked, its highest lap read, the next lap (or, sooner than the minimum
// after it, the same lap, not counted) written. Run on its own it commits
// with the insert. The lap time is MilissegundosEntre: whole milliseconds of
// the day-count difference, with the same 0.005 ms tolerance.
QString funcaoPassagem()
{
    return QStringLiteral(
        "create or replace function trevolk_passagem(p_bateria bigint, p_inscricao bigint, p_numero text, "
        "p_instante double precision, p_inicio double precision, p_tempominimo bigint) "
        "returns table (r_id bigint, r_inscricao bigint, r_volta bigint, r_tempo bigint, r_tipo bigint) "
        "language plpgsql as $$ "
        "declare "
        "v_inscricao bigint := nullif(p_inscricao, 0); "
        "v_volta bigint; "
        "v_data double precision; "
        "v_anterior bigint := 0; "
        "v_tempo double precision; "
        "v_tipo bigint := 0; "
        "v_id bigint; "
        "begin "
        "if v_inscricao is null and coalesce(p_numero, '') <> '' then "
        "select pb.id into v_inscricao from pilotosbateria pb "
        "where lower(cast(pb.numero as text) collate \"und-x-icu\") = "
        "lower(cast(p_numero as text) collate \"und-x-icu\") and pb.idbateria = p_bateria "
        "order by pb.id limit 1; "
        "end if; "
        "if v_inscricao is null then "
        "insert into tempos (data, tipo) values (p_instante, 1) returning tempos.id into v_id; "
        "return query select v_id, 0::bigint, null::bigint, null::bigint, 1::bigint; "
        "return; "
        "end if; "
        "perform 1 from pilotosbateria pb where pb.id = v_inscricao for update; "
        "select t.volta, t.data into v_volta, v_data from tempos t where t.idpilotobateria = v_inscricao "
        "and t.volta = (select max(t2.volta) from tempos t2 where t2.idpilotobateria = v_inscricao) "
        "order by case when t.tipo = 2 then 1 else 0 end, t.data desc, t.id desc limit 1; "
        "if found then "
        "v_anterior := v_volta; "
        "v_volta := v_volta + 1; "
        "v_tempo := trunc(abs(p_instante - v_data) * 86400000.0 + 0.005); "
        "else "
        "v_volta := 0; "
        "v_tempo := case when p_inicio is null then 0 "
        "else trunc(abs(p_instante - p_inicio) * 86400000.0 + 0.005) end; "
        "end if; "
        "if v_tempo < p_tempominimo then "
        "v_tipo := 2; "
        "v_volta := v_anterior; "
        "end if; "
        // The column holds 32 bits; no real lap comes near 24 days.
        "v_tempo := least(v_tempo, 2147483647); "
        "insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
        "values (p_instante, v_inscricao, v_volta, v_tempo::bigint, v_tipo) returning tempos.id into v_id; "
        "return query select v_id, v_inscricao, v_volta, v_tempo::bigint, v_tipo; "
        "end $$");
}

// A typed passing and what the workstation reads after it, in one trip: the
// heat's row (read before the write, which times the lap from it), the
// passing written by trevolk_passagem, then the change mark and the first
// page of passings newer than p_desde or among the ids p_lacunas (a list
// "1,2,3") as they stand with the new one, all in the row shape the
// workstation reads apart on SQLite. No row when the heat is not there. The
// newer ids and the awaited ones are two reads, each on the key: as one
// condition ("newer or awaited") the plan kept for the function walks the
// whole table.
// p_dica is the inscription the workstation takes the number for; it is used
// only when it still has that number in that heat, else the number is looked
// up as trevolk_passagem does.
QString funcaoLancamento()
{
    return QStringLiteral(
        "create or replace function trevolk_lancamento(p_bateria bigint, p_dica bigint, p_numero text, "
        "p_instante double precision, p_desde bigint, p_lacunas text) "
        "returns table (g_id bigint, g_inscricao bigint, g_volta bigint, g_tempo bigint, g_tipo bigint, "
        "b_descricao text, b_inicio double precision, b_duracaotempo double precision, "
        "b_duracaovoltas double precision, b_tamanhopista double precision, b_tempominimo bigint, "
        "m_tempo bigint, m_alteracao bigint, m_inscricoes bigint, "
        "id bigint, data double precision, idpilotobateria bigint, volta bigint, tempo bigint, tipo bigint, "
        "transponder bigint, idbateria bigint, numero text, piloto text, descricaotipo text) "
        "language plpgsql as $$ "
        "#variable_conflict use_column\n"
        "declare "
        "b record; "
        "g record; "
        "v_inscricao bigint; "
        "begin "
        "select bt.descricao, bt.inicio, bt.duracaotempo, bt.duracaovoltas, bt.tamanhopista, bt.tempominimo "
        "into b from baterias bt where bt.id = p_bateria; "
        "if not found then "
        "return; "
        "end if; "
        "if p_dica > 0 then "
        "select pb.id into v_inscricao from pilotosbateria pb where pb.id = p_dica and pb.idbateria = p_bateria "
        "and lower(cast(pb.numero as text) collate \"und-x-icu\") = "
        "lower(cast(p_numero as text) collate \"und-x-icu\"); "
        "end if; "
        "select * into g from trevolk_passagem(p_bateria, coalesce(v_inscricao, 0), p_numero, p_instante, "
        "b.inicio, coalesce(b.tempominimo, 0)::bigint); "
        "return query select g.r_id, g.r_inscricao, g.r_volta, g.r_tempo, g.r_tipo, "
        "b.descricao::text, b.inicio::double precision, b.duracaotempo::double precision, "
        "b.duracaovoltas::double precision, b.tamanhopista::double precision, b.tempominimo::bigint, "
        "m.m_tempo, m.m_alteracao, m.m_inscricoes, "
        "t.id, t.data, t.idpilotobateria, t.volta, t.tempo, t.tipo, t.transponder, t.idbateria, "
        "t.numero::text, t.piloto::text, t.descricaotipo::text "
        "from (select (select coalesce(max(x.id), 0) from tempos x) as m_tempo, "
        "(select coalesce(max(a.id), 0) from alteracoes a) as m_alteracao, "
        "(select count(*) from pilotosbateria pb where pb.idbateria = p_bateria) as m_inscricoes) m "
        "left join (select u.* from ((select c.* from ctempos c where c.id > p_desde order by c.id limit 20) "
        "union all (select c.* from ctempos c where c.id = any(string_to_array(p_lacunas, ',')::bigint[]) "
        "and c.id <= p_desde)) u order by u.id limit 20) t on true "
        "order by t.id; "
        "end $$");
}

} // namespace

QStringList DialetoPostgres::atualizacao(QSqlDatabase& db, int versao) const
{
    Q_UNUSED(db);
    QStringList passos;
    if (versao < 3)
        passos << funcaoPassagem();
    if (versao < 4)
        passos << funcaoLancamento();
    return passos;
}

// The tables and views are the SQLite ones with the engine's own types and
// functions: an identity key for the autoincrement key, double precision for
// real, and the age from the birth date's day count with the server's age().
QStringList DialetoPostgres::esquema() const
{
    static const QRegularExpression real(QStringLiteral("\\breal\\b"));
    static const QRegularExpression inteiro(QStringLiteral("\\binteger\\b"));
    static const QRegularExpression idade(QStringLiteral(
        "\\(cast\\(strftime\\('%Y','now','localtime'\\) as integer\\) - cast\\(strftime\\('%Y',([a-z_.]+) \\+ "
        "2415018\\.5\\) as integer\\) - \\(strftime\\('%m-%d','now','localtime'\\) < strftime\\('%m-%d',\\1 \\+ "
        "2415018\\.5\\)\\)\\)"));
    QStringList sql;
    for (QString s : DialetoSqlite().esquema()) {
        // The triggers are written below in the server's own language.
        if (s.startsWith(QLatin1String("create trigger")))
            continue;
        s.replace(QStringLiteral("integer primary key autoincrement"),
                  QStringLiteral("integer generated by default as identity primary key"));
        s.replace(real, QStringLiteral("double precision"));
        // SQLite's integers hold 64 bits (transponder numbers, decoder times
        // in microseconds): so do the server's columns.
        if (s.startsWith(QLatin1String("create table")))
            s.replace(inteiro, QStringLiteral("bigint"));
        s.replace(idade, QStringLiteral("extract(year from age(current_date, date '1899-12-30' + "
                                        "cast(floor(\\1) as integer)))::integer"));
        sql << s;
    }
    sql << QStringLiteral("create table versaoesquema (id integer primary key check (id = 1), versao integer not null)");
    // The change record, and a notification on the channel "trevolk" for
    // every commit that touched the passings or the inscriptions, so other
    // workstations read what changed at once instead of at their next tick.
    sql << QStringLiteral("create function trevolk_alteracao() returns trigger language plpgsql as $$ "
                          "begin "
                          // No key is drawn on an insert: the program reads the new
                          // row's id as the session's last drawn key.
                          "if tg_op <> 'INSERT' then "
                          "insert into alteracoes (tabela, idregistro) values "
                          "(tg_table_name, old.id); "
                          "end if; "
                          "perform pg_notify('trevolk', tg_table_name); "
                          "return null; "
                          "end $$");
    const struct {
        const char* nome;
        const char* quando;
        const char* tabela;
    } gatilhos[] = {
        {"tempos_incluido", "insert", "tempos"},
        {"tempos_alterado", "update", "tempos"},
        {"tempos_excluido", "delete", "tempos"},
        {"pilotosbateria_incluido", "insert", "pilotosbateria"},
        {"pilotosbateria_alterado", "update", "pilotosbateria"},
        {"pilotosbateria_excluido", "delete", "pilotosbateria"},
        {"pilotos_alterado", "update", "pilotos"},
        {"categorias_alterado", "update", "categorias"},
    };
    for (const auto& g : gatilhos)
        sql << QStringLiteral("create trigger %1 after %2 on %3 for each row execute function trevolk_alteracao()")
                   .arg(QLatin1String(g.nome), QLatin1String(g.quando), QLatin1String(g.tabela));
    sql << funcaoPassagem() << funcaoLancamento();
    return sql;
}
