#include "core/reports/Catalogo.h"

#include "core/common/Formatos.h"
#include "core/common/Ordem.h"
#include "core/data/Dataset.h"
#include "core/data/TDM.h"
#include "core/publishing/GraficosCorrida.h"

namespace Catalogo {

using namespace Relatorios;

namespace {

Rotulo linhaCabecalho(const QString& nome, const QString& texto, int esquerda, int topo)
{
    Rotulo r;
    r.nome = nome;
    r.texto = texto;
    r.esquerda = esquerda;
    r.topo = topo;
    r.largura = 0;
    r.negrito = true;
    return r;
}

Coluna coluna(const QString& titulo, const QString& campo, int esquerda, int largura,
              Alinhamento alinhamento = Alinhamento::Esquerda, Calculo calculo = Calculo::Campo, bool quebra = false)
{
    Coluna c;
    c.titulo = titulo;
    c.campo = campo;
    c.esquerda = esquerda;
    c.largura = largura;
    c.alinhamento = alinhamento;
    c.calculo = calculo;
    c.quebra = quebra;
    return c;
}

QVector<Rotulo> linhasBateria()
{
    return {linhaCabecalho(QStringLiteral("Bateria"), QStringLiteral("Bateria: "), 0, 8),
            linhaCabecalho(QStringLiteral("Largada"), QStringLiteral("Largada:  "), 0, 24)};
}

QVector<Rotulo> linhasResultado()
{
    QVector<Rotulo> r = linhasBateria();
    r.append(linhaCabecalho(QStringLiteral("VoltaMaisRapida"), QStringLiteral("Volta mais rápida: "), 464, 8));
    r.append(linhaCabecalho(QStringLiteral("Duracao"), QStringLiteral("Duração: "), 464, 24));
    return r;
}

constexpr Alinhamento E = Alinhamento::Esquerda;
constexpr Alinhamento C = Alinhamento::Centro;
constexpr Alinhamento D = Alinhamento::Direita;

// Columns of the result layouts; `largada` is the partial result's start
// position column, `cidade` the final result's city column.
QVector<Coluna> colunasResultado(const QString& posicao, bool final_, const QVector<int>& esquerdas,
                                 int larguraPiloto)
{
    QVector<Coluna> cs;
    int i = 0;
    cs.append(coluna(QStringLiteral("Pos."), posicao, esquerdas.at(i++), 33, E));
    cs.append(coluna(QStringLiteral("Piloto"), QStringLiteral("piloto"), esquerdas.at(i++), larguraPiloto, E));
    cs.append(coluna(QStringLiteral("Número"), QStringLiteral("numero"), esquerdas.at(i++), 50, C));
    if (final_)
        cs.append(coluna(QStringLiteral("Cidade"), QStringLiteral("cidade"), esquerdas.at(i++), 177, E));
    else
        cs.append(coluna(QStringLiteral("Pos. Largada"), QStringLiteral("posicaolargada"), esquerdas.at(i++), 90, C));
    cs.append(coluna(QStringLiteral("Voltas"), QStringLiteral("voltas"), esquerdas.at(i++), 50, C));
    cs.append(coluna(QStringLiteral("Melhor tempo"), QStringLiteral("melhortempo"), esquerdas.at(i++), 106, C,
                     Calculo::Tempo));
    cs.append(coluna(QStringLiteral("Tempo total"), QStringLiteral("tempototal"), esquerdas.at(i++), 106, C,
                     Calculo::Tempo));
    cs.append(coluna(QStringLiteral("Diferença"), QString(), esquerdas.at(i++), 106, C, Calculo::Diferenca));
    cs.append(coluna(QStringLiteral("Média horária"), QString(), esquerdas.at(i++), 98, C, Calculo::MediaCorrida));
    return cs;
}

void agrupaPorCategoria(Layout& l, int altura, int topoTitulos)
{
    l.campoGrupo = QStringLiteral("categoria");
    l.prefixoGrupo = QStringLiteral("Categoria: ");
    l.alturaCabecalhoGrupo = altura;
    l.topoTextoGrupo = 8;
    l.topoTitulosGrupo = topoTitulos;
    l.titulosNoCabecalho = false;
    l.linhaSobGrupo = true;
}

} // namespace

Layout LayoutDe(Relatorio relatorio)
{
    Layout l;
    switch (relatorio) {
    case Relatorio::MelhoresTempos:
        l.nome = QStringLiteral("FRMelhoresTempos");
        l.linhasCabecalho = linhasBateria();
        l.colunas = {coluna(QStringLiteral("Volta"), QStringLiteral("volta"), 8, 42, D),
                     coluna(QStringLiteral("Piloto"), QStringLiteral("piloto"), 64, 305, E),
                     coluna(QStringLiteral("Número"), QStringLiteral("numero"), 376, 74, C),
                     coluna(QStringLiteral("Tempo"), QStringLiteral("tempo"), 456, 90, C, Calculo::Tempo),
                     coluna(QStringLiteral("Média horária"), QString(), 552, 98, C, Calculo::MediaVolta)};
        break;
    case Relatorio::OrdemLargada:
        l.nome = QStringLiteral("FROrdemLargada");
        l.orientacao = Orientacao::Paisagem;
        l.linhasCabecalho = linhasBateria();
        l.colunas = {coluna(QStringLiteral("Posição"), QStringLiteral("posicaolargada"), 55 - 105, 105, D),
                     coluna(QStringLiteral("Piloto"), QStringLiteral("piloto"), 64, 273, E, Calculo::Campo, true),
                     coluna(QStringLiteral("Número"), QStringLiteral("numero"), 352, 58, C),
                     coluna(QStringLiteral("cidade"), QStringLiteral("cidade"), 416, 273, E, Calculo::Campo, true),
                     coluna(QStringLiteral("Patrocínio"), QStringLiteral("patrocinio"), 704, 321, E, Calculo::Campo,
                            true)};
        break;
    case Relatorio::ResultadoFinal:
        l.nome = QStringLiteral("FRResultadoFinal");
        l.orientacao = Orientacao::Paisagem;
        l.linhasCabecalho = linhasResultado();
        l.colunas = colunasResultado(QStringLiteral("posicaofinal"), true, {0, 40, 336, 392, 576, 632, 736, 840, 947},
                                     289);
        break;
    case Relatorio::ResultadoParcial:
        l.nome = QStringLiteral("FRResultadoParcial");
        l.orientacao = Orientacao::Paisagem;
        l.linhasCabecalho = linhasResultado();
        l.colunas = colunasResultado(QStringLiteral("posicaofinal"), false,
                                     {0, 40, 368, 432, 536, 592, 696, 800, 907}, 313);
        break;
    case Relatorio::ResultadoFinalCategoria:
        l.nome = QStringLiteral("FRResultadoFinalCategoria");
        l.orientacao = Orientacao::Paisagem;
        l.linhasCabecalho = linhasResultado();
        l.alturaCabecalho = 38;
        agrupaPorCategoria(l, 44, 30);
        l.colunas = colunasResultado(QStringLiteral("posicaofinalcategoria"), true,
                                     {0, 40, 336, 392, 576, 632, 736, 840, 947}, 289);
        break;
    case Relatorio::ResultadoParcialCategoria:
        l.nome = QStringLiteral("FRResultadoParcialCategoria");
        l.orientacao = Orientacao::Paisagem;
        l.linhasCabecalho = linhasResultado();
        l.alturaCabecalho = 38;
        agrupaPorCategoria(l, 44, 30);
        l.colunas = colunasResultado(QStringLiteral("posicaofinalcategoria"), false,
                                     {0, 40, 368, 424, 528, 584, 688, 792, 899}, 313);
        l.colunas[3].titulo = QStringLiteral("Pos. largada");
        break;
    case Relatorio::ListaParticipantes:
        l.nome = QStringLiteral("FRListaParticipantes");
        l.alturaCabecalho = 28;
        l.topoTitulos = 10;
        l.celulasEmCaixa = true;
        l.alturaCelula = 18;
        l.alturaDetalhe = 18;
        l.sombreado = false;
        l.colunas = {coluna(QStringLiteral("Sequencia"), QString(), 0, 74, C, Calculo::Sequencia),
                     coluna(QStringLiteral("Nome"), QStringLiteral("nome"), 72, 377, E),
                     coluna(QStringLiteral("Nascimento"), QStringLiteral("nascimento"), 448, 81, E, Calculo::Data),
                     coluna(QStringLiteral("CPF"), QStringLiteral("cpf"), 528, 137, E)};
        break;
    case Relatorio::PontuacaoBateria:
    case Relatorio::PontuacaoCampeonato:
        l.nome = QStringLiteral("FRPontuacaoCampeonato");
        l.alturaCabecalho = 0;
        agrupaPorCategoria(l, 46, 32);
        l.colunas = {coluna(QStringLiteral("Posição"), QString(), 0, 57, D, Calculo::PosicaoCampeonato),
                     coluna(QStringLiteral("Piloto"), QStringLiteral("piloto"), 72, 305, E),
                     coluna(QStringLiteral("Pontos"), QStringLiteral("pontos"), 384, 49, D)};
        break;
    case Relatorio::TemposPiloto:
        l.nome = QStringLiteral("FRTemposPiloto");
        l.linhasCabecalho = linhasBateria();
        l.linhasCabecalho.append(linhaCabecalho(QStringLiteral("Piloto"), QStringLiteral("Piloto: "), 0, 48));
        l.linhasCabecalho.append(linhaCabecalho(QStringLiteral("Numero"), QStringLiteral("Número: "), 0, 64));
        l.alturaCabecalho = 118;
        l.topoTitulos = 104;
        l.colunas = {coluna(QStringLiteral("Volta"), QStringLiteral("volta"), 48, 42, D),
                     coluna(QStringLiteral("Tempo"), QStringLiteral("tempo"), 104, 114, C, Calculo::Tempo),
                     coluna(QStringLiteral("Média horária"), QString(), 232, 98, E, Calculo::MediaVolta)};
        break;
    case Relatorio::GraficoVoltas:
        // The position columns depend on the heat's cars: Monta adds them.
        l.nome = QStringLiteral("FRGraficoVoltas");
        l.orientacao = Orientacao::Paisagem;
        l.linhasCabecalho = linhasBateria();
        l.colunas = {coluna(QStringLiteral("Volta"), QStringLiteral("volta"), 0, 42, D)};
        break;
    case Relatorio::ListaPilotos:
        l.nome = QStringLiteral("FRPilotos");
        l.alturaTitulo = 83;
        l.tituloComEvento = false;
        l.alturaCabecalho = 0;
        l.campoGrupo = QStringLiteral("letra");
        l.alturaCabecalhoGrupo = 34;
        l.topoTextoGrupo = 0;
        l.pontosGrupo = 10;
        l.topoTitulosGrupo = 20;
        l.titulosNoCabecalho = false;
        l.colunas = {coluna(QStringLiteral("Nome"), QStringLiteral("nome"), 0, 300, E, Calculo::Campo, true),
                     coluna(QStringLiteral("E-mail"), QStringLiteral("email"), 310, 270, E, Calculo::Campo, true),
                     // Wide enough for the longest telephone the column holds (20 characters).
                     coluna(QStringLiteral("Telefone"), QStringLiteral("telefone"), 590, 128, E)};
        break;
    }
    return l;
}

QString TituloDe(Relatorio relatorio)
{
    switch (relatorio) {
    case Relatorio::MelhoresTempos: return QStringLiteral("Melhores Tempos da Bateria");
    case Relatorio::OrdemLargada: return QStringLiteral("Ordem de Largada");
    case Relatorio::ResultadoFinal: return QStringLiteral("Resultado Final");
    case Relatorio::ResultadoFinalCategoria: return QStringLiteral("Resultado Final por Categoria");
    case Relatorio::ResultadoParcial: return QStringLiteral("Resultado Parcial");
    case Relatorio::ResultadoParcialCategoria: return QStringLiteral("Resultado Parcial por Categoria");
    case Relatorio::ListaParticipantes: return QStringLiteral("Lista de Pilotos Participantes");
    case Relatorio::PontuacaoBateria:
    case Relatorio::PontuacaoCampeonato: return QStringLiteral("Pontuação do Campeonato ");
    case Relatorio::TemposPiloto: return QStringLiteral("Tempos por Volta");
    case Relatorio::ListaPilotos: return QStringLiteral("Lista de Pilotos (e-mail e telefone)");
    case Relatorio::GraficoVoltas: return QStringLiteral("Gráfico de Voltas");
    }
    return QString();
}

QString SqlDe(Relatorio relatorio, const Dialeto& dialeto)
{
    // Texts in pt-BR order; the plain text then keeps texts that fold alike
    // (a group "Kart" and "kart") apart.
    auto ordem = [&dialeto](const QString& expressao) {
        return dialeto.ordemTexto(expressao) + QStringLiteral(", ") + expressao;
    };
    // city/state joined as the old engine's '&' did: an empty part stays empty.
    static const QString cidade = QStringLiteral("(coalesce(pilotos.cidade, '') || '/' || coalesce(pilotos.uf, '')) as cidade ");
    switch (relatorio) {
    case Relatorio::MelhoresTempos:
        // Best time of each lap number and who set it; a tie gives two rows.
        // Only counted laps: a passing under the minimum lap time is no lap.
        return QStringLiteral(
            "select t.*, ctempos.idpilotobateria, cpilotosbateria.piloto, cpilotosbateria.numero "
            "from (select ctempos.idbateria, ctempos.volta, min(ctempos.tempo) as tempo from ctempos "
            "where ctempos.volta>0 and ctempos.tipo=0 and ctempos.idbateria=? "
            "group by ctempos.idbateria, ctempos.volta) t "
            "left join ctempos on (ctempos.idbateria=t.idbateria and ctempos.volta=t.volta and ctempos.tempo=t.tempo "
            "and ctempos.tipo=0) "
            "left join cpilotosbateria on cpilotosbateria.id=ctempos.idpilotobateria "
            "order by t.volta");
    case Relatorio::OrdemLargada:
        return QStringLiteral("select * from cpilotosbateria where idbateria=? order by posicaolargada");
    case Relatorio::ResultadoFinal:
        return QStringLiteral("select cdisplay.*, pilotosbateria.posicaofinal, ") + cidade
            + QStringLiteral("from (cdisplay left join pilotosbateria on pilotosbateria.id=cdisplay.idpilotobateria) "
                             "left join pilotos on pilotos.id=pilotosbateria.idpiloto "
                             "where cdisplay.idbateria=? order by posicaofinal");
    case Relatorio::ResultadoFinalCategoria:
        return QStringLiteral("select cdisplay.*, pilotosbateria.posicaofinalcategoria, ") + cidade
            + QStringLiteral("from (cdisplay left join pilotosbateria on pilotosbateria.id=cdisplay.idpilotobateria) "
                             "left join pilotos on pilotos.id=pilotosbateria.idpiloto "
                             "where cdisplay.idbateria=? order by ")
            + ordem(QStringLiteral("categoria")) + QStringLiteral(", posicaofinalcategoria");
    case Relatorio::ResultadoParcial:
        return QStringLiteral("select cdisplay.*, pilotosbateria.posicaofinal "
                              "from cdisplay left join pilotosbateria on pilotosbateria.id=cdisplay.idpilotobateria "
                              "where cdisplay.idbateria=? order by voltas desc, tempototal");
    case Relatorio::ResultadoParcialCategoria:
        return QStringLiteral("select cdisplay.*, pilotosbateria.posicaofinalcategoria "
                              "from cdisplay left join pilotosbateria on pilotosbateria.id=cdisplay.idpilotobateria "
                              "where cdisplay.idbateria=? order by ")
            + ordem(QStringLiteral("categoria")) + QStringLiteral(", voltas desc, tempototal");
    case Relatorio::ListaParticipantes:
        // Every driver inscribed in any heat of the event, once.
        return QStringLiteral("select nome, nascimento, cpf from ((pilotos inner join pilotosbateria on "
                              "pilotosbateria.idpiloto=pilotos.id) inner join baterias on "
                              "baterias.id=pilotosbateria.idbateria) inner join eventos on "
                              "eventos.id=baterias.idevento where eventos.id=? "
                              "group by nome, nascimento, cpf order by ")
            + ordem(QStringLiteral("nome"));
    case Relatorio::PontuacaoBateria:
    case Relatorio::PontuacaoCampeonato:
        return QStringLiteral("select * from cpontuacaocampeonato where idcampeonato=? order by ")
            + ordem(QStringLiteral("categoria")) + QStringLiteral(", pontos desc");
    case Relatorio::TemposPiloto:
        // Only counted laps: a passing under the minimum lap time is no lap.
        return QStringLiteral("select * from ctempos where volta>0 and tipo=0 and idpilotobateria=? order by volta");
    case Relatorio::GraficoVoltas:
        // Read by LeGraficos: the positions lap by lap are worked out, not selected.
        return QString();
    case Relatorio::ListaPilotos:
        // Grouped by the first letter without accent (set by Monta), names in
        // pt-BR order within it.
        return QStringLiteral("select substr(trim(nome),1,1) as letra, trim(nome) as nome, trim(email) as email, "
                              "trim(telefone) as telefone from pilotos order by ")
            + ordem(QStringLiteral("trim(nome)"));
    }
    return QString();
}

Selecao SelecaoAtual(TDM& dm)
{
    Selecao s;
    if (dm.TEventos.isOpen() && dm.TEventos.linhaAtual() >= 0)
        s.idEvento = dm.TEventos.asInt(QStringLiteral("id"));
    if (dm.TBaterias.isOpen()) {
        s.baterias = dm.TBaterias.rowCount();
        if (dm.TBaterias.linhaAtual() >= 0) {
            s.idBateria = dm.TBaterias.asInt(QStringLiteral("id"));
            s.descricaoBateria = dm.TBaterias.asString(QStringLiteral("descricao"));
            s.inicio = dm.TBaterias.field(QStringLiteral("inicio"));
            s.inicioProgramado = dm.TBaterias.field(QStringLiteral("inicioprogramado"));
            s.tamanhoPista = dm.TBaterias.asDouble(QStringLiteral("tamanhopista"));
            s.idCampeonatoBateria = dm.TBaterias.asInt(QStringLiteral("idcampeonato"));
        }
    }
    if (dm.QPilotosBateria.isOpen()) {
        s.inscricoes = dm.QPilotosBateria.rowCount();
        if (dm.QPilotosBateria.linhaAtual() >= 0) {
            s.idInscricao = dm.QPilotosBateria.asInt(QStringLiteral("id"));
            s.piloto = dm.QPilotosBateria.asString(QStringLiteral("piloto"));
            s.numero = dm.QPilotosBateria.asString(QStringLiteral("numero"));
        }
    }
    if (dm.TPilotos.isOpen())
        s.pilotos = dm.TPilotos.rowCount();
    if (dm.TCampeonatos.isOpen()) {
        s.campeonatos = dm.TCampeonatos.rowCount();
        if (dm.TCampeonatos.linhaAtual() >= 0)
            s.idCampeonato = dm.TCampeonatos.asInt(QStringLiteral("id"));
    }
    return s;
}

QVector<Linha> LinhasDe(const Dataset& ds)
{
    QVector<Linha> linhas;
    const QStringList colunas = ds.colunas();
    linhas.reserve(ds.rowCount());
    for (int i = 0; i < ds.rowCount(); ++i) {
        Linha l;
        for (int c = 0; c < colunas.size(); ++c)
            l.insert(colunas.at(c).toLower(), ds.valor(i, c));
        linhas.append(l);
    }
    return linhas;
}

namespace {

enum Checagem { A = 1, B = 2, Cc = 4, Dd = 8, Ee = 16 };

int checagensDe(Relatorio r)
{
    switch (r) {
    case Relatorio::MelhoresTempos:
    case Relatorio::ResultadoParcial:
    case Relatorio::ResultadoParcialCategoria:
    case Relatorio::TemposPiloto:
    case Relatorio::GraficoVoltas: return A | B | Cc;
    case Relatorio::OrdemLargada: return A | B;
    case Relatorio::ResultadoFinal:
    case Relatorio::ResultadoFinalCategoria: return A | B | Cc | Dd;
    case Relatorio::ListaParticipantes: return A;
    case Relatorio::PontuacaoBateria: return A | Ee;
    case Relatorio::ListaPilotos:
    case Relatorio::PontuacaoCampeonato: return 0;
    }
    return 0;
}

bool largadaDada(const QVariant& inicio)
{
    if (!inicio.isValid() || inicio.isNull() || inicio.toString().isEmpty())
        return false;
    return EhDataHora(FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), inicio.toDouble()));
}

