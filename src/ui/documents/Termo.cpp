#include "ui/documents/Termo.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/documents/Rtf.h"
#include "core/documents/Termos.h"
#include "core/registrations/Pilotos.h"
#include "ui/common/Modal.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Termo {

namespace {

const char* const kTituloPrograma = "Trevolk - Sistema de Cronometragem";

// The filled document of the current inscription, or an empty text after a
// refused step (its message already shown).
QString documento(Tipo tipo)
{
    TDM& dm = DM();
    if (!dm.TBaterias.isOpen() || dm.TBaterias.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Não existem baterias cadastradas para o evento selecionado!"));
        return {};
    }
    if (!dm.QPilotosBateria.isOpen() || dm.QPilotosBateria.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Não existem pilotos cadastrados para a bateria selecionada!"));
        return {};
    }
    AbrePilotos(dm.TPilotos);
    if (!dm.TPilotos.locate(QStringLiteral("id"), dm.QPilotosBateria.field(QStringLiteral("idpiloto")))) {
        Mensagens::informacao(QStringLiteral("Dados do piloto não localizados!"));
        return {};
    }
    Termos::AbreModelosDoTipo(dm.QAux, int(tipo));
    if (dm.QAux.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Modelo não localizados!"));
        return {};
    }
    const QString modelo = Termos::NormalizaLinhas(dm.QAux.asString(QStringLiteral("modelo")));
    return Termos::NormalizaLinhas(Termos::AlteraTexto(modelo, Termos::ContextoAtual(dm), dm.db));
}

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

} // namespace

void Pagina(QTextDocument& doc, const QSizeF& pagina)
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

void Desenha(const QString& rtf, QPrinter* impressora)
{
    impressora->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter(impressora);
    if (!painter.isActive())
        return;
    // Design pixels of a 96-dpi page, as the report layouts use.
    const QRectF area = impressora->pageLayout().paintRectPixels(impressora->resolution());
    const double escala = impressora->resolution() / 96.0;
    const QSizeF pagina(area.width() / escala, area.height() / escala);
    const double rodape = 24;

    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(ParaHtml(LeRtf(rtf)));
    // The text box sits 32 in from the left and 32 down, 649 wide.
    doc.setTextWidth(649);
    const double alturaTexto = pagina.height() - 32 - rodape - 8;
    Pagina(doc, QSizeF(649, alturaTexto));
    const int paginas = qMax(1, doc.pageCount());

    // 8 points on the 96-dpi design page (the painter is already scaled to it).
    QFont fonteRodape(QStringLiteral("Courier New"));
    fonteRodape.setPixelSize(11);
    for (int p = 0; p < paginas; ++p) {
        if (p > 0)
            impressora->newPage();
        painter.save();
        painter.scale(escala, escala);
        painter.save();
        painter.translate(32, 32 - p * alturaTexto);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, p * alturaTexto, 649, alturaTexto);
        painter.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        painter.setFont(fonteRodape);
        const QRectF linhaRodape(0, pagina.height() - rodape, pagina.width(), rodape);
        painter.drawLine(linhaRodape.topLeft(), linhaRodape.topRight());
        painter.drawText(linhaRodape, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kTituloPrograma));
        painter.drawText(linhaRodape, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas));
        painter.restore();
    }
}

void Imprime(Tipo tipo)
{
    const QString rtf = documento(tipo);
    if (rtf.isEmpty())
        return;
    QPrinter impressora(QPrinter::HighResolution);
    QPrintPreviewDialog previa(&impressora, Modal::janelaDeOrigem());
    previa.setWindowTitle(tipo == Menor ? QStringLiteral("TERMO DE RESPONSABILIDADE - MENOR DE IDADE")
                                        : QStringLiteral("TERMO DE RESPONSABILIDADE"));
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [rtf](QPrinter* p) { Desenha(rtf, p); });
    Modal::exibe(&previa);
}

void OfereceAposInscricao()
{
    if (!Mensagens::confirma(QStringLiteral("Emitir termo de responsabilidade?")))
        return;
    const QVariant idade = DM().QPilotosBateria.field(QStringLiteral("idade"));
    Imprime(!idade.isNull() && idade.toInt() < 18 ? Menor : Adulto);
}

} // namespace Termo
