#pragma once
// Rows of a meeting for the heat and inscription tests (core and windows):
// events, heats, drivers, brands, vehicles, categories and inscriptions,
// inserted with bound values. The windows' part is ui/BateriasJanelasTeste.h.

#include "core/common/Formatos.h"
#include "core/data/Database.h"

#include <QDate>
#include <QSqlQuery>

namespace BateriasTeste {

inline qint64 insere(Database& db, const QString& sql, const QVariantList& valores)
{
    return db.executa(sql, valores).lastInsertId().toLongLong();
}

inline qint64 evento(Database& db, const QString& descricao, const QDate& inicio = QDate(2006, 12, 25))
{
    return insere(db,
                  QStringLiteral("insert into eventos (descricao, datainicio, datafinal) values (?, ?, ?)"),
                  {descricao, ParaDataHora(inicio), ParaDataHora(inicio)});
}

inline qint64 bateria(Database& db, qint64 idevento, const QString& descricao,
                      const QDateTime& inicio = QDateTime(QDate(2006, 12, 25), QTime(14, 30)),
                      double duracaotempo = 10, double duracaovoltas = 2, qint64 tempominimo = 0)
{
    return insere(
        db,
        QStringLiteral("insert into baterias (idevento, descricao, inicioprogramado, duracaotempo, "
                       "duracaovoltas, tamanhopista, tempominimo) values (?, ?, ?, ?, ?, ?, ?)"),
        {idevento, descricao, ParaDataHora(inicio), duracaotempo, duracaovoltas, 1000.0, tempominimo});
}

inline qint64 piloto(Database& db, const QString& nome, const QDate& nascimento = QDate(1980, 5, 10))
{
    return insere(db, QStringLiteral("insert into pilotos (nome, nascimento, cidade) values (?, ?, ?)"),
                  {nome, ParaDataHora(nascimento), QStringLiteral("Curitiba")});
}

inline qint64 marca(Database& db, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into marcas (descricao) values (?)"), {descricao});
}

inline qint64 veiculo(Database& db, qint64 idmarca, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into veiculos (idmarca, descricao, categoria) values (?, ?, ?)"),
                  {idmarca, descricao, QStringLiteral("Kart")});
}

inline qint64 categoria(Database& db, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into categorias (descricao) values (?)"), {descricao});
}

inline qint64 campeonato(Database& db, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into campeonatos (descricao) values (?)"), {descricao});
}

inline qint64 inscricao(Database& db, qint64 idbateria, qint64 idpiloto, qint64 idveiculo,
                        const QString& numero, qint64 posicaolargada, const QVariant& idcategoria = {},
                        const QString& equipe = QString())
{
    return insere(
        db,
        QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, idcategoria, numero, "
                       "equipe, posicaolargada) values (?, ?, ?, ?, ?, ?, ?)"),
        {idbateria, idpiloto, idveiculo, idcategoria, numero, equipe, posicaolargada});
}

inline qint64 passagem(Database& db, const QVariant& idpilotobateria, qint64 volta)
{
    return insere(db,
                  QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                 "values (?, ?, ?, ?, 0)"),
                  {Agora(), idpilotobateria, volta, 60000});
}

inline int conta(Database& db, const QString& sql, const QVariantList& valores = {})
{
    return db.valor(sql, valores).toInt();
}

} // namespace BateriasTeste
