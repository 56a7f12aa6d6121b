/*
 * Runs the timing window's actions on one ContextoCorrida: options, start, restart and finish of
 * the heat, loading into the panel texts, the clock tick, following other workstations, and
 * recording or correcting passings that are typed, clicked or sent by a decoder. Most actions end
 * in Carregar, which reloads DadosCorrida, rewrites the laps and additional-lap panels, and emits
 * paineisMudaram and carregado. Only TickRelogio and zeraPaineis write the clock panels. m_ativa
 * gates the clock, the decoder and the checks for other workstations. A decoder passing is written
 * and queued in m_pendentes, and AposDecodificador then signals it, reloads and applies the
 * after-passing rule.
 */
#include "core/timing/Cronometragem.h"

#include "core/common/Mensagens.h"
#include "core/data/Database.h"
#include "core/data/Dataset.h"
#include "core/timing/RelogioCorrida.h"

#include <QSqlQuery>
#include <utility>

Cronometragem::Opcoes Cronometragem::LeOpcoes(Database& db)
{
    Opcoes o;
    QSqlQuery q = db.executa(
        QStringLiteral("select permiteinsert, permiteclick, permitemanipulacao from configuracoes order by id"));
    // Without a configuration row, the defaults of Opcoes are returned.
    if (!q.next())
        return o;
    // An option left empty counts as "not false": only permiteinsert and the
    // double click on the history need a true value.
    auto falso = [&](int i) { return !q.value(i).isNull() && !q.value(i).toBool(); };
    auto verdadeiro = [&](int i) { return !q.value(i).isNull() && q.value(i).toBool(); };
    o.permiteInsert = verdadeiro(0);
    // Example: a NULL permiteclick makes falso false, so lancaPorDuploClique is true.
    o.lancaPorDuploClique = !falso(1);
    o.menusManipulacao = !falso(2);
    // One column drives two options: the menus are shown unless it is false, and the double click
    // works only when it is true. A NULL value shows the menus but leaves the double click off.
    o.alteraPorDuploClique = verdadeiro(2);
    return o;
}

Cronometragem::Cronometragem(ContextoCorrida& contexto, QObject* parent)
    : QObject(parent)
    , m_contexto(&contexto)
{
}

Bateria Cronometragem::bateriaOuErro() const
{
    return m_contexto->bateriaOuErro();
}

void Cronometragem::setAtiva(bool ativa)
{
    // The signal is emitted only on a real change.
    if (m_ativa == ativa)
        return;
    m_ativa = ativa;
    Q_EMIT ativaMudou(ativa);
}

void Cronometragem::zeraPaineis()
{
    // The colours are left as they are: they show the last computed states.
    m_paineis.decorrido = QStringLiteral("0:00:00");
    m_paineis.restante = QStringLiteral("0:00:00");
    m_paineis.voltas = QStringLiteral("00");
    m_paineis.adicionais = QStringLiteral("00");
    Q_EMIT paineisMudaram();
}

void Cronometragem::Exibe()
{
    // The panels are cleared and timing is stopped before the reload, so a failed load leaves the
    // window inactive. The invalidation makes Carregar read the heat in full.
    zeraPaineis();
    setAtiva(false);
    m_opcoes = LeOpcoes(m_contexto->db());
    dados().invalida();
    Carregar();
}

