// The text outputs of a report: RTF (our own writer), one self-contained
// HTML page, CSV for Brazilian spreadsheets and the fixed-width text of
// dot-matrix printers.

#include "core/documents/Rtf.h"
#include "core/reports/Saidas.h"

#include <QMap>
#include <algorithm>
#include <QRegularExpression>

namespace Relatorios {

namespace {

// The caption of the grouping column in the outputs with one row per row.
QString tituloGrupo(const Layout& l)
{
    QString t = l.prefixoGrupo.trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    if (t.isEmpty())
        t = l.campoGrupo.left(1).toUpper() + l.campoGrupo.mid(1);
    return t;
}

bool inicioDeGrupo(const Preparado& p, int i)
{
    return !p.layout.campoGrupo.isEmpty() && (i == 0 || p.impressas.at(i).grupo != p.impressas.at(i - 1).grupo);
}

QString textoGerado(const Quadro& q)
{
    return QStringLiteral("Gerado em ") + q.geradoEm.toString(QStringLiteral("dd/MM/yyyy"));
}

// Header lines that carry more than their bare caption.
QStringList linhasCabecalho(const Layout& l)
{
    QStringList r;
    for (const Rotulo& rot : l.linhasCabecalho) {
        if (!rot.texto.trimmed().isEmpty())
            r.append(rot.texto);
    }
    return r;
}

} // namespace

// --- RTF ---------------------------------------------------------------------

namespace {

constexpr int kTwipsPorPixel = 15;  // 1440 twips an inch, 96 design pixels an inch

QByteArray rtfParagrafo(const QString& texto, const char* alinhamento, bool negrito, int meiosPontos)
{
    QString r = QStringLiteral("\\pard\\plain\\f0\\fs%1%2\\%3 %4\\par\n")
                    .arg(meiosPontos)
                    .arg(negrito ? QStringLiteral("\\b") : QString())
                    .arg(QLatin1String(alinhamento))
                    .arg(EscapaRtf(texto));
    return r.toLatin1();
}

const char* rtfAlinhamento(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return "qc";
    case Alinhamento::Direita: return "qr";
    case Alinhamento::Esquerda: break;
    }
    return "ql";
}

// Right edges of the cells: each column runs up to where the next begins.
QVector<int> bordasCelulas(const Layout& l)
{
    QVector<int> bordas;
    int anterior = 0;
    for (int c = 0; c < l.colunas.size(); ++c) {
        const Coluna& col = l.colunas.at(c);
        int direita = c + 1 < l.colunas.size() ? l.colunas.at(c + 1).esquerda : col.esquerda + col.largura;
        direita = qMax(direita, anterior + 20);
        bordas.append(direita * kTwipsPorPixel);
        anterior = direita;
    }
    return bordas;
}

QByteArray rtfLinhaTabela(const Layout& l, const QVector<int>& bordas, const QStringList& textos, bool negrito,
                          bool prateado, bool cabecalho)
{
    QString r = QStringLiteral("\\trowd\\trgaph60\\trleft0");
    if (cabecalho)
        r += QStringLiteral("\\trhdr");
    for (int c = 0; c < bordas.size(); ++c) {
        if (prateado)
            r += QStringLiteral("\\clcbpat2");
        if (l.celulasEmCaixa)
            r += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                                "\\clbrdrr\\brdrs\\brdrw10");
        r += QStringLiteral("\\cellx") + QString::number(bordas.at(c));
    }
    r += QLatin1Char('\n');
    for (int c = 0; c < bordas.size(); ++c) {
        r += QStringLiteral("\\pard\\intbl\\plain\\f0\\fs16%1\\%2 %3\\cell\n")
                 .arg(negrito ? QStringLiteral("\\b") : QString())
                 .arg(QLatin1String(rtfAlinhamento(l.colunas.at(c).alinhamento)))
                 .arg(EscapaRtf(textos.value(c)));
    }
    r += QStringLiteral("\\row\n");
    return r.toLatin1();
}

