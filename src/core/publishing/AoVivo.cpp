#include "core/publishing/AoVivo.h"

#include "core/data/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace {

qint32 ms(qint64 v)
{
    return qint32(std::clamp<qint64>(v, 0, std::numeric_limits<qint32>::max()));
}

} // namespace

AoVivo MontaAoVivo(const QVector<LinhaClassificacao>& linhas, const Bateria& bateria, const QString& evento,
                   DataHora agora, const EstadoVoltasAdicionais& adicionais,
                   const QHash<qint64, qint64>& ultimasVoltas)
{
    using namespace RegrasClassificacao;
    AoVivo a;
    a.emAndamento = true;
    a.idBateria = bateria.id;
    a.bateria = bateria.descricao;
    a.evento = evento;
    if (bateria.iniciada()) {
        const EstadoRelogio r = RelogioEspectador(bateria, agora);
        a.decorrido = r.decorrido;
        a.restante = r.restante;
        a.tempoEsgotado = r.tempoEsgotado;
    }
    a.voltasAdicionais = adicionais.texto.isEmpty() ? QStringLiteral("00") : adicionais.texto;
    a.provaConcluida = adicionais.provaConcluida;

    qint64 melhorBateria = 0;
    for (const LinhaClassificacao& l : linhas)
        if (l.melhorTempo > 0 && (melhorBateria == 0 || l.melhorTempo < melhorBateria))
            melhorBateria = l.melhorTempo;
    const qint64 voltasLider = linhas.isEmpty() ? 0 : linhas.first().voltas;
    const qint64 tempoLider = linhas.isEmpty() ? 0 : linhas.first().tempoTotal;

    a.linhas.reserve(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaClassificacao& l = linhas.at(i);
        LinhaAoVivo v;
        v.posicao = i + 1;
        v.numero = l.numero;
        v.piloto = l.piloto;
        v.categoria = l.categoria;
        v.voltas = l.voltas;
        const qint64 ultima = ultimasVoltas.value(l.idPilotoBateria, 0);
        if (l.voltas > 0 && ultima > 0)
            v.ultimaVolta = FormataTempo(ms(ultima));
        v.melhorVolta = FormataTempo(ms(l.melhorTempo));
        v.melhorDaBateria = l.voltas > 0 && l.melhorTempo == melhorBateria;
        v.tempoTotal = FormataTempo(ms(l.tempoTotal));
        v.diferenca = TextoDiferenca(i, l.voltas, l.tempoTotal, voltasLider, tempoLider);
        v.ganhas = PosicoesGanhas(i + 1, l.voltas, l.posicaoLargada);
        v.posicoesGanhas = TextoPosicoesGanhas(v.ganhas);
        v.media = TextoMedia(l.voltas, bateria.tamanhoPista, l.tempoTotal);
        // Among cars sharing the heat's best lap, the one lowest in the
        // standings is named, as on the spectator display.
        if (v.melhorDaBateria) {
            a.melhorVolta = v.melhorVolta;
            a.pilotoMelhorVolta = v.piloto;
        }
        a.linhas.append(v);
    }
    return a;
}

ResumoEvento LeResumoEvento(Database& db, qint64 idEvento)
{
    ResumoEvento r;
    r.idEvento = idEvento;
    if (idEvento <= 0)
        return r;
    r.evento = db.valor(QStringLiteral("select descricao from eventos where id=?"), {idEvento}).toString();

    QVector<qint64> campeonatos;
    QVector<BateriaEncerrada> baterias;
    {
        QSqlQuery q = db.executa(QStringLiteral("select b.id, b.descricao, b.idcampeonato from baterias b "
                                                "where b.idevento=? and exists (select 1 from pilotosbateria pb "
                                                "where pb.idbateria=b.id and pb.posicaofinal>0) "
                                                "order by b.inicio, b.id"),
                                 {idEvento});
        while (q.next()) {
            BateriaEncerrada b;
            b.id = q.value(0).toLongLong();
            b.descricao = q.value(1).toString();
            baterias.append(b);
        }
    }
    {
        QSqlQuery q = db.executa(QStringLiteral("select distinct idcampeonato from baterias "
                                                "where idevento=? and idcampeonato>0 order by idcampeonato"),
                                 {idEvento});
        while (q.next())
            campeonatos.append(q.value(0).toLongLong());
    }
    for (BateriaEncerrada& b : baterias) {
        QSqlQuery q = db.executa(QStringLiteral("select pb.posicaofinal, c.numero, c.piloto, c.categoria, c.voltas, "
                                                "c.tempototal, c.melhortempo from cdisplay c "
                                                "join pilotosbateria pb on pb.id=c.idpilotobateria "
                                                "where c.idbateria=? and pb.posicaofinal>0 "
                                                "order by pb.posicaofinal"),
                                 {b.id});
        while (q.next()) {
            ResultadoFinal f;
            f.posicao = q.value(0).toLongLong();
            f.numero = q.value(1).toString();
            f.piloto = q.value(2).toString();
            f.categoria = q.value(3).toString();
            f.voltas = q.value(4).toLongLong();
            f.tempoTotal = FormataTempo(ms(q.value(5).toLongLong()));
            f.melhorVolta = FormataTempo(ms(q.value(6).toLongLong()));
            b.resultado.append(f);
        }
    }
    r.encerradas = baterias;
    for (qint64 id : std::as_const(campeonatos)) {
        CampeonatoAoVivo c;
        c.id = id;
        c.descricao = db.valor(QStringLiteral("select descricao from campeonatos where id=?"), {id}).toString();
        QSqlQuery q = db.executa(QStringLiteral("select categoria, piloto, pontos from cpontuacaocampeonato "
                                                "where idcampeonato=? order by categoria, pontos desc, piloto"),
                                 {id});
        QString categoria;
        qint64 posicao = 0;
        bool primeira = true;
        while (q.next()) {
            PontuacaoPiloto p;
            p.categoria = q.value(0).toString();
            p.piloto = q.value(1).toString();
            p.pontos = q.value(2).toLongLong();
            // Positions restart at 1 in each category.
            if (primeira || p.categoria != categoria)
                posicao = 0;
            primeira = false;
            categoria = p.categoria;
            p.posicao = ++posicao;
            c.pontuacao.append(p);
        }
        r.campeonatos.append(c);
    }
    return r;
}

