#include "ui/documents/ConversaoRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>

namespace {

// Lengths of the text document are pixels at 96 per inch; RTF keeps twips.
int Twips(qreal pixels)
{
    return int(std::lround(pixels * 15.0));
}

AlinhamentoRtf Alinhamento(Qt::Alignment alinhamento)
{
    if (alinhamento & Qt::AlignJustify)
        return AlinhamentoRtf::Justificado;
    if (alinhamento & Qt::AlignHCenter)
        return AlinhamentoRtf::Centro;
    // A right alignment is either AlignRight or AlignTrailing in a
    // left-to-right text; AlignLeft/AlignLeading and the default are left.
    if (alinhamento & (Qt::AlignRight | Qt::AlignTrailing))
        return AlinhamentoRtf::Direita;
    return AlinhamentoRtf::Esquerda;
}

int Cor(const QTextCharFormat& formato)
{
    const QBrush pincel = formato.foreground();
    if (pincel.style() == Qt::NoBrush)
        return 0x000000;
    return int(pincel.color().rgb() & 0xFFFFFF);
}

TrechoRtf Trecho(const QTextCharFormat& formato, const QFont& padrao)
{
    TrechoRtf t;
    const QStringList familias = formato.fontFamilies().toStringList();
    t.fonte = familias.isEmpty() || familias.first().isEmpty() ? padrao.family() : familias.first();
    double pontos = formato.fontPointSize();
    if (pontos <= 0)
        pontos = padrao.pointSizeF() > 0 ? padrao.pointSizeF() : 12;
    t.tamanho = std::round(pontos * 2) / 2.0;
    t.negrito = formato.fontWeight() >= QFont::DemiBold;
    t.italico = formato.fontItalic();
    t.sublinhado = formato.fontUnderline();
    t.cor = Cor(formato);
    return t;
}

// The fragment's text as the model holds it: line separators as '\n', the
// other characters of the document's own (object replacement, paragraph
// separator) dropped.
QString Texto(const QString& fragmento)
{
    QString r;
    r.reserve(fragmento.size());
    for (const QChar ch : fragmento) {
        if (ch == QChar::LineSeparator || ch == u'\n')
            r += u'\n';
        else if (ch == QChar::ObjectReplacementCharacter || ch == QChar::ParagraphSeparator)
            continue;
        else
            r += ch;
    }
    return r;
}

} // namespace

DocumentoRtf DeQTextDocument(const QTextDocument& documento)
{
    DocumentoRtf resultado;
    const QFont padrao = documento.defaultFont();
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        const QTextBlockFormat fb = bloco.blockFormat();
        ParagrafoRtf p;
        p.alinhamento = Alinhamento(fb.alignment());
        p.recuoDireito = Twips(fb.rightMargin());
        p.espacoAntes = Twips(fb.topMargin());
        p.espacoDepois = Twips(fb.bottomMargin());
        if (QTextList* lista = bloco.textList()) {
            // A list item's indent is the list's, plus the block's own margin.
            p.marcador = true;
            p.recuoEsquerdo
                = Twips(fb.leftMargin() + lista->format().indent() * documento.indentWidth());
        } else {
            p.recuoEsquerdo = Twips(fb.leftMargin() + fb.indent() * documento.indentWidth());
            p.recuoPrimeiraLinha = Twips(fb.textIndent());
        }
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            if (!fragmento.isValid())
                continue;
            TrechoRtf t = Trecho(fragmento.charFormat(), padrao);
            t.texto = Texto(fragmento.text());
            if (t.texto.isEmpty())
                continue;
            if (!p.trechos.isEmpty() && p.trechos.last().mesmoFormato(t))
                p.trechos.last().texto += t.texto;
            else
                p.trechos << t;
        }
        resultado.paragrafos << p;
    }
    return resultado;
}

void ParaQTextDocument(const DocumentoRtf& documento, QTextDocument* destino)
{
    destino->setHtml(ParaHtml(documento));
    // The HTML reader keeps lengths in whole pixels; the paragraphs take
    // their exact indents and spacing back so that twips survive the trip.
    if (destino->blockCount() != documento.paragrafos.size())
        return;
    // Part of the loading, not an edit the user could undo.
    const bool desfazer = destino->isUndoRedoEnabled();
    destino->setUndoRedoEnabled(false);
    QTextCursor cursor(destino);
    QTextBlock bloco = destino->begin();
    for (const ParagrafoRtf& p : documento.paragrafos) {
        QTextBlockFormat formato = bloco.blockFormat();
        formato.setRightMargin(p.recuoDireito / 15.0);
        formato.setTopMargin(p.espacoAntes / 15.0);
        formato.setBottomMargin(p.espacoDepois / 15.0);
        if (QTextList* lista = bloco.textList()) {
            formato.setLeftMargin(p.recuoEsquerdo / 15.0 - lista->format().indent() * destino->indentWidth());
        } else {
            formato.setLeftMargin(p.recuoEsquerdo / 15.0);
            formato.setTextIndent(p.recuoPrimeiraLinha / 15.0);
        }
        cursor.setPosition(bloco.position());
        cursor.setBlockFormat(formato);
        bloco = bloco.next();
    }
    destino->setUndoRedoEnabled(desfazer);
}
