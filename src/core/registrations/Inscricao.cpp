#include "core/registrations/Inscricao.h"

#include <QSqlQuery>

namespace Inscricao {

qint64 ProximaPosicaoLargada(Database& db, qint64 idbateria)
{
    // The aggregate gives an empty value when the heat has no inscription.
    const QVariant v = db.valor(
        QStringLiteral(
            "select (max(posicaolargada)+1) as posicaolargada from pilotosbateria where idbateria=?"),
        {idbateria});
    return v.isNull() || !v.isValid() ? 1 : v.toLongLong();
}

QVariant LeInteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

namespace {
bool maiorQueZero(const QVariant& v)
{
    return !v.isNull() && v.isValid() && v.toLongLong() > 0;
}

// First driver name the statement returns, or a null value when none.
QVariant primeiroPiloto(Database& db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = db.executa(sql, valores);
    if (!q.next())
        return {};
    return QVariant(q.value(0).toString());
}
} // namespace

Checagem Checa(Database& db, const Dados& d)
{
    Checagem r;
    auto recusa = [&r](Campo campo, const QString& mensagem) {
        r.campo = campo;
        r.mensagem = mensagem;
        return r;
    };
    const bool nova = d.id <= 0;

    if (d.posicaolargada.isNull() || !d.posicaolargada.isValid() || d.posicaolargada.toLongLong() < 0)
        return recusa(Campo::Ordem, QStringLiteral("Informe a ordem de largada do piloto!"));
    if (!maiorQueZero(d.idpiloto))
        return recusa(Campo::Piloto, QStringLiteral("Informe o nome do piloto!"));
    if (!maiorQueZero(d.idveiculo))
        return recusa(Campo::Veiculo, QStringLiteral("Informe o veículo utilizado pelo piloto!"));
    if (d.numero.isEmpty())
        return recusa(Campo::Numero, QStringLiteral("Informe o número do piloto!"));

    const qint64 posicao = d.posicaolargada.toLongLong();
    const QString propria = nova ? QString() : QStringLiteral(" and id<>?");
    auto comPropria = [&](QVariantList valores) {
        if (!nova)
            valores << d.id;
        return valores;
    };

    const QVariant naPosicao = primeiroPiloto(
        db,
        QStringLiteral("select piloto from cpilotosbateria where posicaolargada<>0 and posicaolargada=? "
                       "and idbateria=?") +
            propria + QStringLiteral(" order by id"),
        comPropria({posicao, d.idbateria}));
    if (naPosicao.isValid())
        return recusa(Campo::Ordem, QStringLiteral("Já existe um outro piloto (") + naPosicao.toString() +
                                        QStringLiteral(") usando a mesma posicaolargada de largada '") +
                                        QString::number(posicao) + QStringLiteral("'!"));

    if (db.existe(QStringLiteral("select id from pilotosbateria where idpiloto=? and idbateria=?") + propria,
                  comPropria({d.idpiloto, d.idbateria})))
        return recusa(Campo::Piloto,
                      QStringLiteral("O piloto já foi cadastrado anteriormente para esta bateria!"));

    // Race numbers compare as the other texts do: letter case and accents aside.
    const QVariant comNumero =
        primeiroPiloto(db,
                       QStringLiteral("select piloto from cpilotosbateria where ") +
                           db.dialeto().dobraCaixa(QStringLiteral("numero")) + QStringLiteral("=") +
                           db.dialeto().dobraCaixa(QStringLiteral("?")) + QStringLiteral(" and idbateria=?") +
                           propria + QStringLiteral(" order by id"),
                       comPropria({d.numero, d.idbateria}));
    if (comNumero.isValid())
        return recusa(Campo::Numero, QStringLiteral("Já existe um outro piloto (") + comNumero.toString() +
                                         QStringLiteral(") usando o número '") + d.numero +
                                         QStringLiteral("'!"));

    if (!d.transponder.trimmed().isEmpty()) {
        const QVariant transponder = LeTransponder(d.transponder);
        if (transponder.isNull())
            return recusa(Campo::Transponder,
                          QStringLiteral("Informe o transponder somente com números (de 1 a 4294967295)!"));
        const QVariant comTransponder = primeiroPiloto(
            db,
            QStringLiteral("select piloto from cpilotosbateria where transponder=? and idbateria=?") + propria +
                QStringLiteral(" order by id"),
            comPropria({transponder, d.idbateria}));
        if (comTransponder.isValid())
            return recusa(Campo::Transponder, QStringLiteral("Já existe um outro piloto (") +
                                                  comTransponder.toString() +
                                                  QStringLiteral(") usando o transponder '") +
                                                  transponder.toString() + QStringLiteral("'!"));
    }
    return r;
}

QVariant LeTransponder(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok);
    if (!ok || v == 0 || v > 0xFFFFFFFFULL)
        return {};
    return QVariant(qint64(v));
}

