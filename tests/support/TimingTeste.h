#pragma once
// A heat ready to be timed, for the timing tests (core and windows): a data
// module on a new database, one event with one heat, drivers inscribed in
// it, the heat dataset on that heat, a user signed in and a timing context
// on that heat with the user's level checks. Instants are given
// as milliseconds after a fixed start (T0), so lap times are exact.

#include "core/common/Formatos.h"
#include "core/shell/Sessao.h"
#include "core/timing/ContextoCorrida.h"
#include "support/TestSupport.h"

#include <QSqlQuery>

// The heat's settings.
struct ConfigCorrida {
    double duracaoTempo = 20;
    double duracaoVoltas = 2;
    double tamanhoPista = 1212;
    qint64 tempoMinimo = 0;
};

struct CorridaTeste {
    using Config = ConfigCorrida;

    AmbienteDM amb;
    Database& db;
    qint64 evento = 0;
    qint64 bateria = 0;
    qint64 veiculo = 0;
    // The start given in the tests: 10/03/2024 14:00:00.000.
    const DataHora T0 = ParaDataHora(QDateTime(QDate(2024, 3, 10), QTime(14, 0)));
    // The heat being timed, as the timing window gets it.
    ContextoCorrida ctx{db};

    explicit CorridaTeste(Config c = Config(), int nivel = Sessao::AcessoTotal)
        : db(amb.dm->db)
    {
        evento = insere("insert into eventos (descricao) values (?)", {"Copa"});
        bateria = insere("insert into baterias (idevento, descricao, duracaotempo, duracaovoltas, tamanhopista, "
                         "tempominimo) values (?, ?, ?, ?, ?, ?)",
                         {evento, "Final", c.duracaoTempo, c.duracaoVoltas, c.tamanhoPista, c.tempoMinimo});
        const qint64 marca = insere("insert into marcas (descricao) values (?)", {"Birel"});
        veiculo = insere("insert into veiculos (idmarca, descricao) values (?, ?)", {marca, "Kart"});
        Sessao::Entra(QStringLiteral("teste"), nivel, QStringLiteral("pista"));
        abreBateria();
        ctx.setBateria(bateria);
        ctx.setAutorizacao(&Sessao::Exige);
    }
    ~CorridaTeste() { Sessao::Sai(); }

    qint64 insere(const char* sql, const QVariantList& v)
    {
        return db.executa(QString::fromUtf8(sql), v).lastInsertId().toLongLong();
    }
    QVariant valor(const char* sql, const QVariantList& v = {}) { return db.valor(QString::fromUtf8(sql), v); }

    qint64 categoria(const QString& descricao) { return insere("insert into categorias (descricao) values (?)", {descricao}); }

    // Inscribes a new driver with this number and start position.
    qint64 inscreve(const QString& nome, const QString& numero, int largada, const QVariant& categoria = {})
    {
        const qint64 piloto = insere("insert into pilotos (nome) values (?)", {nome});
        return insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, idcategoria, numero, "
                      "posicaolargada) values (?, ?, ?, ?, ?, ?)",
                      {bateria, piloto, veiculo, categoria, numero, largada});
    }

    // TBaterias on the heat and QPilotosBateria on its inscriptions, as the
    // heats list leaves them.
    void abreBateria()
    {
        amb.dm->TBaterias.setSqlEAbre(QStringLiteral("select * from baterias where idevento=?"), {evento});
        amb.dm->TBaterias.locate(QStringLiteral("id"), bateria);
        amb.dm->QPilotosBateria.setSqlEAbre(QStringLiteral("select * from cpilotosbateria where idbateria=?"),
                                            {bateria});
    }

    // The heat started at T0: the start rows and the start, as a start at
    // that instant writes them.
    void iniciaEmT0()
    {
        db.executa(QStringLiteral("delete from tempos where idpilotobateria in "
                                  "(select id from pilotosbateria where idbateria=?)"),
                   {bateria});
        db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) "
                                  "select ?, id, 0, 0 from pilotosbateria where idbateria=?"),
                   {T0, bateria});
        db.executa(QStringLiteral("update baterias set inicio=? where id=?"), {T0, bateria});
        abreBateria();
    }

    // The instant `ms` milliseconds after T0.
    DataHora em(qint64 ms) const { return T0 + double(ms) / 86400000.0; }

    int conta(const char* sql, const QVariantList& v = {}) { return valor(sql, v).toInt(); }
};
