#include "core/publishing/GraficosCorrida.h"

#include "core/data/Database.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

GraficosCorrida CalculaGraficos(const QVector<CarroGrafico>& carros, QVector<VoltaCarro> voltas, qint64 tempoMinimo)
{
    GraficosCorrida g;
    g.tempoMinimo = qMax<qint64>(0, tempoMinimo);
    QHash<qint64, int> indice;
    for (const CarroGrafico& c : carros) {
        indice.insert(c.inscricao, int(g.carros.size()));
        g.carros.append({c.inscricao, c.numero, c.piloto, {}, {}});
    }
    // Lap by lap, in the order the line was crossed.
    std::sort(voltas.begin(), voltas.end(), [](const VoltaCarro& a, const VoltaCarro& b) {
        if (a.volta != b.volta)
            return a.volta < b.volta;
        if (a.data != b.data)
            return a.data < b.data;
        return a.id < b.id;
    });
    qint64 volta = -1;
    qint64 posicao = 0;
    for (const VoltaCarro& v : std::as_const(voltas)) {
        const auto it = indice.constFind(v.inscricao);
        if (it == indice.constEnd() || v.volta <= 0)
            continue;
        SerieCarro& s = g.carros[*it];
        // A lap number seen twice for one car (a correction pending) counts once.
        if (s.posicoes.size() >= v.volta)
            continue;
        if (v.volta != volta) {
            volta = v.volta;
            posicao = 0;
        }
        // A car missing a lap number in its records keeps the chart in step:
        // the missing laps repeat the position it had.
        while (s.posicoes.size() < v.volta - 1) {
            s.posicoes.append(s.posicoes.isEmpty() ? 0 : s.posicoes.last());
            s.tempos.append(0);
        }
        s.posicoes.append(++posicao);
        s.tempos.append(v.tempo);
        g.voltas = qMax(g.voltas, v.volta);
        if (v.tempo > 0 && (g.melhorVolta == 0 || v.tempo < g.melhorVolta))
            g.melhorVolta = v.tempo;
    }
    return g;
}

QVector<QStringList> OrdemPorVolta(const GraficosCorrida& graficos)
{
    QVector<QStringList> voltas(graficos.voltas);
    for (qint64 n = 0; n < graficos.voltas; ++n) {
        QVector<QPair<qint64, QString>> naVolta;
        for (const SerieCarro& c : graficos.carros)
            if (n < c.tempos.size() && c.tempos.at(n) > 0)
                naVolta.append({c.posicoes.at(n), c.numero});
        std::sort(naVolta.begin(), naVolta.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& p : std::as_const(naVolta))
            voltas[n].append(p.second);
    }
    return voltas;
}

GraficosCorrida LeGraficos(Database& db, qint64 idBateria)
{
    QVector<CarroGrafico> carros;
    {
        QSqlQuery q = db.executa(QStringLiteral("select idpilotobateria, numero, piloto from cdisplay where idbateria=? "
                                                "order by voltas desc, tempototal, posicaolargada, idpilotobateria"),
                                 {idBateria});
        while (q.next())
            carros.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    }
    QVector<VoltaCarro> voltas;
    {
        QSqlQuery q = db.executa(QStringLiteral("select t.idpilotobateria, t.volta, t.tempo, t.data, t.id from tempos t "
                                                "join pilotosbateria pb on pb.id=t.idpilotobateria "
                                                "where pb.idbateria=? and t.tipo=0 and t.volta>0"),
                                 {idBateria});
        while (q.next())
            voltas.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                           q.value(3).toDouble(), q.value(4).toLongLong()});
    }
    const QVariant minimo = db.valor(QStringLiteral("select tempominimo from baterias where id=?"), {idBateria});
    GraficosCorrida g = CalculaGraficos(carros, std::move(voltas), minimo.toLongLong());
    g.bateria = db.valor(QStringLiteral("select descricao from baterias where id=?"), {idBateria}).toString();
    return g;
}