QStringList titulosColunas(const Layout& l)
{
    QStringList t;
    for (const Coluna& c : l.colunas)
        t.append(c.titulo);
    return t;
}

} // namespace

QByteArray RtfDe(const Preparado& p)
{
    const Layout& l = p.layout;
    const bool paisagem = l.orientacao == Orientacao::Paisagem;
    const int margem = l.margem * kTwipsPorPixel;
    QByteArray r;
    r += "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
         "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green192\\blue192;}\n";
    r += QStringLiteral("\\paperw%1\\paperh%2%3\\margl%4\\margr%4\\margt%4\\margb%4\n")
             .arg(l.larguraPagina() * kTwipsPorPixel)
             .arg(l.alturaPagina() * kTwipsPorPixel)
             .arg(paisagem ? QStringLiteral("\\landscape") : QString())
             .arg(margem)
             .toLatin1();
    // The footer of every page: the program's title and "Página n de total".
    const int direita = l.larguraBanda() * kTwipsPorPixel;
    r += QStringLiteral("{\\footer\\pard\\plain\\f0\\fs16\\brdrt\\brdrs\\brdrw10\\tqr\\tx%1 %2\\tab P\\'e1gina "
                        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} de {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n")
             .arg(direita)
             .arg(EscapaRtf(p.quadro.rodape))
             .toLatin1();
    // Title band.
    r += rtfParagrafo(p.quadro.empresa, "qc", true, 20);
    if (l.tituloComEvento)
        r += rtfParagrafo(p.quadro.evento, "qc", true, 20);
    r += rtfParagrafo(p.quadro.titulo, "qc", true, 16);
    r += rtfParagrafo(textoGerado(p.quadro), "qr", false, 16);
    r += "\\pard\\plain\\f0\\fs16\\brdrb\\brdrs\\brdrw10\\par\n";
    for (const QString& linha : linhasCabecalho(l))
        r += rtfParagrafo(linha, "ql", true, 16);

    const QVector<int> bordas = bordasCelulas(l);
    const QStringList titulos = titulosColunas(l);
    if (l.titulosNoCabecalho)
        r += rtfLinhaTabela(l, bordas, titulos, true, false, true);
    for (int i = 0; i < p.impressas.size(); ++i) {
        const LinhaImpressa& linha = p.impressas.at(i);
        if (inicioDeGrupo(p, i)) {
            r += rtfParagrafo(l.prefixoGrupo + linha.grupo, "ql", true, l.pontosGrupo * 2);
            if (!l.titulosNoCabecalho)
                r += rtfLinhaTabela(l, bordas, titulos, true, false, true);
        }
        r += rtfLinhaTabela(l, bordas, linha.textos, false, linha.prateado, false);
    }
    r += "\\pard\\plain\\f0\\fs16\\par\n";
    for (const Rotulo& s : l.sumario)
        r += rtfParagrafo(s.texto, "ql", s.negrito, s.pontos * 2);
    r += "}\n";
    return r;
}

// --- HTML --------------------------------------------------------------------

namespace {

QString escapa(const QString& t)
{
    return t.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString classeAlinhamento(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return QStringLiteral("c");
    case Alinhamento::Direita: return QStringLiteral("d");
    case Alinhamento::Esquerda: break;
    }
    return QStringLiteral("e");
}

QString htmlTitulos(const Layout& l)
{
    QString r = QStringLiteral("<tr>");
    for (const Coluna& c : l.colunas)
        r += QStringLiteral("<th class=\"%1\">%2</th>").arg(classeAlinhamento(c.alinhamento), escapa(c.titulo));
    return r + QStringLiteral("</tr>\n");
}

} // namespace

QByteArray HtmlDe(const Preparado& p)
{
    const Layout& l = p.layout;
    QString h;
    h += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    h += QStringLiteral("<title>%1</title>\n").arg(escapa(p.quadro.titulo));
    h += QStringLiteral(
        "<style>\n"
        "body{font-family:\"Courier New\",Courier,monospace;font-size:13px;color:#000;background:#fff;margin:1em}\n"
        "header{text-align:center;border-bottom:1px solid #000;margin-bottom:.5em}\n"
        "header p{margin:.2em 0}.empresa,.evento{font-weight:bold;font-size:1.25em}.titulo{font-weight:bold}\n"
        ".gerado{text-align:right}.cabecalho p{margin:.2em 0;font-weight:bold}\n"
        ".tabela{overflow-x:auto}table{border-collapse:collapse;width:100%}\n"
        "th,td{padding:2px 6px;vertical-align:top}th{font-weight:bold}\n"
        "td{white-space:nowrap}td.q{white-space:normal}\n"
        ".e{text-align:left}.c{text-align:center}.d{text-align:right}\n"
        "tr.p td{background:#c0c0c0}tr.g th{text-align:left;padding-top:.8em}\n"
        "table.caixas th,table.caixas td{border:1px solid #000}\n"
        "tr.fim td{border-bottom:1px solid #000;padding:0}\n"
        "footer{border-top:1px solid #000;margin-top:1em;padding-top:.3em}\n"
        "</style>\n</head>\n<body>\n<header>\n");
    h += QStringLiteral("<p class=\"empresa\">%1</p>\n").arg(escapa(p.quadro.empresa));
    if (l.tituloComEvento)
        h += QStringLiteral("<p class=\"evento\">%1</p>\n").arg(escapa(p.quadro.evento));
    h += QStringLiteral("<h1 class=\"titulo\" style=\"font-size:1em\">%1</h1>\n").arg(escapa(p.quadro.titulo));
    h += QStringLiteral("<p class=\"gerado\">%1</p>\n</header>\n").arg(escapa(textoGerado(p.quadro)));
    const QStringList linhas = linhasCabecalho(l);
    if (!linhas.isEmpty()) {
        h += QStringLiteral("<div class=\"cabecalho\">\n");
        for (const QString& linha : linhas)
            h += QStringLiteral("<p>%1</p>\n").arg(escapa(linha));
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("<div class=\"tabela\">\n<table%1>\n")
             .arg(l.celulasEmCaixa ? QStringLiteral(" class=\"caixas\"") : QString());
    if (l.titulosNoCabecalho)
        h += QStringLiteral("<thead>\n") + htmlTitulos(l) + QStringLiteral("</thead>\n");
    h += QStringLiteral("<tbody>\n");
    const int n = int(l.colunas.size());
    for (int i = 0; i < p.impressas.size(); ++i) {
        const LinhaImpressa& linha = p.impressas.at(i);
        if (inicioDeGrupo(p, i)) {
            if (i > 0 && l.linhaSobGrupo)
                h += QStringLiteral("<tr class=\"fim\"><td colspan=\"%1\"></td></tr>\n").arg(n);
            h += QStringLiteral("<tr class=\"g\"><th colspan=\"%1\">%2</th></tr>\n")
                     .arg(n)
                     .arg(escapa(l.prefixoGrupo + linha.grupo));
            if (!l.titulosNoCabecalho)
                h += htmlTitulos(l);
        }
        h += linha.prateado ? QStringLiteral("<tr class=\"p\">") : QStringLiteral("<tr>");
        for (int c = 0; c < n; ++c) {
            const Coluna& col = l.colunas.at(c);
            h += QStringLiteral("<td class=\"%1%2\">%3</td>")
                     .arg(classeAlinhamento(col.alinhamento), col.quebra ? QStringLiteral(" q") : QString(),
                          escapa(linha.textos.value(c)));
        }
        h += QStringLiteral("</tr>\n");
    }
    if (!p.impressas.isEmpty() && l.linhaSobGrupo)
        h += QStringLiteral("<tr class=\"fim\"><td colspan=\"%1\"></td></tr>\n").arg(n);
    h += QStringLiteral("</tbody>\n</table>\n</div>\n");
    for (const Rotulo& s : l.sumario)
        h += QStringLiteral("<p>%1</p>\n").arg(escapa(s.texto));
    h += QStringLiteral("<footer>%1</footer>\n</body>\n</html>\n").arg(escapa(p.quadro.rodape));
    return h.toUtf8();
}

// --- CSV ---------------------------------------------------------------------

namespace {

// A speed printed as "1.234,56 Km/h" becomes the number "1234,56".
QString numeroDeMedia(const QString& texto)
{
    QString t = texto;
    if (t.endsWith(QLatin1String(" Km/h")))
        t.chop(5);
    return t.remove(QLatin1Char('.'));
}

QString campoCsv(QString t)
{
    // A text that a spreadsheet would take for a formula is kept as text.
    static const QRegularExpression numero(QStringLiteral("^-[0-9]"));
    if (!t.isEmpty()) {
        const QChar c = t.at(0);
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('@') || c == QLatin1Char('\t')
            || c == QLatin1Char('\r') || (c == QLatin1Char('-') && !numero.match(t).hasMatch()))
            t.prepend(QLatin1Char('\''));
    }
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
        || t.contains(QLatin1Char('\r')) || t.startsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char(' '))) {
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        t = QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

} // namespace

QByteArray CsvDe(const Preparado& p)
{
    const Layout& l = p.layout;
    const bool agrupa = !l.campoGrupo.isEmpty();
    QString r;
    QStringList cab;
    if (agrupa)
        cab.append(campoCsv(tituloGrupo(l)));
    for (const Coluna& c : l.colunas)
        cab.append(campoCsv(c.titulo));
    r += cab.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const LinhaImpressa& linha : p.impressas) {
        QStringList campos;
        if (agrupa)
            campos.append(campoCsv(linha.grupo));
        for (int c = 0; c < l.colunas.size(); ++c) {
            const Calculo calc = l.colunas.at(c).calculo;
            QString t = linha.textos.value(c);
            if (calc == Calculo::MediaVolta || calc == Calculo::MediaCorrida)
                t = numeroDeMedia(t);
            campos.append(campoCsv(t));
        }
        r += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // With the byte-order mark, spreadsheets read the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + r.toUtf8();
}

// --- fixed-width text ----------------------------------------------------------

int ColunasMatricial(Orientacao orientacao)
{
    return orientacao == Orientacao::Paisagem ? 132 : 80;
}

namespace {

// A text broken into lines of at most `largura` characters: at blanks when a
// word fits, otherwise the word continues on the next line. Nothing is lost.
QStringList quebraCaracteres(const QString& texto, int largura)
{
    QStringList r;
    const QStringList paragrafos = texto.split(QLatin1Char('\n'));
    for (const QString& par : paragrafos) {
        QString resto = par;
        while (resto.size() > largura) {
            int corte = int(resto.lastIndexOf(QLatin1Char(' '), largura));
            if (corte <= 0)
                corte = largura;
            r.append(resto.left(corte).trimmed());
            resto = resto.mid(corte).trimmed();
        }
        r.append(resto);
    }
    return r;
}

struct Posto {
    const Item* item;
    int coluna;
    int largura;
};

} // namespace

QString TextoMatricialDe(const Preparado& p)
{
    const Layout& l = p.layout;
    const int colunas = ColunasMatricial(l.orientacao);
    const double escala = double(colunas) / l.larguraBanda();
    QStringList paginas;
    for (const Pagina& pagina : p.paginas) {
        // Items by their top, in order down the page.
        QMap<int, QVector<const Item*>> porTopo;
        for (const Item& it : pagina.itens) {
            if ((it.tipo == Item::Tipo::Texto && !it.texto.isEmpty()) || it.tipo == Item::Tipo::Linha)
                porTopo[it.y].append(&it);
        }
        QStringList linhas;
        int fimAnterior = -1;  // design pixel where the previous line of items ended
        for (auto g = porTopo.cbegin(); g != porTopo.cend(); ++g) {
            const int topo = g.key();
            if (fimAnterior >= 0 && topo >= fimAnterior + AlturaLinhaTexto)
                linhas.append(QString());
            bool regua = false;
            QVector<Posto> postos;
            for (const Item* it : g.value()) {
                if (it->tipo == Item::Tipo::Linha) {
                    regua = true;
                    continue;
                }
                const int coluna = qBound(0, qRound((it->x - l.margem) * escala), colunas - 1);
                const int largura = qBound(1, int(it->largura * escala), colunas - coluna);
                postos.append({it, coluna, largura});
            }
            std::sort(postos.begin(), postos.end(),
                      [](const Posto& a, const Posto& b) { return a.coluna < b.coluna; });
            // Columns are narrower in characters than on the page: a text wider
            // than its box takes the free room beside it, up to the next box on
            // the line; what still does not fit wraps.
            for (int i = 0; i < postos.size(); ++i) {
                Posto& p = postos[i];
                const int livreInicio = i > 0 ? qMin(p.coluna, postos.at(i - 1).coluna + postos.at(i - 1).largura + 1) : 0;
                const int livreFim = i + 1 < postos.size() ? qMax(p.coluna + 1, postos.at(i + 1).coluna - 1) : colunas;
                p.largura = qMin(p.largura, livreFim - p.coluna);
                int tamanho = 0;
                for (const QString& parte : p.item->texto.split(QLatin1Char('\n')))
                    tamanho = qMax(tamanho, int(parte.size()));
                if (tamanho <= p.largura)
                    continue;
                const int fim = p.coluna + p.largura;
                int inicio = p.coluna;
                if (p.item->alinhamento == Alinhamento::Direita)
                    inicio = qMax(livreInicio, fim - tamanho);
                else if (p.item->alinhamento == Alinhamento::Centro)
                    inicio = qMax(livreInicio, p.coluna + p.largura / 2 - tamanho / 2);
                const int novoFim = p.item->alinhamento == Alinhamento::Direita ? fim : qMin(livreFim, inicio + tamanho);
                p.coluna = inicio;
                p.largura = qMax(1, novoFim - inicio);
            }
            QVector<QString> bloco;
            int alturaItens = AlturaLinhaTexto;
            for (const Posto& posto : postos) {
                const QStringList partes = quebraCaracteres(posto.item->texto, posto.largura);
                alturaItens = qMax(alturaItens, posto.item->altura);
                while (bloco.size() < partes.size())
                    bloco.append(QString(colunas, QLatin1Char(' ')));
                for (int k = 0; k < partes.size(); ++k) {
                    const QString& parte = partes.at(k);
                    int inicio = posto.coluna;
                    if (posto.item->alinhamento == Alinhamento::Centro)
                        inicio += (posto.largura - int(parte.size())) / 2;
                    else if (posto.item->alinhamento == Alinhamento::Direita)
                        inicio += posto.largura - int(parte.size());
                    inicio = qMax(0, inicio);
                    for (int c = 0; c < parte.size() && inicio + c < colunas; ++c) {
                        if (bloco[k].at(inicio + c) == QLatin1Char(' '))
                            bloco[k][inicio + c] = parte.at(c);
                    }
                }
            }
            if (regua && bloco.isEmpty())
                linhas.append(QString(colunas, QLatin1Char('-')));
            for (const QString& b : bloco) {
                QString t = b;
                while (t.endsWith(QLatin1Char(' ')))
                    t.chop(1);
                linhas.append(t);
            }
            if (regua && !bloco.isEmpty())
                linhas.append(QString(colunas, QLatin1Char('-')));
            fimAnterior = topo + (bloco.isEmpty() ? 1 : alturaItens);
        }
        paginas.append(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\f"));
    }
    return paginas.join(QString());
}

} // namespace Relatorios