QString textoHora(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return QString();
    return FormataDataHora(QStringLiteral("hh:nn"), v.toDouble());
}

bool ehResultado(Relatorio r)
{
    return r == Relatorio::ResultadoFinal || r == Relatorio::ResultadoFinalCategoria
        || r == Relatorio::ResultadoParcial || r == Relatorio::ResultadoParcialCategoria;
}

// "Volta mais rápida: Volta n - driver [time]": the earliest lap whose time
// equals the heat's best; the bare caption when there is none or it cannot be read.
QString voltaMaisRapida(Dataset& consulta, qint64 idBateria)
{
    const QString rotulo = QStringLiteral("Volta mais rápida: ");
    try {
        consulta.setSqlEAbre(
            QStringLiteral("select cdisplay.idpilotobateria, cdisplay.piloto, cdisplay.melhortempobateria, ctempos.volta "
                           "from cdisplay left join ctempos on (ctempos.idpilotobateria=cdisplay.idpilotobateria "
                           "and ctempos.tempo=cdisplay.melhortempobateria) "
                           "where ctempos.volta>0 and ctempos.tipo=0 and cdisplay.idbateria=? order by ctempos.id"),
            {idBateria});
        if (consulta.isEmpty())
            return rotulo;
        consulta.first();
        const QVariant volta = consulta.field(QStringLiteral("volta"));
        const QVariant tempo = consulta.field(QStringLiteral("melhortempobateria"));
        bool okVolta = false, okTempo = false;
        const qint64 v = volta.toLongLong(&okVolta);
        const qint64 t = tempo.toLongLong(&okTempo);
        if (!okVolta || !okTempo)
            return rotulo;
        return rotulo + QStringLiteral("Volta ") + QString::number(v) + QStringLiteral(" - ")
            + consulta.asString(QStringLiteral("piloto")) + QStringLiteral(" [") + FormataTempo(qint32(t))
            + QStringLiteral("]");
    } catch (const DbError&) {
        return rotulo;
    }
}

