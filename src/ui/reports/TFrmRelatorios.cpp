#include "ui/reports/TFrmRelatorios.h"

#include "core/data/TDM.h"
#include "core/reports/Empresa.h"
#include "ui/common/Modal.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

using namespace Relatorios;

namespace {

QPageLayout::Orientation orientacaoDe(const Layout& l)
{
    return l.orientacao == Orientacao::Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int alinhamentoDe(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return Qt::AlignHCenter;
    case Alinhamento::Direita: return Qt::AlignRight;
    case Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft;
}

// Draws every page on a paged device whose painter is already active.
void desenhaPaginas(QPainter& painter, QPagedPaintDevice& dispositivo, const Layout& layout,
                    const QVector<Pagina>& paginas, qreal escala)
{
    Q_UNUSED(layout)
    for (int i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        painter.save();
        painter.scale(escala, escala);
        TFrmRelatorios::desenha(painter, paginas.at(i));
        painter.restore();
    }
}

} // namespace

TFrmRelatorios::TFrmRelatorios(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Relatórios"));
}

void TFrmRelatorios::DataSource1(QVector<Linha> linhas, Contexto contexto)
{
    m_linhas = std::move(linhas);
    m_contexto = contexto;
}

void TFrmRelatorios::PreparaPaginas(const Layout& layout, const QString& titulo)
{
    m_layout = layout;
    Quadro q;
    q.titulo = titulo;
    q.geradoEm = QDate::currentDate();
    if (TDM* dm = TDM::instancia(); dm && dm->db.aberto()) {
        q.empresa = NomeEmpresa(dm->db);
        if (dm->TEventos.isOpen() && dm->TEventos.linhaAtual() >= 0)
            q.evento = dm->TEventos.asString(QStringLiteral("descricao"));
    }
    m_paginas = Paginas(layout, CalculaLinhas(layout, m_linhas, m_contexto), q);
}

void TFrmRelatorios::Prepara(const Layout& layout, const QString& titulo)
{
    PreparaPaginas(layout, titulo);

    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(orientacaoDe(layout));
    impressora.setFullPage(true);
    impressora.setDocName(titulo);

    // In front of the list it was asked from, which stays where it was.
    QPrintPreviewDialog previa(&impressora, Modal::janelaDeOrigem(this));
    previa.setWindowTitle(titulo);
    connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { imprime(p); });
    // Saving: a PDF document of the same pages.
    if (QToolBar* barra = previa.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* salvar = barra->addAction(QStringLiteral("Salvar como PDF"));
        salvar->setObjectName(QStringLiteral("salvarPdf"));
        connect(salvar, &QAction::triggered, this, [this, &previa] { salvaComo(&previa); });
    }
    Modal::exibe(&previa);
}

void TFrmRelatorios::salvaComo(QWidget* pai)
{
    QString arquivo = QFileDialog::getSaveFileName(pai, QStringLiteral("Salvar como"), QString(),
                                                   QStringLiteral("Documento PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    salvaPdf(arquivo);
}

bool TFrmRelatorios::salvaPdf(const QString& arquivo) const
{
    QPdfWriter pdf(arquivo);
    pdf.setResolution(96);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientacaoDe(m_layout), QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    const qreal escala = qreal(pdf.width()) / m_layout.larguraPagina();
    desenhaPaginas(painter, pdf, m_layout, m_paginas, escala);
    return painter.end();
}

void TFrmRelatorios::imprime(QPrinter* impressora) const
{
    QPainter painter;
    if (!painter.begin(impressora))
        return;
    const QRectF papel = impressora->paperRect(QPrinter::DevicePixel);
    const qreal escala = papel.width() / m_layout.larguraPagina();
    desenhaPaginas(painter, *impressora, m_layout, m_paginas, escala);
    painter.end();
}

void TFrmRelatorios::desenha(QPainter& painter, const Pagina& pagina)
{
    const QColor prata(0xC0, 0xC0, 0xC0);
    painter.setPen(QPen(Qt::black, 1));
    for (const Item& it : pagina.itens) {
        const QRect r(it.x, it.y, it.largura, it.altura);
        switch (it.tipo) {
        case Item::Tipo::Fundo:
            painter.fillRect(r, it.prateado ? prata : QColor(Qt::white));
            break;
        case Item::Tipo::Linha:
            painter.drawLine(it.x, it.y, it.x + it.largura, it.y);
            break;
        case Item::Tipo::Moldura:
            if (it.bordas & BordaEsquerda)
                painter.drawLine(r.left(), r.top(), r.left(), r.top() + it.altura);
            if (it.bordas & BordaDireita)
                painter.drawLine(r.left() + it.largura, r.top(), r.left() + it.largura, r.top() + it.altura);
            if (it.bordas & BordaTopo)
                painter.drawLine(r.left(), r.top(), r.left() + it.largura, r.top());
            if (it.bordas & BordaBase)
                painter.drawLine(r.left(), r.top() + it.altura, r.left() + it.largura, r.top() + it.altura);
            break;
        case Item::Tipo::Texto: {
            if (it.texto.isEmpty())
                break;
            QFont fonte(QStringLiteral("Courier New"));
            fonte.setStyleHint(QFont::Monospace);
            // Points of a 96-dpi page in design pixels.
            fonte.setPixelSize(qRound(it.pontos * 96.0 / 72.0));
            fonte.setBold(it.negrito);
            painter.setFont(fonte);
            painter.drawText(r, alinhamentoDe(it.alinhamento) | Qt::AlignTop, it.texto);
            break;
        }
        }
    }
}