bool Cronometragem::Largada()
{
    if (!m_contexto->exige(Sessao::AcessoTotal))
        return false;
    const Bateria b = bateriaOuErro();
    Database& db = m_contexto->db();
    // A heat that already has a start asks for confirmation, and asks a second time when any
    // inscription already has a final position.
    if (b.iniciada()) {
        if (!Mensagens::confirma(QStringLiteral("Já houve uma largada para esta bateria! Reiniciar a bateria?")))
            return false;
        if (db.existe(QStringLiteral("select id from pilotosbateria where idbateria=? and posicaofinal>0"), {b.id}) &&
            !Mensagens::confirma(QStringLiteral("A bateria atual já foi finalizada! Ao reiniciar a bateria todos os "
                                                "tempos e posições já definidos serão perdidos! Continuar?")))
            return false;
    }
    {
        // One transaction: a failure leaves the heat as it was.
        Transacao t(db);
        if (b.iniciada()) {
            // Passings without driver belong to no inscription and stay.
            db.executa(QStringLiteral("delete from tempos where idpilotobateria in "
                                      "(select id from pilotosbateria where idbateria=?)"),
                       {b.id});
            db.executa(QStringLiteral("update pilotosbateria set posicaofinal=0, posicaofinalcategoria=0 "
                                      "where idbateria=?"),
                       {b.id});
        }
        // The engine's clock, read once: the start rows and the heat's start
        // are the same instant.
        const QVariant agora = db.valor(QStringLiteral("select ") + db.dialeto().agora());
        // Each inscription gets a lap-0 passing with time 0 at the start instant, inserted in
        // start-position order.
        db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) "
                                  "select ?, id, 0, 0 from pilotosbateria where idbateria=? order by posicaolargada"),
                   {agora, b.id});
        db.executa(QStringLiteral("update baterias set inicio=? where id=?"), {agora, b.id});
        t.confirma();
    }
    // The additional laps close again with the new start, before the reload computes their panel.
    m_contexto->setVoltasAdicionaisAtivas(false);
    Q_EMIT bateriaMudou(b.id);

    // The reload comes after the commit, so the lap-0 rows and the new start are in the standings
    // before the clock is switched on.
    Carregar();
    setAtiva(true);
    return true;
}

bool Cronometragem::Reiniciar()
{
    if (!m_contexto->exige(Sessao::LeituraEGravacao))
        return false;
    // Restarting only resumes the timing of a heat that has already started; no data is touched.
    if (!bateriaOuErro().iniciada()) {
        Mensagens::informacao(QStringLiteral("A largada ainda não foi dada!"));
        return false;
    }
    Carregar();
    setAtiva(true);
    return true;
}

bool Cronometragem::Encerrar()
{
    if (!m_contexto->exige(Sessao::AcessoTotal))
        return false;
    const Bateria b = bateriaOuErro();
    if (!b.iniciada()) {
        Mensagens::informacao(QStringLiteral("A largada ainda não foi dada!"));
        return false;
    }
    if (!Mensagens::confirma(QStringLiteral("Finalizar a bateria e confirmar as posições atuais?")))
        return false;

    Database& db = m_contexto->db();
    {
        Transacao t(db);
        // Overall positions: the standings as the operator sees them.
        const auto& linhas = classificacao().linhas();
        // Each position is the row's place in the standings, e.g. the third row gets posicaofinal
        // 3.
        for (int i = 0; i < linhas.size(); ++i)
            db.executa(QStringLiteral("update pilotosbateria set posicaofinal=? where id=?"),
                       {i + 1, linhas.at(i).idPilotoBateria});

        // Positions within each category, in overall order. Inscriptions
        // without a category form one group of their own and are numbered
        // from 1 like the others; inscriptions left out of the standings
        // (no overall position) come last in their group and get none.
        struct Inscricao {
            qint64 id;
            qint64 categoria;
            bool classificada;
        };
        QVector<Inscricao> inscricoes;
        {
            // Ordering by category, then placed before unplaced, then posicaofinal, gives the
            // in-category order directly, so the loop only has to count.
            QSqlQuery q = db.executa(QStringLiteral("select id, idcategoria, posicaofinal from pilotosbateria "
                                                    "where idbateria=? order by idcategoria, "
                                                    "case when posicaofinal>0 then 0 else 1 end, posicaofinal, id"),
                                     {b.id});
            while (q.next())
                inscricoes.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong() > 0});
        }
        // Example: in one category, inscriptions with posicaofinal 2 and 4 and one unplaced get 1,
        // 2 and 0. The counter also advances past the unplaced one. A category read as 0 matches
        // the starting anterior, so that group begins at 1 without a reset.
        qint64 contador = 1;
        qint64 anterior = 0;
        for (const Inscricao& i : std::as_const(inscricoes)) {
            if (i.categoria != anterior)
                contador = 1;
            anterior = i.categoria;
            db.executa(QStringLiteral("update pilotosbateria set posicaofinalcategoria=? where id=?"),
                       {i.classificada ? contador : 0, i.id});
            ++contador;
        }
        t.confirma();
    }

    // Timing stops and the panels are cleared; the final positions stay in the database.
    setAtiva(false);
    zeraPaineis();
    return true;
}

