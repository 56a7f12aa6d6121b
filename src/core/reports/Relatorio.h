#pragma once
// The report engine without drawing: a layout made of bands and columns, the
// per-row texts worked out while printing (times, speeds, gap to the leader,
// running positions, sequence numbers, row shading) and the pagination into
// pages of positioned items. The report window only paints the items.
//
// Units are design pixels of a 96-dpi A4 page (794 x 1123 portrait,
// 1123 x 794 landscape) with a margin of 38 on every side.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace Relatorios {

enum class Orientacao { Retrato, Paisagem };
enum class Alinhamento { Esquerda, Centro, Direita };

// How a column's value is obtained from its row.
enum class Calculo {
    Campo,              // display text of the column (numbers plain, empty as nothing)
    Data,               // day-count date as dd/mm/yyyy
    Tempo,              // FormataTempo of the column, in ms
    MediaVolta,         // track length over the row's `tempo`
    MediaCorrida,       // track length x `voltas` over `tempototal`
    Diferenca,          // gap to the reference row (the leader, or the group's leader)
    PosicaoCampeonato,  // running position, restarting per `categoria`
    Sequencia,          // record number, padded to three digits
};

// A fixed text of a band (header lines, group captions). `nome` lets a
// handler find and replace it.
struct Rotulo {
    QString nome;
    QString texto;
    int esquerda = 0;
    int topo = 0;
    int largura = 0;   // 0: as wide as the band
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool negrito = true;
    int pontos = 8;
};

struct Coluna {
    QString titulo;
    QString campo;
    int esquerda = 0;
    int largura = 0;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Calculo calculo = Calculo::Campo;
    bool quebra = false;  // memo: wraps onto further lines and the row grows
                          // (any column wraps a value too wide for it)
};

// Frame sides of a boxed cell.
enum Borda { SemBorda = 0, BordaEsquerda = 1, BordaDireita = 2, BordaTopo = 4, BordaBase = 8, BordaTodas = 15 };

struct Layout {
    QString nome;
    Orientacao orientacao = Orientacao::Retrato;
    int margem = 38;

    // Title band (first page only): company, event, title and "Gerado em".
    int alturaTitulo = 119;
    bool tituloComEvento = true;  // without: the shorter frame of the drivers list

    // Column-header band, on top of every page.
    int alturaCabecalho = 70;
    QVector<Rotulo> linhasCabecalho;
    bool titulosNoCabecalho = true;  // captions in this band (else in the group header)
    int topoTitulos = 56;
    bool celulasEmCaixa = false;     // captions and cells framed (participants list)
    int alturaCelula = 18;

    // Group on a column: its header band starts each group.
    QString campoGrupo;
    QString prefixoGrupo;             // "Categoria: "; empty: the value alone
    int pontosGrupo = 8;
    int topoTextoGrupo = 8;
    int alturaCabecalhoGrupo = 0;
    int topoTitulosGrupo = 0;
    bool linhaSobGrupo = false;

    // Detail band.
    int alturaDetalhe = 14;
    bool sombreado = true;  // AlteraCor
    QVector<Coluna> colunas;

    // Summary band (after the last row); empty when there is none.
    QVector<Rotulo> sumario;
    int alturaSumario = 0;

    // Page-footer band.
    int alturaRodape = 22;

    int larguraPagina() const { return orientacao == Orientacao::Retrato ? 794 : 1123; }
    int alturaPagina() const { return orientacao == Orientacao::Retrato ? 1123 : 794; }
    int larguraBanda() const { return larguraPagina() - 2 * margem; }

    // Replaces the text of the header line of this name; false when none.
    bool defineLinha(const QString& nome, const QString& texto);
    QString linha(const QString& nome) const;
};

// One row of report data: column name (lower case) to value.
using Linha = QVariantMap;

// Values the computed columns read besides the row.
struct Contexto {
    double tamanhoPista = 0;
    bool corGrade = true;
};

// The texts of one printed row.
struct LinhaImpressa {
    QStringList textos;   // one per layout column
    bool prateado = false;
    QString grupo;        // value of the grouping column
};

// Per-row texts in print order. The running values (reference laps and
// total time of the gap, position counter and remembered category, shading)
// start afresh on every call.
QVector<LinhaImpressa> CalculaLinhas(const Layout& layout, const QVector<Linha>& linhas, const Contexto& contexto);

// Display text of a bound value: numbers plain, empty values as nothing.
QString TextoCampo(const QVariant& valor);
QString TextoDiferenca(qint64 voltas, qint64 tempoTotal, qint64 voltasReferencia, qint64 tempoReferencia);
QString TextoSequencia(int numero);

// --- pages -------------------------------------------------------------------

struct Item {
    enum class Tipo { Texto, Linha, Fundo, Moldura };
    Tipo tipo = Tipo::Texto;
    int x = 0, y = 0, largura = 0, altura = 0;
    QString texto;
    int pontos = 8;
    bool negrito = false;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    int bordas = SemBorda;   // Moldura
    bool prateado = false;   // Fundo: silver (C0C0C0) or white
};

struct Pagina {
    QVector<Item> itens;
};

// The fixed texts of the page frame, filled by the report window.
struct Quadro {
    QString empresa;
    QString evento;
    QString titulo;
    QDate geradoEm;
    QString rodape = QStringLiteral("Trevolk - Sistema de Cronometragem");
};

// Height of one text line and width of one character of Courier New 8 pt
// in design pixels; memo columns wrap on this measure.
constexpr int AlturaLinhaTexto = 14;
constexpr double LarguraCaractere = 6.4;
// A memo text broken into lines no wider than `largura` (words kept whole
// when they fit; longer words are cut).
QStringList QuebraTexto(const QString& texto, int largura);

// Lays the bands out on pages: the title band on the first page, the
// column header on every page, a group's header with at least its first row,
// rows that do not fit on the next page, and the footer with
// "Página n de total" at the bottom of every page.
QVector<Pagina> Paginas(const Layout& layout, const QVector<LinhaImpressa>& linhas, const Quadro& quadro);

} // namespace Relatorios
