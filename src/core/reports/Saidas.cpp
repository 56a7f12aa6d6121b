#include "core/reports/Saidas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Relatorios {

QString NomeFormato(Formato formato)
{
    switch (formato) {
    case Formato::Pdf: return QStringLiteral("Documento PDF");
    case Formato::Rtf: return QStringLiteral("Formato RichText");
    case Formato::Html: return QStringLiteral("Página da Web");
    case Formato::Xlsx: return QStringLiteral("Planilha Excel");
    case Formato::Txt: return QStringLiteral("Matricial");
    case Formato::Csv: return QStringLiteral("CSV");
    }
    return QString();
}

QString ExtensaoFormato(Formato formato)
{
    switch (formato) {
    case Formato::Pdf: return QStringLiteral("pdf");
    case Formato::Rtf: return QStringLiteral("rtf");
    case Formato::Html: return QStringLiteral("html");
    case Formato::Xlsx: return QStringLiteral("xlsx");
    case Formato::Txt: return QStringLiteral("txt");
    case Formato::Csv: return QStringLiteral("csv");
    }
    return QString();
}

bool FormatoDeExtensao(const QString& extensao, Formato* formato)
{
    for (Formato f : {Formato::Pdf, Formato::Rtf, Formato::Html, Formato::Xlsx, Formato::Txt, Formato::Csv}) {
        if (extensao.compare(ExtensaoFormato(f), Qt::CaseInsensitive) == 0) {
            *formato = f;
            return true;
        }
    }
    return false;
}

// --- encodings ---------------------------------------------------------------

namespace {

// Code page 850, bytes 0x80 to 0xFF.
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

const QHash<char16_t, char>& tabelaCp850()
{
    static const QHash<char16_t, char> tabela = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kCp850[i], char(0x80 + i));
        return t;
    }();
    return tabela;
}

// An ASCII stand-in for a character the encoding lacks.
char substituto(QChar c)
{
    switch (c.unicode()) {
    case 0x2013: case 0x2014: return '-';
    case 0x2018: case 0x2019: return '\'';
    case 0x201C: case 0x201D: return '"';
    default: break;
    }
    const QString base = QString(c).normalized(QString::NormalizationForm_D);
    if (!base.isEmpty() && base.at(0).unicode() < 0x80 && base.at(0).unicode() >= 0x20)
        return char(base.at(0).unicode());
    return '?';
}

} // namespace

QStringList CodificacoesMatricial()
{
    return {QStringLiteral("CP850"), QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8")};
}

QString CodificacaoMatricialPadrao()
{
    return QStringLiteral("CP850");
}

QByteArray Codifica(const QString& texto, const QString& codificacao)
{
    if (codificacao.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return texto.toUtf8();
    const bool latin1 = codificacao.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0;
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            r.append(char(u));
        } else if (latin1) {
            r.append(u <= 0xFF ? char(u) : substituto(c));
        } else {
            const auto it = tabelaCp850().constFind(u);
            r.append(it != tabelaCp850().constEnd() ? it.value() : substituto(c));
        }
    }
    return r;
}

// --- preparation -------------------------------------------------------------

Preparado Prepara(const Layout& layout, const QVector<Linha>& linhas, const Contexto& contexto, const Quadro& quadro)
{
    Preparado p;
    p.layout = layout;
    p.quadro = quadro;
    p.linhas = linhas;
    p.impressas = CalculaLinhas(layout, linhas, contexto);
    p.paginas = Paginas(layout, p.impressas, quadro);
    return p;
}

// --- files -------------------------------------------------------------------

namespace {

QString falhaGravacao(const QString& arquivo, const QString& motivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(arquivo), motivo);
}

} // namespace

QString GravaArquivo(const QString& arquivo, const QByteArray& dados)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return falhaGravacao(arquivo, f.errorString());
    if (f.write(dados) != dados.size()) {
        const QString motivo = f.errorString();
        f.cancelWriting();
        return falhaGravacao(arquivo, motivo);
    }
    if (!f.commit())
        return falhaGravacao(arquivo, f.errorString());
    return QString();
}

