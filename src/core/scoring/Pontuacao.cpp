#include "core/scoring/Pontuacao.h"

#include "core/common/Mensagens.h"

namespace Pontuacao {

namespace {

bool vazio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// A position as the database compares it: a whole number when the value
// reads as one, otherwise the value as given.
QVariant valorPosicao(const QVariant& posicao)
{
    bool ok = false;
    const qlonglong n = posicao.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : posicao;
}

} // namespace

const QList<TabelaPadrao>& TabelasPadrao()
{
    static const QList<TabelaPadrao> tabelas{
        {QStringLiteral("Fórmula 1"), {10, 8, 6, 5, 4, 3, 2, 1}},
        {QStringLiteral("Mundial de Moto GP"), {25, 20, 16, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {QStringLiteral("Mundial de Motocross"),
         {25, 22, 20, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {QStringLiteral("Stock Car"), {25, 20, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    return tabelas;
}

void AbreDaBateria(Dataset& pontuacao, const QVariant& idbateria)
{
    pontuacao.setSqlEAbre(QStringLiteral("select * from pontuacaobateria where idbateria=? order by posicao"),
                          {idbateria});
}

int Posicoes(Database& db, qint64 idbateria)
{
    return db.valor(QStringLiteral("select count(*) from pontuacaobateria where idbateria=?"), {idbateria}).toInt();
}

int PosicaoProposta(Database& db, qint64 idbateria) { return Posicoes(db, idbateria) + 1; }

QString TextoConfirmaAdocao()
{
    return QStringLiteral("Ao adotar este padrão a pontuação existente será excluída! Confirma a adoção da "
                          "pontuação selecionada?");
}

void SubstituiPelaTabela(Database& db, qint64 idbateria, const TabelaPadrao& tabela)
{
    Transacao t(db);
    db.executa(QStringLiteral("delete from pontuacaobateria where idbateria=?"), {idbateria});
    for (int i = 0; i < tabela.pontos.size(); ++i)
        db.executa(QStringLiteral("insert into pontuacaobateria (idbateria, posicao, pontos) values (?, ?, ?)"),
                   {idbateria, i + 1, tabela.pontos.at(i)});
    t.confirma();
}

bool AdotaPadrao(Database& db, qint64 idbateria, const TabelaPadrao& tabela)
{
    if (Posicoes(db, idbateria) > 0 && !Mensagens::confirma(TextoConfirmaAdocao()))
        return false;
    SubstituiPelaTabela(db, idbateria, tabela);
    return true;
}

Consulta ConsultaPosicaoDuplicada(qint64 idbateria, const QVariant& posicao, const QVariant& idProprio)
{
    if (idProprio.isValid() && !idProprio.isNull())
        return {QStringLiteral("select * from pontuacaobateria where id<>? and idbateria=? and posicao=?"),
                {idProprio, idbateria, valorPosicao(posicao)}};
    return {QStringLiteral("select * from pontuacaobateria where idbateria=? and posicao=?"),
            {idbateria, valorPosicao(posicao)}};
}

std::optional<Falha> VerificaPontuacao(Dataset& aux, qint64 idbateria, const QVariant& idProprio,
                                       const QVariant& posicao, const QVariant& pontos)
{
    if (vazio(posicao))
        return Falha{QStringLiteral("Informe a posição!"), QStringLiteral("posicao")};
    if (vazio(pontos))
        return Falha{QStringLiteral("Informe a pontuação!"), QStringLiteral("pontos")};
    if (Encontra(aux, ConsultaPosicaoDuplicada(idbateria, posicao, idProprio)))
        return Falha{QStringLiteral("Já existe uma pontação cadastrada para esta posição!"),
                     QStringLiteral("posicao")};
    return std::nullopt;
}

} // namespace Pontuacao
