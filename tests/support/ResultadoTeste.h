#pragma once
// A finished heat for the report output tests: `n` drivers with accented
// names in two categories on a 1000 m track, ten laps for most and nine for
// every third, final positions in standings order. Inserted in one
// transaction.

#include "core/common/Formatos.h"
#include "core/data/Database.h"
#include "support/BateriasTeste.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace ResultadoTeste {

struct Final {
    qint64 evento = 0, bateria = 0;
    QVector<qint64> inscricoes;

    Final(Database& db, int n)
    {
        namespace BT = BateriasTeste;
        Transacao t(db);
        evento = BT::evento(db, QStringLiteral("Copa São João"));
        bateria = BT::bateria(db, evento, QStringLiteral("Final Graduados & Novatos"));
        db.executa(QStringLiteral("update baterias set inicio=? where id=?"),
                   {ParaDataHora(QDateTime(QDate(2006, 12, 25), QTime(14, 31))), bateria});
        const qint64 veiculo = BT::veiculo(db, BT::marca(db, QStringLiteral("Birel")), QStringLiteral("Kart 125"));
        const qint64 categorias[] = {BT::categoria(db, QStringLiteral("Graduados")),
                                     BT::categoria(db, QStringLiteral("Novatos"))};
        const QStringList nomes = {QStringLiteral("José Ávila"), QStringLiteral("Conceição Araújo"),
                                   QStringLiteral("Bruno Müller")};
        struct Total {
            qint64 inscricao, categoria;
            int voltas;
            qint64 tempo;
        };
        QVector<Total> totais;
        for (int i = 0; i < n; ++i) {
            const qint64 piloto = BT::piloto(db, nomes.at(i % 3) + QStringLiteral(" %1").arg(i + 1));
            db.executa(QStringLiteral("update pilotos set uf='SP', cidade=? where id=?"),
                       {QStringLiteral("São Paulo"), piloto});
            const qint64 cat = categorias[i % 2];
            const qint64 insc = BT::inscricao(db, bateria, piloto, veiculo, QString::number(i + 1), i + 1, cat);
            inscricoes.append(insc);
            db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) values (?, ?, 0, 0)"),
                       {45000.0, insc});
            const int voltas = i % 3 == 2 ? 9 : 10;
            qint64 total = 0;
            for (int v = 1; v <= voltas; ++v) {
                const int tempo = 60000 + (i * 37) % 5000 + v * 11;
                total += tempo;
                db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                          "values (?, ?, ?, ?, 0)"),
                           {45000.0, insc, v, tempo});
            }
            totais.append({insc, cat, voltas, total});
        }
        std::sort(totais.begin(), totais.end(), [](const Total& a, const Total& b) {
            return a.voltas != b.voltas ? a.voltas > b.voltas : a.tempo < b.tempo;
        });
        QHash<qint64, int> porCategoria;
        for (int p = 0; p < totais.size(); ++p) {
            db.executa(QStringLiteral("update pilotosbateria set posicaofinal=?, posicaofinalcategoria=? where id=?"),
                       {p + 1, ++porCategoria[totais.at(p).categoria], totais.at(p).inscricao});
        }
        t.confirma();
    }
};

} // namespace ResultadoTeste