void Cronometragem::Carregar()
{
    Carregar(m_contexto->bateriaParaCarregarOuErro());
}

void Cronometragem::Carregar(const Bateria& b)
{
    Database& db = m_contexto->db();
    dados().Carregar(db, b);
    // A server tells when another workstation commits: read it at once.
    connect(&dados(), &DadosCorrida::outraEstacao, this, &Cronometragem::notificado, Qt::UniqueConnection);
    const LinhaClassificacao* atual = classificacao().atual();
    // The laps panel shows the current row's car, or 0 when there are no rows.
    m_paineis.voltas = TextoContador(atual ? atual->voltas : 0);
    const EstadoVoltasAdicionais va = dados().voltasAdicionais(db, b, m_contexto->voltasAdicionaisAtivas());
    m_paineis.adicionais = va.texto;
    m_paineis.provaConcluida = va.provaConcluida;
    Q_EMIT paineisMudaram();
    Q_EMIT carregado();
}

void Cronometragem::TickRelogio(DataHora agora)
{
    // The clock moves only while timing is active and the heat has a start; otherwise the panels
    // keep their last texts.
    if (!m_ativa)
        return;
    const auto b = bateria();
    if (!b || !b->iniciada())
        return;
    const EstadoRelogio r = RelogioOperador(*b, agora);
    m_paineis.decorrido = r.decorrido;
    m_paineis.restante = r.restante;
    // This stored tempoEsgotado is what Lancar and the decoder later use as the situation, so it
    // is only as fresh as the last tick.
    m_paineis.tempoEsgotado = r.tempoEsgotado;
    Q_EMIT paineisMudaram();
}

void Cronometragem::AcompanhaOutrasEstacoes()
{
    if (!m_ativa)
        return;
    const qint64 b = m_contexto->idBateria();
    // A reload happens only when DadosCorrida reports that the heat changed; id 0 means there is
    // no heat.
    if (b != 0 && dados().desatualizado(m_contexto->db(), b))
        Carregar();
}

void Cronometragem::notificado()
{
    // A failure is left to the next reload, which reports it.
    try {
        AcompanhaOutrasEstacoes();
    } catch (const std::exception&) {
    }
}

Cronometragem::Lancamento Cronometragem::Lancar(const QString& numero, DataHora agora)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return Lancamento::Vazio;
    // The situation is the one shown in the panels, not a fresh read, so a refusal matches the
    // screen and RegistraPassagem skips its own reload before the write.
    const ContextoCorrida::Situacao situacao{m_paineis.provaConcluida, m_paineis.tempoEsgotado};
    // The reload callback counts the passing and runs this class's Carregar, so the panels follow
    // the write.
    const ContextoCorrida::Registro r = m_contexto->RegistraPassagem(n, agora, situacao, [this](const Bateria& b) {
        ++m_gravadas;
        Carregar(b);
    });
    if (r == ContextoCorrida::Registro::Recusado) {
        Mensagens::informacao(QStringLiteral("Este piloto já concluiu a prova!"));
        return Lancamento::Recusado;
    }
    Classificacao& c = classificacao();
    // When the number has no row, the selection stays where it was.
    if (c.localizaNumero(n)) {
        // The laps panel follows the car just recorded.
        m_paineis.voltas = TextoContador(c.atual()->voltas);
        Q_EMIT paineisMudaram();
    }
    return Lancamento::Lancado;
}

