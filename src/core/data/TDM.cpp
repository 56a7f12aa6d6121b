#include "core/data/TDM.h"

#include "core/common/Formatos.h"
#include "core/common/Mensagens.h"
#include "core/common/Programa.h"
#include "core/data/IniFile.h"
#include "core/data/Plataforma.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <utility>

namespace {
TDM* g_dm = nullptr;

// Busy cursor for the length of a scope.
class CursorOcupado {
public:
    explicit CursorOcupado(const std::function<void(bool)>& f)
        : m_f(f)
    {
        if (m_f)
            m_f(true);
    }
    ~CursorOcupado()
    {
        if (m_f)
            m_f(false);
    }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;

private:
    std::function<void(bool)> m_f;
};
} // namespace

TDM::TDM(QObject* parent)
    : QObject(parent)
    , QUsuarios(&db, QStringLiteral("QUsuarios"), this)
    , QConfiguracoes(&db, QStringLiteral("QConfiguracoes"), this)
    , TEventos(&db, QStringLiteral("TEventos"), this)
    , TBaterias(&db, QStringLiteral("TBaterias"), this)
    , TMarcas(&db, QStringLiteral("TMarcas"), this)
    , TVeiculos(&db, QStringLiteral("TVeiculos"), this)
    , QVeiculos(&db, QStringLiteral("QVeiculos"), this)
    , TPilotos(&db, QStringLiteral("TPilotos"), this)
    , TPilotosBateria(&db, QStringLiteral("TPilotosBateria"), this)
    , QPilotosBateria(&db, QStringLiteral("QPilotosBateria"), this)
    , QDisplay(&db, QStringLiteral("QDisplay"), this)
    , TModelos(&db, QStringLiteral("TModelos"), this)
    , QTempos(&db, QStringLiteral("QTempos"), this)
    , QBateriasPiloto(&db, QStringLiteral("QBateriasPiloto"), this)
    , QBaterias(&db, QStringLiteral("QBaterias"), this)
    , TCategorias(&db, QStringLiteral("TCategorias"), this)
    , TCampeonatos(&db, QStringLiteral("TCampeonatos"), this)
    , TPontuacaoBateria(&db, QStringLiteral("TPontuacaoBateria"), this)
    , QAux(&db, QStringLiteral("QAux"), this)
    , QAux2(&db, QStringLiteral("QAux2"), this)
{
    g_dm = this;
    TEventos.setSql(QStringLiteral("select * from Eventos"));
    TBaterias.setSql(QStringLiteral("select * from baterias"));
    TVeiculos.setSql(QStringLiteral("select * from veiculos"));
    QVeiculos.setSql(QStringLiteral("select * from cveiculos"));
    TPilotos.setSql(QStringLiteral("select * from pilotos"));
    TPilotosBateria.setSql(QStringLiteral("select * from pilotosbateria"));
    QPilotosBateria.setSql(QStringLiteral("select * from cpilotosbateria"));
    QDisplay.setSql(QStringLiteral("select * from cdisplay"));
    TModelos.setSql(QStringLiteral("select * from modelos"));
    QTempos.setSql(QStringLiteral("select * from tempos"));
    QBateriasPiloto.setSql(QStringLiteral("select * from cpilotosbateria"));
    QBaterias.setSql(QStringLiteral("select * from baterias"));
    TCampeonatos.setSql(QStringLiteral("select * from campeonatos"));
    TPontuacaoBateria.setSql(QStringLiteral("select * from pontuacaobateria"));
    // Views are written through their table.
    QVeiculos.setTabelaBase(QStringLiteral("veiculos"));
    QPilotosBateria.setTabelaBase(QStringLiteral("pilotosbateria"));
    QBateriasPiloto.setTabelaBase(QStringLiteral("pilotosbateria"));
}

TDM::~TDM()
{
    if (g_dm == this)
        g_dm = nullptr;
}

TDM* TDM::instancia() { return g_dm; }

QList<Dataset*> TDM::datasets()
{
    return {&QUsuarios, &QConfiguracoes, &TEventos,    &TBaterias,       &TMarcas,   &TVeiculos,
            &QVeiculos, &TPilotos,       &TPilotosBateria, &QPilotosBateria, &QDisplay, &TModelos,
            &QTempos,   &QBateriasPiloto, &QBaterias,  &TCategorias,     &TCampeonatos, &TPontuacaoBateria,
            &QAux,      &QAux2};
}

void TDM::cursor(bool ocupado)
{
    if (ganchos.cursorOcupado)
        ganchos.cursorOcupado(ocupado);
}

void TDM::DataModuleCreate()
{
    // Dates are shown and typed day first everywhere: the program's own
    // formatting functions always use "dd/mm/yyyy" and "hh:nn".
    Plataforma::RegistraFirewall(QCoreApplication::applicationFilePath());
    config = Configuracao::Ler(PastaPrograma());
    SenhaBanco = IniFile(PastaPrograma() + QStringLiteral("trevolk.ini"))
                     .readString(QStringLiteral("Config"), QStringLiteral("SenhaBanco"), QString());
    try {
        Conecta();
    } catch (const DbError& e) {
        cursor(false);
        FormatoDataSQL.clear();
        Mensagens::erro(e.mensagem());
    }
}

void TDM::ConfiguraObjetos()
{
    for (Dataset* ds : datasets())
        ds->close();
}

void TDM::Suspende()
{
    if (!m_suspensa) {
        m_abertos.clear();
        for (Dataset* ds : datasets()) {
            if (!ds->isOpen())
                continue;
            const int linha = ds->linhaAtual();
            m_abertos.append({ds, ds->sql(), ds->valores(),
                              linha >= 0 ? ds->valor(linha, QStringLiteral("id")) : QVariant()});
        }
        m_suspensa = true;
        Q_EMIT conexaoSuspensa();
    }
    db.fecha();
}