QByteArray JsonAoVivo(const AoVivo& a)
{
    QJsonObject o;
    o.insert(QStringLiteral("emAndamento"), a.emAndamento);
    o.insert(QStringLiteral("bateria"), a.bateria);
    o.insert(QStringLiteral("evento"), a.evento);
    o.insert(QStringLiteral("tempoDeProva"), a.decorrido);
    o.insert(QStringLiteral("tempoRestante"), a.restante);
    o.insert(QStringLiteral("tempoEsgotado"), a.tempoEsgotado);
    o.insert(QStringLiteral("voltasAdicionais"), a.voltasAdicionais);
    o.insert(QStringLiteral("provaConcluida"), a.provaConcluida);
    o.insert(QStringLiteral("melhorVolta"), a.melhorVolta);
    o.insert(QStringLiteral("pilotoMelhorVolta"), a.pilotoMelhorVolta);
    QJsonArray linhas;
    for (const LinhaAoVivo& l : a.linhas) {
        QJsonObject j;
        j.insert(QStringLiteral("posicao"), l.posicao);
        j.insert(QStringLiteral("numero"), l.numero);
        j.insert(QStringLiteral("piloto"), l.piloto);
        j.insert(QStringLiteral("categoria"), l.categoria);
        j.insert(QStringLiteral("voltas"), l.voltas);
        j.insert(QStringLiteral("ultimaVolta"), l.ultimaVolta);
        j.insert(QStringLiteral("melhorVolta"), l.melhorVolta);
        j.insert(QStringLiteral("melhorDaBateria"), l.melhorDaBateria);
        j.insert(QStringLiteral("tempoTotal"), l.tempoTotal);
        j.insert(QStringLiteral("diferenca"), l.diferenca);
        j.insert(QStringLiteral("posicoesGanhas"), l.posicoesGanhas);
        j.insert(QStringLiteral("mediaHoraria"), l.media);
        linhas.append(j);
    }
    o.insert(QStringLiteral("classificacao"), linhas);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray JsonEvento(const ResumoEvento& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("evento"), r.evento);
    QJsonArray baterias;
    for (const BateriaEncerrada& b : r.encerradas) {
        QJsonArray resultado;
        for (const ResultadoFinal& f : b.resultado) {
            QJsonObject j;
            j.insert(QStringLiteral("posicao"), f.posicao);
            j.insert(QStringLiteral("numero"), f.numero);
            j.insert(QStringLiteral("piloto"), f.piloto);
            j.insert(QStringLiteral("categoria"), f.categoria);
            j.insert(QStringLiteral("voltas"), f.voltas);
            j.insert(QStringLiteral("tempoTotal"), f.tempoTotal);
            j.insert(QStringLiteral("melhorVolta"), f.melhorVolta);
            resultado.append(j);
        }
        QJsonObject j;
        j.insert(QStringLiteral("bateria"), b.descricao);
        j.insert(QStringLiteral("resultado"), resultado);
        baterias.append(j);
    }
    o.insert(QStringLiteral("baterias"), baterias);
    QJsonArray campeonatos;
    for (const CampeonatoAoVivo& c : r.campeonatos) {
        QJsonArray pontuacao;
        for (const PontuacaoPiloto& p : c.pontuacao) {
            QJsonObject j;
            j.insert(QStringLiteral("categoria"), p.categoria);
            j.insert(QStringLiteral("posicao"), p.posicao);
            j.insert(QStringLiteral("piloto"), p.piloto);
            j.insert(QStringLiteral("pontos"), p.pontos);
            pontuacao.append(j);
        }
        QJsonObject j;
        j.insert(QStringLiteral("campeonato"), c.descricao);
        j.insert(QStringLiteral("pontuacao"), pontuacao);
        campeonatos.append(j);
    }
    o.insert(QStringLiteral("campeonatos"), campeonatos);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