qint64 Cronometragem::GravaDoDecodificador(qint64 transponder, DataHora instante)
{
    // What a transaction that was rolled back left behind is not the heat's.
    m_pendentes.clear();
    if (!m_ativa)
        return 0;
    const Bateria b = bateriaOuErro();
    // Passings from before the start (resent from the decoder's memory) are
    // not the heat's; the decoder's log keeps them.
    if (!b.inicio || instante < *b.inicio)
        return 0;
    Database& db = m_contexto->db();
    // A transponder without an inscription is still recorded, with an empty number, and is never
    // refused.
    const qint64 inscricao = InscricaoDoTransponder(db, b.id, transponder);
    QString numero;
    if (inscricao > 0) {
        numero = db.valor(QStringLiteral("select numero from pilotosbateria where id=?"), {inscricao})
                     .toString()
                     .trimmed();
        // A car that has finished is refused as a typed number is, without
        // the message: nobody is there to answer it.
        if (m_contexto->concluiuAProva(numero, m_paineis.provaConcluida))
            return 0;
    }
    const PassagemGravada p = GravaPassagemDoTransponder(db, b, transponder, instante);
    // The passing is queued rather than announced: the signal, the reload and the lead rule wait
    // for AposDecodificador. The returned id is the written passing's.
    m_pendentes.append({p, numero, m_paineis.tempoEsgotado});
    return p.id;
}

void Cronometragem::AposDecodificador()
{
    if (m_pendentes.isEmpty())
        return;
    // The queue is emptied before the reload, so a passing is not handled again if the reload
    // throws.
    const QList<PendenteDecodificador> pendentes = std::exchange(m_pendentes, {});
    for (const PendenteDecodificador& p : pendentes) {
        ++m_gravadas;
        Q_EMIT m_contexto->passagemGravada(p.passagem);
    }
    Carregar();
    // The lead rule runs after the reload, so it sees the standings that include these passings.
    for (const PendenteDecodificador& p : pendentes)
        m_contexto->aposPassagem(p.numero, p.tempoEsgotado);
    Classificacao& c = classificacao();
    // Only the last queued car is selected.
    const QString& numero = pendentes.last().numero;
    if (!numero.isEmpty() && c.localizaNumero(numero)) {
        // The laps panel follows the car just recorded.
        m_paineis.voltas = TextoContador(c.atual()->voltas);
        Q_EMIT paineisMudaram();
    }
}

PassagemGravada Cronometragem::LancarVolta(const QString& numero, DataHora instante)
{
    // Corrections write without the refusal and lead rules; the reload follows at once.
    const PassagemGravada p = m_contexto->Grava(numero, instante);
    ++m_gravadas;
    Carregar();
    return p;
}

bool Cronometragem::InsereSemPiloto(DataHora agora)
{
    // Inserting needs the permiteinsert option and active timing.
    if (!m_opcoes.permiteInsert || !m_ativa)
        return false;
    LancarVolta(QString(), agora);
    return true;
}

bool Cronometragem::AdicionaVoltaSemPiloto(bool doHistorico, DataHora agora)
{
    // From the history, active timing is needed; from the standings, at least one row.
    if (doHistorico ? !m_ativa : classificacao().vazia())
        return false;
    if (!Mensagens::confirma(QStringLiteral("Confirma a adição de uma volta sem piloto?")))
        return false;
    LancarVolta(QString(), agora);
    return true;
}

std::optional<QString> Cronometragem::ConfirmaVoltaDoPiloto()
{
    const LinhaClassificacao* l = classificacao().atual();
    if (!l)
        return std::nullopt;
    // The number is taken before the dialog. The caller records it; nothing is returned when there
    // is no row or the user declines.
    const QString numero = l->numero;
    if (!Mensagens::confirma(QStringLiteral("Confirma a adição de uma volta para o piloto \"") + l->piloto +
                             QStringLiteral("\"?")))
        return std::nullopt;
    return numero;
}

bool Cronometragem::RemoveVoltaDoPiloto()
{
    const LinhaClassificacao* l = classificacao().atual();
    if (!l)
        return false;
    // The inscription is taken before the dialog, and only its last lap is removed.
    const qint64 inscricao = l->idPilotoBateria;
    if (!Mensagens::confirma(QStringLiteral("Confirma a exclusão da última volta do piloto \"") + l->piloto +
                             QStringLiteral("\"?")))
        return false;
    RemoveUltimaVolta(m_contexto->db(), inscricao);
    Carregar();
    return true;
}