void TDM::Retoma()
{
    // Opened before Conecta closes the datasets: a window that follows a
    // dataset reads again from an open connection.
    db.abre(config.Conexao(), SenhaBanco);
    Conecta();
}

void TDM::reabreSuspensos()
{
    const QList<Aberto> abertos = std::exchange(m_abertos, {});
    for (const Aberto& a : abertos) {
        try {
            a.ds->setSqlEAbre(a.sql, a.valores);
            if (!a.id.isNull() && a.id.isValid())
                a.ds->locate(QStringLiteral("id"), a.id);
        } catch (const DbError&) {
            // A restored database may lack what the window looked at.
            a.ds->close();
        }
    }
    m_suspensa = false;
    Q_EMIT conexaoRetomada();
}

void TDM::Conecta()
{
    CursorOcupado ocupado(ganchos.cursorOcupado);

    ConfiguraObjetos();

    if (!config.BancoServidor() && !QFileInfo::exists(config.CaminhoBanco)) {
        Mensagens::informacao(QStringLiteral("O banco de dados do sistema não foi encontrado!"));
        if (ganchos.mostraSetup)
            ganchos.mostraSetup();
    }

    if (!config.BancoServidor() && Plataforma::EhCaminhoDeRede(config.CaminhoBanco)) {
        const QString servidor = Plataforma::ServidorDoCaminho(config.CaminhoBanco);
        Mensagens::informacao(QStringLiteral("A data e horário serão sincronizados com o servidor!"));
        if (Plataforma::SincronizaRelogio(servidor))
            Mensagens::informacao(QStringLiteral("Data redefinida para \"") +
                                  FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn"), Agora()) +
                                  QStringLiteral("\"!"));
    }

    // The setup window may have reconnected meanwhile; whatever it did, the
    // database named by the settings now is the one opened.
    ConfiguraObjetos();
    FormatoDataSQL.clear();
    m_integridadePendente = false;
    db.abre(config.Conexao(), SenhaBanco);
    // A damaged file is told now, not at the first write (which may be the
    // first passing of a heat). The check reads the whole file: a big one is
    // checked once the main window is up.
    if (config.BancoServidor() || QFileInfo(config.CaminhoBanco).size() <= kTamanhoVerificacaoImediata) {
        const QString problema = db.verificaIntegridade();
        if (!problema.isEmpty()) {
            db.fecha();
            throw DbError(problema);
        }
    } else {
        m_integridadePendente = true;
    }

    if (QFileInfo::exists(PastaPrograma() + QStringLiteral("trevolk.sql")) && ganchos.alteraBanco)
        ganchos.alteraBanco();

    QConfiguracoes.setSqlEAbre(QStringLiteral("select * from configuracoes"));

    if (db.aberto()) {
        detectaFormatoData();
        verificaConfiguracao();
        QConfiguracoes.first();
        if (m_suspensa)
            reabreSuspensos();
    }
}

// The engines we use take dates as bound day counts, so a date literal has
// no order to guess. The probe asks the engine a date comparison with the day
// first (31/01/2001, bound); it answers unless the connection is unusable, in
// which case "mm/dd/yyyy" is chosen as before. Callers that write a date into
// a statement bind it as a day count, which is right under either answer.
void TDM::detectaFormatoData()
{
    try {
        db.executa(QStringLiteral("select id from eventos where datainicio>=?"),
                   {ParaDataHora(QDate(2001, 1, 31))});
        FormatoDataSQL = QStringLiteral("dd/mm/yyyy");
    } catch (const DbError&) {
        FormatoDataSQL = QStringLiteral("mm/dd/yyyy");
    }
}

bool TDM::VerificaIntegridadePendente()
{
    if (!m_integridadePendente)
        return true;
    m_integridadePendente = false;
    if (!db.aberto())
        return true;
    QString problema;
    {
        CursorOcupado ocupado(ganchos.cursorOcupado);
        problema = db.verificaIntegridade();
    }
    if (problema.isEmpty())
        return true;
    ConfiguraObjetos();
    db.fecha();
    Mensagens::erro(problema);
    return false;
}

bool TDM::Configurado() const
{
    return QConfiguracoes.isOpen() && !QConfiguracoes.isEmpty() &&
           !QConfiguracoes.valor(0, QStringLiteral("empresa")).toString().trimmed().isEmpty();
}

void TDM::verificaConfiguracao()
{
    QConfiguracoes.first();
    if (Configurado())
        return;
    Mensagens::informacao(
        QStringLiteral("O sistema ainda não foi configurado! Você deverá configura-lo antes de usa-lo!"));
    config.CaminhoBackup = QStringLiteral("a:\\trevolk.bkp");
    if (QConfiguracoes.isEmpty()) {
        QConfiguracoes.append();
        QConfiguracoes.setField(QStringLiteral("permiteinsert"), 0);
        QConfiguracoes.setField(QStringLiteral("permiteclick"), 0);
        QConfiguracoes.setField(QStringLiteral("permitemanipulacao"), 0);
        QConfiguracoes.post();
    }
    if (!(ganchos.setupAtivo && ganchos.setupAtivo()) && ganchos.mostraSetup)
        ganchos.mostraSetup();
}

void TDM::DefineTextoData(Dataset& ds, const QString& coluna, const QString& texto)
{
    DataHora t = 0;
    if (EhDataHora(texto) && LeDataHora(texto, &t))
        ds.setField(coluna, t);
    else
        ds.setField(coluna, QVariant());
}
