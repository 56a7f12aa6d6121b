#pragma once
// What the live results pages show, as plain values: the heat being timed
// (its standings as the spectator display writes them, the clock, the
// remaining time and the additional laps), and the finished heats of its
// event with their final results and the championship standings.
//
// Only what a spectator may see goes in here: race numbers, drivers' names,
// categories and times. Nothing personal (documents, addresses, phones,
// e-mail, birth dates, guardians) is ever read into these structures.

#include "core/timing/Bateria.h"
#include "core/timing/Classificacao.h"
#include "core/timing/RelogioCorrida.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class Database;

struct LinhaAoVivo {
    int posicao = 0;
    QString numero;
    QString piloto;
    QString categoria;
    qint64 voltas = 0;
    QString ultimaVolta;   // last counted lap, empty before the first
    QString melhorVolta;
    bool melhorDaBateria = false; // the heat's fastest lap (drawn bold blue on the displays)
    QString tempoTotal;
    QString diferenca;
    QString posicoesGanhas; // "+3", "0", "-3"
    qint64 ganhas = 0;
    QString media;
    bool operator==(const LinhaAoVivo&) const = default;
};

struct AoVivo {
    bool emAndamento = false; // a heat is being followed
    qint64 idBateria = 0;
    QString bateria;          // its description
    QString evento;
    QString decorrido = QStringLiteral("00:00");
    QString restante = QStringLiteral("00:00");
    QString voltasAdicionais = QStringLiteral("00");
    bool tempoEsgotado = false;
    bool provaConcluida = false;
    QString melhorVolta;      // the heat's fastest lap and who set it
    QString pilotoMelhorVolta;
    QVector<LinhaAoVivo> linhas;

    bool operator==(const AoVivo&) const = default;
};

// The live state from the standings as the timing computed them (rows in
// standings order), the heat, the instant and the additional-laps counter.
// `ultimasVoltas` gives each inscription's last counted lap in ms.
AoVivo MontaAoVivo(const QVector<LinhaClassificacao>& linhas, const Bateria& bateria, const QString& evento,
                   DataHora agora, const EstadoVoltasAdicionais& adicionais,
                   const QHash<qint64, qint64>& ultimasVoltas);

struct ResultadoFinal {
    qint64 posicao = 0;
    QString numero;
    QString piloto;
    QString categoria;
    qint64 voltas = 0;
    QString tempoTotal;
    QString melhorVolta;
    bool operator==(const ResultadoFinal&) const = default;
};

struct BateriaEncerrada {
    qint64 id = 0;
    QString descricao;
    QVector<ResultadoFinal> resultado;
    bool operator==(const BateriaEncerrada&) const = default;
};

struct PontuacaoPiloto {
    QString categoria;
    qint64 posicao = 0; // within the category
    QString piloto;
    qint64 pontos = 0;
    bool operator==(const PontuacaoPiloto&) const = default;
};

struct CampeonatoAoVivo {
    qint64 id = 0;
    QString descricao;
    QVector<PontuacaoPiloto> pontuacao;
    bool operator==(const CampeonatoAoVivo&) const = default;
};

struct ResumoEvento {
    qint64 idEvento = 0;
    QString evento;
    QVector<BateriaEncerrada> encerradas;
    QVector<CampeonatoAoVivo> campeonatos;
    bool operator==(const ResumoEvento&) const = default;
};

// The finished heats of the event (those with final positions written) and
// the standings of every championship one of its heats belongs to. Throws DbError.
ResumoEvento LeResumoEvento(Database& db, qint64 idEvento);

// The JSON texts served: the live heat (GET /api/ao-vivo) and the event
// summary (GET /api/evento). Compact UTF-8.
QByteArray JsonAoVivo(const AoVivo& a);
QByteArray JsonEvento(const ResumoEvento& r);
