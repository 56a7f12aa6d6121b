#include "core/documents/TermoImpresso.h"

#include "core/documents/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Relatorios;

namespace {

const char* const kTituloPrograma = "Trevolk - Sistema de Cronometragem";

// The page in design pixels (96 per inch) inside the 10 mm margins.
constexpr int kMargem = 38;
constexpr double kLargura = 794 - 2 * kMargem;
constexpr double kAltura = 1123 - 2 * kMargem;
constexpr double kRodape = 24;
constexpr int kLinhasPorPagina = 60;

bool ehLinhaAssinatura(const QTextBlock& b)
{
    const QString t = b.text().trimmed();
    return t.size() >= 10 && t.count(QLatin1Char('_')) == t.size();
}

bool vazio(const QTextBlock& b) { return b.text().trimmed().isEmpty(); }

// The first and the last block of what must stay on one page.
struct Grupo {
    QTextBlock primeiro;
    QTextBlock ultimo;
};

QList<Grupo> gruposDeAssinatura(const QTextDocument& doc)
{
    QList<Grupo> grupos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!ehLinhaAssinatura(b))
            continue;
        // The name and identification below the line.
        QTextBlock fim = b;
        for (int i = 0; i < 2 && fim.next().isValid() && !vazio(fim.next()) && !ehLinhaAssinatura(fim.next()); ++i)
            fim = fim.next();
        // The text above: the nearest block with text, unless that is the
        // end of the signature before (then both stay with that text).
        QTextBlock acima = b.previous();
        while (acima.isValid() && vazio(acima))
            acima = acima.previous();
        if (!grupos.isEmpty() && acima.isValid() && acima == grupos.last().ultimo) {
            grupos.last().ultimo = fim;
        } else {
            grupos.append({acima.isValid() ? acima : b, fim});
        }
        b = fim;
    }
    return grupos;
}

class ImpressoTermo : public Impresso {
public:
    ImpressoTermo(QString rtf, QString titulo)
        : m_rtf(std::move(rtf))
        , m_titulo(std::move(titulo))
        , m_documento(LeRtf(m_rtf))
    {
    }
    QString titulo() const override { return m_titulo; }
    Orientacao orientacao() const override { return Orientacao::Retrato; }
    QList<Formato> formatos() const override { return {Formato::Pdf, Formato::Rtf, Formato::Html, Formato::Txt}; }

