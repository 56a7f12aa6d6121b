#pragma once
// The decoder of this workstation while the program runs: the watched
// connection, the raw log written for every passing, and the hand-over of
// each new passing to the timing of a heat when one is being timed.
//
// For each passing, in one transaction (one durable commit):
//   1. write it to the raw log; a passing the log already has ends here;
//   2. when a receiver is set (a heat is being timed), give it the passing;
//      the passing of the timing it wrote is linked in the log.
// Then passagemGravada tells the timing window to reload. A database error
// rolls the passing back and is reported by falhou; the connection goes on.

#include "core/decoder/ConfigDecodificador.h"
#include "core/decoder/Conexao.h"

#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

class Database;

namespace Decodificador {

class Servico : public QObject {
    Q_OBJECT
public:
    explicit Servico(Database& db, QObject* parent = nullptr);
    ~Servico() override;

    // The one service of the program, or nullptr before it exists.
    static Servico* Ativo();

    Conexao& conexao() { return *m_conexao; }
    // Connects as the settings say (or disconnects when they say off).
    void aplica(const Config& config);

    // Called inside the passing's transaction; returns the id of the
    // passing of the timing it wrote (0 when it wrote none).
    using Receptor = std::function<qint64(const PassagemDecodificador& p, DataHora instante)>;
    // The receiver lives as long as `dono`.
    void setReceptor(QObject* dono, Receptor receptor)
    {
        m_dono = dono;
        m_receptor = std::move(receptor);
    }
    void limpaReceptor()
    {
        m_dono = nullptr;
        m_receptor = nullptr;
    }
    bool temReceptor() const { return m_dono && m_receptor; }

    qint64 gravadas() const { return m_gravadas; }
    qint64 repetidas() const { return m_repetidas; }
    // The last passing written to the log (its instant on our clock), 0 when none.
    DataHora ultimaPassagem() const { return m_ultima; }
    QString ultimaFalha() const { return m_ultimaFalha; }

    // For the bench: the time from a passing's arrival to its commit, in nanoseconds.
    void setMedindo(bool medindo) { m_medindo = medindo; }
    const QVector<qint64>& duracoesNs() const { return m_duracoes; }

Q_SIGNALS:
    void passagemGravada(const Decodificador::PassagemDecodificador& p, DataHora instante, qint64 idTempo);
    void falhou(const QString& mensagem);

private:
    void recebe(const PassagemDecodificador& p, DataHora instante, DataHora recebidaEm);

    Database& m_db;
    Conexao* m_conexao;
    QPointer<QObject> m_dono;
    Receptor m_receptor;
    qint64 m_gravadas = 0;
    qint64 m_repetidas = 0;
    DataHora m_ultima = 0;
    QString m_ultimaFalha;
    bool m_medindo = false;
    QVector<qint64> m_duracoes;
};

} // namespace Decodificador
