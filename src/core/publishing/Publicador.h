#pragma once
// Keeps the live results server fed. The pages show what the timing already
// computed: the standings of a ContextoCorrida (the one the timing window and
// the spectator display fill, or, without a desktop, one this object points
// at whatever heat any workstation is timing and loads itself). Each change is turned once into
// the JSON texts the server hands to every client; the work is deferred past
// the handler that recorded the passing and the server answers from its own
// thread, so neither the building nor the serving sits on the lap-entry path.

#include "core/publishing/AoVivo.h"
#include "core/publishing/ServidorAoVivo.h"

#include <QObject>
#include <QTimer>

class ContextoCorrida;
class DadosCorrida;

class Publicador : public QObject {
    Q_OBJECT
public:
    enum class Modo {
        // Reads the standings this workstation's timing loads; queries nothing per passing.
        Desktop,
        // Follows the heat with the latest passing in the database (any
        // workstation's), loading its standings itself.
        Acompanha,
    };

    Publicador(ContextoCorrida& contexto, Modo modo, QObject* parent = nullptr);
    ~Publicador() override;

    bool inicia(ServidorAoVivo::Alcance alcance, quint16 porta, QString* erro = nullptr);
    void para();
    bool ativo() const { return m_servidor.ativo(); }
    quint16 porta() const { return m_servidor.porta(); }
    ServidorAoVivo& servidor() { return m_servidor; }

    // Builds the texts now (the timers and the change signals call this).
    void atualiza();
    // Follow mode: finds the heat being timed and loads its standings.
    void acompanha();

    const AoVivo& aoVivo() const { return m_aoVivo; }
    const ResumoEvento& resumo() const { return m_resumo; }
    // Times the live texts changed and were handed to the server.
    int publicacoes() const { return m_publicacoes; }

    // The heat with the most recent passing of an inscription, 0 when none.
    static qint64 BateriaEmAndamento(Database& db);

Q_SIGNALS:
    void publicado();

private:
    void agenda();
    void leUltimasVoltas(qint64 bateria);
    void passagensNovas(int primeira, int ultima);

    ContextoCorrida& m_contexto;
    Database& m_db;
    DadosCorrida& m_dados;
    Modo m_modo;
    ServidorAoVivo m_servidor;
    QTimer m_relogio;     // clock texts, every second
    QTimer m_adiado;      // coalesces the changes of one burst
    QTimer m_acompanha;   // follow mode's look at the database

    qint64 m_bateria = 0; // heat of the texts below
    qint64 m_evento = 0;
    QString m_descricaoEvento;
    QHash<qint64, qint64> m_ultimasVoltas; // inscription -> last counted lap, ms
    QHash<qint64, qint64> m_idUltimas;     // inscription -> id of that passing
    bool m_ultimasValidas = false;
    int m_ticks = 0;

    AoVivo m_aoVivo;
    ResumoEvento m_resumo;
    bool m_resumoLido = false;
    int m_publicacoes = 0;
};