bool Cronometragem::RemoveVolta()
{
    const auto p = historico().atual();
    if (!p)
        return false;
    if (!Mensagens::confirma(QStringLiteral("Confirma a exclusão da volta selecionada?")))
        return false;
    // Any id that is not positive is passed as 0, which means a passing without driver.
    RemovePassagem(m_contexto->db(), bateriaOuErro(), p->id, p->idPilotoBateria > 0 ? p->idPilotoBateria : 0);
    Carregar();
    return true;
}

void Cronometragem::CorrigeVoltas(qint64 inscricao)
{
    Database& db = m_contexto->db();
    // The correction runs in its own transaction and does not reload.
    Transacao t(db);
    ::CorrigeVoltas(db, bateriaOuErro(), inscricao);
    t.confirma();
}

bool Cronometragem::PodeAlterarVolta()
{
    // The level is checked first, so the user hears about the level even when the history is
    // empty.
    if (!m_contexto->exige(Sessao::AcessoTotal))
        return false;
    return !historico().vazio();
}

Cronometragem::Campo Cronometragem::AlteraPassagem(qint64 idPassagem, qint64 inscricaoAntiga,
                                                   const QString& textoData, const QString& numero, DataHora agora)
{
    const Bateria b = bateriaOuErro();
    DataHora instante = 0;
    // A passing is an instant: the time of day may not be left blank.
    if (!EhDataHora(textoData) || !LeDataEHora(textoData, &instante)) {
        Mensagens::informacao(QStringLiteral("Data inválida!"));
        return Campo::Data;
    }
    // A heat without a start has no lower bound.
    if (b.inicio && instante < *b.inicio) {
        Mensagens::informacao(QStringLiteral("A data/hora da volta (") + textoData +
                              QStringLiteral(") não pode ser inferior ao início da bateria (") + b.textoInicio() +
                              QStringLiteral(")!"));
        return Campo::Data;
    }
    if (instante > agora) {
        Mensagens::informacao(QStringLiteral("A data/hora da volta (") + textoData +
                              QStringLiteral(") não pode ser superior ao momento atual (") +
                              FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), agora) + QStringLiteral(")!"));
        return Campo::Data;
    }
    const QString n = numero.trimmed();
    if (n.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Informe o número do piloto!"));
        return Campo::Numero;
    }
    Database& db = m_contexto->db();
    // The number must belong to an inscription of this heat.
    if (InscricaoDoNumero(db, b.id, n) == 0) {
        Mensagens::informacao(QStringLiteral("Número do piloto não econtrado!"));
        return Campo::Numero;
    }
    SubstituiPassagem(db, b, idPassagem, inscricaoAntiga, n, instante);
    Carregar();
    return Campo::Nenhum;
}

AberturaCronometragem VerificaAbertura(const Dataset& baterias, const Dataset& inscricoes)
{
    // Heats are checked before inscriptions, so when both are missing the message is about the
    // heats.
    if (!baterias.isOpen() || baterias.isEmpty())
        return AberturaCronometragem::SemBaterias;
    if (!inscricoes.isOpen() || inscricoes.isEmpty())
        return AberturaCronometragem::SemPilotos;
    return AberturaCronometragem::Abre;
}

QString MensagemAbertura(AberturaCronometragem a)
{
    switch (a) {
    case AberturaCronometragem::SemBaterias:
        return QStringLiteral("Não existem baterias cadastradas!");
    case AberturaCronometragem::SemPilotos:
        return QStringLiteral("Não existem pilotos cadastrados nesta bateria!");
    case AberturaCronometragem::Abre:
        break;
    }
    // Abre has no message and gives an empty string.
    return {};
}

bool AbreDisplaySecundario(bool displaySecundario, int monitores)
{
    // The secondary display needs both the option and at least two monitors.
    return displaySecundario && monitores > 1;
}