QVariant TransponderAnterior(Database& db, qint64 idpiloto)
{
    return db.valor(QStringLiteral("select transponder from pilotosbateria where idpiloto=? "
                                   "and transponder is not null and transponder>0 order by id desc limit 1"),
                    {idpiloto});
}

QString SqlInscricoesDoPiloto()
{
    return QStringLiteral("select * from cpilotosbateria where idpiloto=? and idbateria in "
                          "(select id from baterias where idevento=?) order by bateria");
}

QString SqlNenhumaInscricao()
{
    return QStringLiteral("select * from cpilotosbateria where idpiloto=-1");
}

void AbreInscricoesDoPiloto(Dataset& inscricoes, const QVariant& idpiloto, const QVariant& idevento)
{
    inscricoes.setSqlEAbre(SqlInscricoesDoPiloto(), {idpiloto, idevento});
}

void AbreSemInscricoes(Dataset& inscricoes) { inscricoes.setSqlEAbre(SqlNenhumaInscricao()); }

QString TextoAdicionarSemSalvar()
{
    return QStringLiteral(
        "Confirme o cadastro do piloto na bateria atual antes de adicioná-lo em outras baterias");
}

QString TextoConfirmaExclusao(const QString& bateria)
{
    return QStringLiteral("Confirma a exclusão do piloto selecionado da bateria '") + bateria +
           QStringLiteral("'?");
}

Adicao Adiciona(Database& db, const Origem& o, qint64 idbateria)
{
    Adicao r;
    if (db.existe(QStringLiteral("select id from pilotosbateria where idpiloto=? and idbateria=?"),
                  {o.idpiloto, idbateria})) {
        r.mensagem =
            QStringLiteral("O piloto selecionado já foi cadastrado anteriormente na bateria selecionada!");
        return r;
    }
    const qint64 posicao = ProximaPosicaoLargada(db, idbateria);
    QVariant transponder = maiorQueZero(o.transponder) ? o.transponder : QVariant();
    if (transponder.isValid() &&
        db.existe(QStringLiteral("select id from pilotosbateria where transponder=? and idbateria=?"),
                  {transponder, idbateria}))
        transponder = QVariant();
    QSqlQuery q =
        db.executa(QStringLiteral("insert into pilotosbateria "
                                  "(idbateria, idpiloto, idveiculo, numero, equipe, posicaolargada, transponder) "
                                  "values (?, ?, ?, ?, ?, ?, ?)"),
                   {idbateria, o.idpiloto, o.idveiculo, o.numero, o.equipe, posicao, transponder});
    r.id = q.lastInsertId().toLongLong();
    return r;
}

void Exclui(Database& db, qint64 id)
{
    db.executa(QStringLiteral("delete from pilotosbateria where id=?"), {id});
}

void Abre(Dataset& inscricao, const QVariant& id)
{
    inscricao.setSqlEAbre(QStringLiteral("select * from pilotosbateria where id=?"), {id});
}

void AbreVazia(Dataset& inscricao) { inscricao.setSqlEAbre(QStringLiteral("select * from pilotosbateria where id=-1")); }

void AbreVeiculos(Dataset& veiculos) { veiculos.setSqlEAbre(QStringLiteral("select * from veiculos order by descricao")); }

void AbreCategorias(Dataset& categorias)
{
    categorias.setSqlEAbre(QStringLiteral("select * from categorias order by descricao"));
}

bool Existe(Database& db, const QVariant& id)
{
    return db.existe(QStringLiteral("select id from pilotosbateria where id=?"), {id});
}

QString NomePiloto(Database& db, const QVariant& id)
{
    return db.valor(QStringLiteral("select piloto from cpilotosbateria where id=?"), {id}).toString();
}

} // namespace Inscricao