// One row per lap, one column per position: the numbers of the cars in the
// order they ran at the end of that lap. The columns share the page's width
// (a position column never wider than five characters need).
void montaGraficoVoltas(Montado& m, const GraficosCorrida& g)
{
    const QVector<QStringList> voltas = OrdemPorVolta(g);
    const int posicoes = int(g.carros.size());
    if (posicoes > 0) {
        const Coluna& primeira = m.layout.colunas.first();
        const int inicio = primeira.esquerda + primeira.largura + 6;
        const int largura = qBound(20, (m.layout.larguraBanda() - inicio) / posicoes, 40);
        for (int p = 0; p < posicoes; ++p)
            m.layout.colunas.append(coluna(QString::number(p + 1) + QStringLiteral("º"),
                                           QStringLiteral("p%1").arg(p + 1), inicio + p * largura, largura,
                                           Alinhamento::Centro));
    }
    for (int n = 0; n < voltas.size(); ++n) {
        Linha l;
        l.insert(QStringLiteral("volta"), n + 1);
        for (int p = 0; p < voltas.at(n).size(); ++p)
            l.insert(QStringLiteral("p%1").arg(p + 1), voltas.at(n).at(p));
        m.linhas.append(l);
    }
}

} // namespace

Montado Monta(Relatorio relatorio, const Selecao& s, Dataset& consulta)
{
    Montado m;
    const int checagens = checagensDe(relatorio);
    auto recusa = [&m](const QString& mensagem) {
        m.ok = false;
        m.mensagem = mensagem;
        return m;
    };
    if ((checagens & A) && s.baterias <= 0)
        return recusa(QStringLiteral("Não existem baterias cadastradas para o evento selecionado!"));
    if ((checagens & B) && s.inscricoes <= 0)
        return recusa(QStringLiteral("Não existem pilotos cadastrados para a bateria selecionada!"));
    if ((checagens & Cc) && !largadaDada(s.inicio))
        return recusa(QStringLiteral("A largada da bateria ainda não foi dada!"));
    if ((checagens & Dd)
        && !consulta.database()->existe(
            QStringLiteral("select id from pilotosbateria where idbateria=? and posicaofinal>0"), {s.idBateria}))
        return recusa(QStringLiteral("A bateria ainda não foi encerrada!"));
    if ((checagens & Ee) && s.idCampeonatoBateria <= 0)
        return recusa(QStringLiteral("A bateria selecionada não faz parte de um campeonato!"));
    if (relatorio == Relatorio::ListaPilotos && s.pilotos <= 0)
        return recusa(QStringLiteral("Não existem pilotos cadastrados!"));
    if (relatorio == Relatorio::PontuacaoCampeonato && s.campeonatos <= 0)
        return recusa(QStringLiteral("Não existem campeonatos cadastrados!"));

    m.layout = LayoutDe(relatorio);
    m.titulo = TituloDe(relatorio);
    m.contexto.tamanhoPista = s.tamanhoPista;

    // Header lines.
    const bool comBateria = relatorio == Relatorio::MelhoresTempos || relatorio == Relatorio::OrdemLargada
        || ehResultado(relatorio) || relatorio == Relatorio::TemposPiloto || relatorio == Relatorio::GraficoVoltas;
    if (comBateria) {
        m.layout.defineLinha(QStringLiteral("Bateria"), QStringLiteral("Bateria: ") + s.descricaoBateria);
        const QVariant hora = relatorio == Relatorio::OrdemLargada ? s.inicioProgramado : s.inicio;
        const QString sufixo = ehResultado(relatorio) ? QStringLiteral(" Hs:m") : QStringLiteral(" Hs");
        m.layout.defineLinha(QStringLiteral("Largada"), QStringLiteral("Largada: ") + textoHora(hora) + sufixo);
    }
    if (ehResultado(relatorio))
        m.layout.defineLinha(QStringLiteral("VoltaMaisRapida"), voltaMaisRapida(consulta, s.idBateria));
    if (relatorio == Relatorio::TemposPiloto) {
        m.layout.defineLinha(QStringLiteral("Piloto"), QStringLiteral("Piloto: ") + s.piloto);
        m.layout.defineLinha(QStringLiteral("Numero"), QStringLiteral("Número: ") + s.numero);
    }

    if (relatorio == Relatorio::GraficoVoltas) {
        montaGraficoVoltas(m, LeGraficos(*consulta.database(), s.idBateria));
        m.ok = true;
        return m;
    }

    // The report statement.
    QVariantList valores;
    switch (relatorio) {
    case Relatorio::ListaParticipantes: valores = {s.idEvento}; break;
    case Relatorio::PontuacaoBateria: valores = {s.idCampeonatoBateria}; break;
    case Relatorio::PontuacaoCampeonato: valores = {s.idCampeonato}; break;
    case Relatorio::TemposPiloto: valores = {s.idInscricao}; break;
    case Relatorio::ListaPilotos: break;
    default: valores = {s.idBateria}; break;
    }
    consulta.setSqlEAbre(SqlDe(relatorio, consulta.database()->dialeto()), valores);
    m.linhas = LinhasDe(consulta);
    if (relatorio == Relatorio::ListaPilotos) {
        for (Linha& l : m.linhas)
            l.insert(QStringLiteral("letra"), LetraInicial(l.value(QStringLiteral("nome")).toString()));
    }

    if (ehResultado(relatorio)) {
        QString duracao = QStringLiteral("Duração: ");
        if (!m.linhas.isEmpty())
            duracao += FormataTempo(qint32(m.linhas.first().value(QStringLiteral("tempototal")).toLongLong())).left(5)
                + QStringLiteral(" Hs:m");
        m.layout.defineLinha(QStringLiteral("Duracao"), duracao);
    }
    if (relatorio == Relatorio::PontuacaoBateria || relatorio == Relatorio::PontuacaoCampeonato) {
        if (m.linhas.isEmpty())
            return recusa(QStringLiteral("Não existe pontuação disponível para o campeonato selecionado!"));
        m.titulo += m.linhas.first().value(QStringLiteral("descricao")).toString();
    }
    m.ok = true;
    return m;
}

} // namespace Catalogo
