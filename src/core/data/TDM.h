#pragma once
// The data module: owner of the one database connection, the current
// settings read from trevolk.ini, and the datasets every window shares, so
// that the current row of TEventos, TBaterias or QPilotosBateria is the
// selected event, heat or inscription for every window at once.

#include "core/data/Configuracao.h"
#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QObject>
#include <functional>

class TDM : public QObject {
    Q_OBJECT
public:
    // What the data module asks of the windows. Each may be left empty.
    struct Ganchos {
        // Shows the setup window modally (a missing database, a new database
        // without company data).
        std::function<void()> mostraSetup;
        // True when the setup window is the active window.
        std::function<bool()> setupAtivo;
        // Runs the pending schema-upgrade script of the program folder.
        std::function<void()> alteraBanco;
        // Busy (true) and normal (false) mouse cursor.
        std::function<void(bool)> cursorOcupado;
    };

    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    static TDM* instancia();

    Ganchos ganchos;

    // Creation: registers with the firewall, reads trevolk.ini of the program
    // folder into the current settings and connects. A connection failure is
    // shown in the error box and start-up goes on with the connection closed.
    void DataModuleCreate();
    // (Re)opens the database at CaminhoBanco; see the .cpp for the steps.
    // Throws DbError with the engine's message when the database cannot be opened.
    void Conecta();
    // The quick integrity check of a database too big to check during the
    // start-up (see Conecta): run once the main window is up. A damaged
    // database is reported and the connection closed. True when nothing was
    // pending or the database is sound.
    bool VerificaIntegridadePendente();
    // Databases up to this size are checked while connecting.
    static constexpr qint64 kTamanhoVerificacaoImediata = qint64(64) * 1024 * 1024;

    // Every dataset follows the one connection (they all use `db`); closing
    // them here drops rows read from a previous connection.
    void ConfiguraObjetos();

    // The connection is closed while a backup or a restore copies the file.
    // Suspende tells the windows (conexaoSuspensa: stop the timers that read)
    // and closes the connection; the datasets keep their rows, so nothing
    // bound to them changes or asks the engine. Retoma opens the database
    // again (Conecta), reads every dataset that was open again with its own
    // SQL on the same current row, and tells the windows (conexaoRetomada).
    // Throws DbError when the database cannot be opened; it then stays closed
    // until a later Conecta opens it.
    void Suspende();
    void Retoma();
    bool Suspensa() const { return m_suspensa; }

    // Date field text entry: a text EhDataHora accepts sets the field to its
    // date-time, anything else (blank, a partly filled mask) empties it.
    static void DefineTextoData(Dataset& ds, const QString& coluna, const QString& texto);

    // True when the settings row exists and has a company name.
    bool Configurado() const;

    // Current settings (only the setup window changes them).
    Configuracao config;
    // Password for engines that take one, from the "SenhaBanco" key of trevolk.ini.
    QString SenhaBanco;
    // "dd/mm/yyyy" or "mm/dd/yyyy" after a connection, empty before.
    QString FormatoDataSQL;

    Database db;

    Dataset QUsuarios;
    Dataset QConfiguracoes;
    Dataset TEventos;
    Dataset TBaterias;
    Dataset TMarcas;
    Dataset TVeiculos;
    Dataset QVeiculos;
    Dataset TPilotos;
    Dataset TPilotosBateria;
    Dataset QPilotosBateria;
    Dataset QDisplay;
    Dataset TModelos;
    Dataset QTempos;
    Dataset QBateriasPiloto;
    Dataset QBaterias;
    Dataset TCategorias;
    Dataset TCampeonatos;
    Dataset TPontuacaoBateria;
    // The scratch query and the second scratch query, for one-off statements.
    Dataset QAux;
    Dataset QAux2;

    QList<Dataset*> datasets();

Q_SIGNALS:
    void conexaoSuspensa();
    void conexaoRetomada();

private:
    bool m_integridadePendente = false;
    struct Aberto {
        Dataset* ds;
        QString sql;
        QVariantList valores;
        QVariant id;
    };
    QList<Aberto> m_abertos;
    bool m_suspensa = false;

    void cursor(bool ocupado);
    void detectaFormatoData();
    void reabreSuspensos();
    void verificaConfiguracao();
};

// The data module of the running program.
inline TDM& DM() { return *TDM::instancia(); }
