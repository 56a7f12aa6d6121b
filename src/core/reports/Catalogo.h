#pragma once
// The printed reports: for each one its layout, the checks that must hold
// before it prints (with their messages), the statement whose rows feed it,
// the header lines and the title. The report window only draws the result.

#include "core/reports/Relatorio.h"

#include <QString>
#include <QVariant>

class Dataset;
class Dialeto;
class TDM;

namespace Catalogo {

enum class Relatorio {
    MelhoresTempos = 1,        // heats window, Bateria > Melhores tempos por volta
    OrdemLargada,              // heats window, Bateria > Ordem de largada
    ResultadoFinal,            // heats window, Bateria > Resultado final
    ResultadoFinalCategoria,   // heats window, Bateria > Resultado final por categoria
    ResultadoParcial,          // heats window, Bateria > Resultado parcial
    ResultadoParcialCategoria, // heats window, Bateria > Resultado parcial por categoria
    ListaParticipantes,        // heats window, Evento > Lista de participantes
    PontuacaoBateria,          // heats window, Campeonato > Pontuação no campeonato
    TemposPiloto,              // heats window, Piloto > Tempos por volta
    ListaPilotos,              // drivers window, Lista de pilotos (e-mail e telefone)
    PontuacaoCampeonato,       // championships window, Pontuação no campeonato
    GraficoVoltas,             // heats window, Bateria > Gráfico de voltas; charts window
};

// The layout of a report as designed, header lines with their design captions.
Relatorios::Layout LayoutDe(Relatorio relatorio);
// The title handed to the report window (the championship reports complete
// it with the championship's description).
QString TituloDe(Relatorio relatorio);
// The report statement, with "?" for the selected record's id; names and
// categories in the dialect's pt-BR order.
QString SqlDe(Relatorio relatorio, const Dialeto& dialeto);

// The selected records a report is built from.
struct Selecao {
    int baterias = 0;            // rows of the heats grid of the selected event
    int inscricoes = 0;          // rows of the inscriptions grid of the selected heat
    qint64 idEvento = 0;
    qint64 idBateria = 0;
    QString descricaoBateria;
    QVariant inicio;             // baterias.inicio (real start), day count or empty
    QVariant inicioProgramado;   // baterias.inicioprogramado
    double tamanhoPista = 0;
    qint64 idCampeonatoBateria = 0;
    qint64 idInscricao = 0;
    QString piloto;
    QString numero;
    int pilotos = 0;             // rows of the drivers list
    int campeonatos = 0;         // rows of the championships list
    qint64 idCampeonato = 0;     // the selected championship
};

// The current records of the data module's shared datasets.
Selecao SelecaoAtual(TDM& dm);

struct Montado {
    bool ok = false;
    QString mensagem;            // why it was refused (shown as information)
    Relatorios::Layout layout;
    QString titulo;
    QVector<Relatorios::Linha> linhas;
    Relatorios::Contexto contexto;
};

// Runs the checks, sets the header lines and runs the report statement on
// `consulta` (the scratch query), whose rows are copied into the result. A
// database error of the report statement propagates as DbError.
Montado Monta(Relatorio relatorio, const Selecao& selecao, Dataset& consulta);

// The rows of an open dataset, column names in lower case.
QVector<Relatorios::Linha> LinhasDe(const Dataset& ds);

} // namespace Catalogo