QString SalvaPdf(const Impresso& impresso, const QString& arquivo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return falhaGravacao(arquivo, f.errorString());
    {
        QPdfWriter pdf(&f);
        pdf.setResolution(96);
        pdf.setTitle(impresso.titulo());
        pdf.setCreator(QStringLiteral("Trevolk - Sistema de Cronometragem"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      impresso.orientacao() == Orientacao::Paisagem ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            f.cancelWriting();
            return falhaGravacao(arquivo, QStringLiteral("o documento PDF não pôde ser iniciado"));
        }
        impresso.desenha(painter, pdf);
        painter.end();
    }
    if (f.error() != QFileDevice::NoError) {
        const QString motivo = f.errorString();
        f.cancelWriting();
        return falhaGravacao(arquivo, motivo);
    }
    if (!f.commit())
        return falhaGravacao(arquivo, f.errorString());
    return QString();
}

QString Impresso::salva(Formato formato, const QString& arquivo, const OpcoesSaida& opcoes) const
{
    switch (formato) {
    case Formato::Pdf: return SalvaPdf(*this, arquivo);
    case Formato::Xlsx:
        if (const Preparado* p = PreparadoDe(*this))
            return SalvaXlsx(*p, arquivo);
        return QStringLiteral("Este documento não pode ser salvo como planilha.");
    default: break;
    }
    if (!formatos().contains(formato))
        return QStringLiteral("Este documento não pode ser salvo como %1.").arg(NomeFormato(formato));
    return GravaArquivo(arquivo, bytes(formato, opcoes));
}

// --- drawing -----------------------------------------------------------------

namespace {

int alinhamentoDe(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return Qt::AlignHCenter;
    case Alinhamento::Direita: return Qt::AlignRight;
    case Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft;
}

class ImpressoRelatorio : public Impresso {
public:
    ImpressoRelatorio(Preparado p, QString titulo)
        : m_p(std::move(p))
        , m_titulo(std::move(titulo))
    {
    }
    QString titulo() const override { return m_titulo; }
    Orientacao orientacao() const override { return m_p.layout.orientacao; }
    QList<Formato> formatos() const override
    {
        return {Formato::Pdf, Formato::Rtf, Formato::Html, Formato::Xlsx, Formato::Txt, Formato::Csv};
    }
    void desenha(QPainter& painter, QPagedPaintDevice& dispositivo) const override
    {
        const qreal escala = qreal(painter.device()->width()) / m_p.layout.larguraPagina();
        for (int i = 0; i < m_p.paginas.size(); ++i) {
            if (i > 0)
                dispositivo.newPage();
            painter.save();
            painter.scale(escala, escala);
            DesenhaPagina(painter, m_p.paginas.at(i));
            painter.restore();
        }
    }
    QByteArray bytes(Formato formato, const OpcoesSaida& opcoes) const override
    {
        switch (formato) {
        case Formato::Rtf: return RtfDe(m_p);
        case Formato::Html: return HtmlDe(m_p);
        case Formato::Csv: return CsvDe(m_p);
        case Formato::Txt: return Codifica(TextoMatricialDe(m_p), opcoes.codificacao);
        case Formato::Pdf:
        case Formato::Xlsx: break;
        }
        return QByteArray();
    }
    QString textoMatricial() const override { return TextoMatricialDe(m_p); }

    Preparado m_p;

private:
    QString m_titulo;
};

} // namespace

std::unique_ptr<Impresso> ImpressoDe(Preparado preparado, const QString& titulo)
{
    return std::make_unique<ImpressoRelatorio>(std::move(preparado), titulo);
}

const Preparado* PreparadoDe(const Impresso& impresso)
{
    if (const auto* r = dynamic_cast<const ImpressoRelatorio*>(&impresso))
        return &r->m_p;
    return nullptr;
}

void DesenhaPagina(QPainter& painter, const Pagina& pagina)
{
    const QColor prata(0xC0, 0xC0, 0xC0);
    painter.setPen(QPen(Qt::black, 1));
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::Monospace);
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

} // namespace Relatorios