    void desenha(QPainter& painter, QPagedPaintDevice& dispositivo) const override
    {
        const double escala = painter.device()->width() / 794.0;
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setHtml(ParaHtml(m_documento));
        // The text box sits 32 in from the left and 32 down, 649 wide.
        doc.setTextWidth(649);
        const double alturaTexto = kAltura - 32 - kRodape - 8;
        PaginaTermo(doc, QSizeF(649, alturaTexto));
        const int paginas = qMax(1, doc.pageCount());

        // 8 points on the 96-dpi design page (the painter is scaled to it).
        QFont fonteRodape(QStringLiteral("Courier New"));
        fonteRodape.setPixelSize(11);
        for (int p = 0; p < paginas; ++p) {
            if (p > 0)
                dispositivo.newPage();
            painter.save();
            painter.scale(escala, escala);
            painter.translate(kMargem, kMargem);
            painter.save();
            painter.translate(32, 32 - p * alturaTexto);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = QRectF(0, p * alturaTexto, 649, alturaTexto);
            painter.setClipRect(ctx.clip);
            doc.documentLayout()->draw(&painter, ctx);
            painter.restore();
            painter.setFont(fonteRodape);
            const QRectF linhaRodape(0, kAltura - kRodape, kLargura, kRodape);
            painter.drawLine(linhaRodape.topLeft(), linhaRodape.topRight());
            painter.drawText(linhaRodape, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kTituloPrograma));
            painter.drawText(linhaRodape, Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas));
            painter.restore();
        }
    }

    QByteArray bytes(Formato formato, const OpcoesSaida& opcoes) const override
    {
        switch (formato) {
        case Formato::Rtf: {
            // The filled source as it is when it is plain ASCII RTF; otherwise
            // written again by our writer.
            bool ascii = m_rtf.startsWith(QLatin1String("{\\rtf"));
            for (const QChar c : m_rtf) {
                if (c.unicode() >= 0x80) {
                    ascii = false;
                    break;
                }
            }
            return ascii ? m_rtf.toLatin1() : EscreveRtf(m_documento).toLatin1();
        }
        case Formato::Html:
            return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
                                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                   "<title>%1</title>\n</head>\n<body style=\"max-width:50em;margin:1em auto\">\n")
                        .arg(m_titulo.toHtmlEscaped())
                    + ParaHtml(m_documento)
                    + QStringLiteral("\n<footer style=\"border-top:1px solid #000;margin-top:1em\">%1</footer>\n"
                                     "</body>\n</html>\n")
                          .arg(QString::fromUtf8(kTituloPrograma)))
                .toUtf8();
        case Formato::Txt: return Codifica(textoMatricial(), opcoes.codificacao);
        case Formato::Pdf:
        case Formato::Xlsx:
        case Formato::Csv: break;
        }
        return QByteArray();
    }

    QString textoMatricial() const override
    {
        const int colunas = ColunasMatricial(Orientacao::Retrato);
        QStringList linhas;
        for (const ParagrafoRtf& par : m_documento.paragrafos) {
            const QStringList partes = par.texto().replace(QLatin1Char('\t'), QStringLiteral("    ")).split(QLatin1Char('\n'));
            for (const QString& parte : partes) {
                QString resto = parte;
                while (resto.size() > colunas) {
                    int corte = int(resto.lastIndexOf(QLatin1Char(' '), colunas));
                    if (corte <= 0)
                        corte = colunas;
                    linhas.append(resto.left(corte).trimmed());
                    resto = resto.mid(corte).trimmed();
                }
                linhas.append(resto);
            }
        }
        const int total = qMax(1, int((linhas.size() + kLinhasPorPagina - 1) / kLinhasPorPagina));
        QString r;
        for (int p = 0; p < total; ++p) {
            const QStringList pagina = linhas.mid(p * kLinhasPorPagina, kLinhasPorPagina);
            for (const QString& l : pagina)
                r += l + QStringLiteral("\r\n");
            const QString numero = QStringLiteral("Página %1 de %2").arg(p + 1).arg(total);
            const QString titulo = QString::fromUtf8(kTituloPrograma);
            r += QStringLiteral("\r\n") + QString(colunas, QLatin1Char('-')) + QStringLiteral("\r\n") + titulo
                + QString(qMax(1, colunas - int(titulo.size()) - int(numero.size())), QLatin1Char(' ')) + numero
                + QStringLiteral("\r\n\f");
        }
        return r;
    }

private:
    QString m_rtf;
    QString m_titulo;
    DocumentoRtf m_documento;
};

} // namespace

std::unique_ptr<Impresso> ImpressoDeTermo(const QString& rtf, const QString& titulo)
{
    return std::make_unique<ImpressoTermo>(rtf, titulo);
}

void PaginaTermo(QTextDocument& doc, const QSizeF& pagina)
{
    doc.setPageSize(pagina);
    const double altura = pagina.height();
    if (altura <= 0)
        return;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (const Grupo& g : gruposDeAssinatura(doc)) {
        const double topo = layout->blockBoundingRect(g.primeiro).top();
        const double base = layout->blockBoundingRect(g.ultimo).bottom();
        // A group taller than a page is left to the normal breaks.
        if (base - topo > altura || int(topo / altura) == int((base - 0.5) / altura))
            continue;
        QTextBlockFormat quebra;
        quebra.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(g.primeiro).mergeBlockFormat(quebra);
    }
}

