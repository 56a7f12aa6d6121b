#include "core/documents/Rtf.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Code page 1252 from 0x80 to 0x9F; the rest of the page is Latin-1. The five
// unassigned bytes keep their C1 value.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t DeCp1252(int byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252[byte - 0x80];
    return char16_t(byte);
}

// The byte of a character in code page 1252, or -1 when it has none (the
// unassigned bytes are not used for writing).
int ParaCp1252(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252[i] == c && (c < 0x80 || c > 0x9F))
            return 0x80 + i;
    }
    return -1;
}

bool EhLetra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool EhDigito(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

int ValorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Destinations whose content is not text of the document, skipped whole even
// without the \* mark.
const QSet<QString>& DestinosIgnorados()
{
    static const QSet<QString> nomes = {
        u"info"_s, u"stylesheet"_s, u"pict"_s, u"object"_s, u"objdata"_s, u"shp"_s, u"shppict"_s,
        u"nonshppict"_s, u"header"_s, u"headerl"_s, u"headerr"_s, u"headerf"_s, u"footer"_s,
        u"footerl"_s, u"footerr"_s, u"footerf"_s, u"footnote"_s, u"annotation"_s, u"fldinst"_s,
        u"pntext"_s, u"listtext"_s, u"listtable"_s, u"listoverridetable"_s, u"revtbl"_s,
        u"rsidtbl"_s, u"filetbl"_s, u"generator"_s, u"themedata"_s, u"colorschememapping"_s,
        u"latentstyles"_s, u"datastore"_s, u"xmlnstbl"_s, u"mmathPr"_s, u"bkmkstart"_s,
        u"bkmkend"_s, u"xe"_s, u"tc"_s, u"author"_s, u"operator"_s, u"title"_s, u"subject"_s,
        u"keywords"_s, u"comment"_s, u"doccomm"_s, u"company"_s, u"template"_s,
    };
    return nomes;
}

// Control words that stand for one character.
const QHash<QString, char16_t>& Caracteres()
{
    static const QHash<QString, char16_t> mapa = {
        {u"tab"_s, u'\t'},        {u"line"_s, u'\n'},       {u"emdash"_s, 0x2014},
        {u"endash"_s, 0x2013},    {u"bullet"_s, 0x2022},    {u"lquote"_s, 0x2018},
        {u"rquote"_s, 0x2019},    {u"ldblquote"_s, 0x201C}, {u"rdblquote"_s, 0x201D},
        {u"emspace"_s, 0x2003},   {u"enspace"_s, 0x2002},   {u"qmspace"_s, 0x2005},
    };
    return mapa;
}

enum class Destino { Texto, Fontes, Cores, Ignorado };

// The state a group keeps and gives back when it closes.
struct Estado {
    Destino destino = Destino::Texto;
    int fonte = -1; // -1: the document's default font
    int meiosPontos = 24;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    int cor = 0;
    int uc = 1;
    ParagrafoRtf paragrafo; // properties only, never runs

    void limpaCaracteres()
    {
        fonte = -1;
        meiosPontos = 24;
        negrito = italico = sublinhado = false;
        cor = 0;
    }
};

// Deeper groups than this are counted but not kept: their formatting is that
// of the deepest group kept.
constexpr int kProfundidadeMaxima = 500;

class Leitor {
public:
    explicit Leitor(const QString& rtf) : m_rtf(rtf) {}

    DocumentoRtf le()
    {
        const int n = int(m_rtf.size());
        while (m_pos < n) {
            const QChar c = m_rtf.at(m_pos);
            if (c == u'{') {
                ++m_pos;
                abreGrupo();
            } else if (c == u'}') {
                ++m_pos;
                fechaGrupo();
            } else if (c == u'\\') {
                ++m_pos;
                controle();
            } else if (c == u'\r' || c == u'\n') {
                ++m_pos;
            } else {
                ++m_pos;
                if (m_pular > 0)
                    --m_pular;
                else
                    texto(c.unicode());
            }
        }
        terminaEntradaFonte();
        if (!m_atual.trechos.isEmpty())
            terminaParagrafo();
        return m_documento;
    }

private:
    void abreGrupo()
    {
        m_pular = 0;
        if (m_pilha.size() >= kProfundidadeMaxima) {
            ++m_excesso;
            return;
        }
        m_pilha.append(m_estado);
        m_novoGrupo = true;
    }

    void fechaGrupo()
    {
        m_pular = 0;
        if (m_excesso > 0) {
            --m_excesso;
            return;
        }
        if (m_pilha.isEmpty())
            return; // a '}' without its '{'
        if (m_estado.destino == Destino::Fontes)
            terminaEntradaFonte();
        m_estado = m_pilha.takeLast();
        m_novoGrupo = false;
    }

    void controle()
    {
        const int n = int(m_rtf.size());
        if (m_pos >= n)
            return; // a lone backslash at the end
        const QChar c = m_rtf.at(m_pos);
        const bool primeiroDoGrupo = m_novoGrupo;
        m_novoGrupo = false;
        if (!EhLetra(c)) {
            ++m_pos;
            simbolo(c, primeiroDoGrupo);
            return;
        }
        const int inicio = m_pos;
        while (m_pos < n && EhLetra(m_rtf.at(m_pos)) && m_pos - inicio < 32)
            ++m_pos;
        const QString palavra = m_rtf.mid(inicio, m_pos - inicio);
        bool temParametro = false;
        qint64 parametro = 0;
        bool negativo = false;
        if (m_pos < n && m_rtf.at(m_pos) == u'-' && m_pos + 1 < n && EhDigito(m_rtf.at(m_pos + 1))) {
            negativo = true;
            ++m_pos;
        }
        while (m_pos < n && EhDigito(m_rtf.at(m_pos))) {
            temParametro = true;
            if (parametro < 100000000)
                parametro = parametro * 10 + (m_rtf.at(m_pos).unicode() - u'0');
            ++m_pos;
        }
        if (m_pos < n && m_rtf.at(m_pos) == u' ')
            ++m_pos;
        const int valor = int(negativo ? -parametro : parametro);
        if (palavra == u"bin"_s) {
            // Binary data: skipped whatever the state.
            m_pos = int(std::min<qint64>(n, m_pos + std::max(0, valor)));
            return;
        }
        if (m_pular > 0) {
            --m_pular;
            return;
        }
        palavraControle(palavra, temParametro, valor, primeiroDoGrupo);
    }

    void simbolo(QChar c, bool primeiroDoGrupo)
    {
        const char16_t u = c.unicode();
        if (u == u'\'') {
            const int n = int(m_rtf.size());
            const int alto = m_pos < n ? ValorHex(m_rtf.at(m_pos)) : -1;
            if (alto < 0)
                return; // no digits: dropped
            ++m_pos;
            const int baixo = m_pos < n ? ValorHex(m_rtf.at(m_pos)) : -1;
            if (baixo < 0)
                return; // one digit: dropped with it
            ++m_pos;
            if (m_pular > 0) {
                --m_pular;
                return;
            }
            texto(DeCp1252(alto * 16 + baixo));
            return;
        }
        if (m_pular > 0) {
            --m_pular;
            return;
        }
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            texto(u);
            break;
        case u'~':
            texto(0x00A0);
            break;
        case u'_':
            texto(0x2011);
            break;
        case u'\r':
        case u'\n':
            if (m_estado.destino == Destino::Texto)
                terminaParagrafo();
            break;
        case u'*':
            // Marks the group's destination as one to skip when unknown.
            m_asterisco = true;
            m_novoGrupo = primeiroDoGrupo;
            return;
        default:
            break; // \- (optional hyphen), \| and the rest
        }
        m_asterisco = false;
    }

    void palavraControle(const QString& p, bool temParametro, int valor, bool primeiroDoGrupo)
    {
        const bool asterisco = m_asterisco;
        m_asterisco = false;
        Estado& e = m_estado;
        if (e.destino == Destino::Ignorado)
            return;

        // Destinations.
        if (p == u"fonttbl"_s) {
            e.destino = Destino::Fontes;
            return;
        }
        if (p == u"colortbl"_s) {
            e.destino = Destino::Cores;
            m_vermelho = m_verde = m_azul = -1;
            return;
        }
        if (p == u"pn"_s || (p == u"ls"_s && valor > 0)) {
            // A bullet for the paragraph the group stands in.
            e.paragrafo.marcador = true;
            if (p == u"pn"_s) {
                if (!m_pilha.isEmpty())
                    m_pilha.last().paragrafo.marcador = true;
                e.destino = Destino::Ignorado;
            }
            return;
        }
        if (DestinosIgnorados().contains(p) || (asterisco && primeiroDoGrupo)) {
            e.destino = Destino::Ignorado;
            return;
        }

        if (e.destino == Destino::Fontes) {
            if (p == u"f"_s) {
                terminaEntradaFonte();
                m_fonteDefinida = valor;
            } else if (p == u"u"_s && temParametro) {
                unicode(valor);
            }
            return;
        }
        if (e.destino == Destino::Cores) {
            const int componente = std::clamp(valor, 0, 255);
            if (p == u"red"_s)
                m_vermelho = componente;
            else if (p == u"green"_s)
                m_verde = componente;
            else if (p == u"blue"_s)
                m_azul = componente;
            return;
        }

        // Document settings.
        if (p == u"deff"_s) {
            m_fontePadrao = valor;
            return;
        }
        if (p == u"uc"_s) {
            e.uc = std::clamp(valor, 0, 10);
            return;
        }
        if (p == u"u"_s) {
            if (temParametro)
                unicode(valor);
            return;
        }

        // Paragraphs.
        if (p == u"par"_s || p == u"sect"_s || p == u"page"_s) {
            terminaParagrafo();
            return;
        }
        ParagrafoRtf& par = e.paragrafo;
        if (p == u"pard"_s) {
            par = ParagrafoRtf();
        } else if (p == u"ql"_s) {
            par.alinhamento = AlinhamentoRtf::Esquerda;
        } else if (p == u"qc"_s) {
            par.alinhamento = AlinhamentoRtf::Centro;
        } else if (p == u"qr"_s) {
            par.alinhamento = AlinhamentoRtf::Direita;
        } else if (p == u"qj"_s || p == u"qd"_s) {
            par.alinhamento = AlinhamentoRtf::Justificado;
        } else if (p == u"li"_s || p == u"lin"_s) {
            par.recuoEsquerdo = valor;
        } else if (p == u"ri"_s || p == u"rin"_s) {
            par.recuoDireito = valor;
        } else if (p == u"fi"_s) {
            par.recuoPrimeiraLinha = valor;
        } else if (p == u"sb"_s) {
            par.espacoAntes = valor;
        } else if (p == u"sa"_s) {
            par.espacoDepois = valor;
        }
        // Characters.
        else if (p == u"plain"_s) {
            e.limpaCaracteres();
        } else if (p == u"f"_s) {
            e.fonte = valor;
        } else if (p == u"fs"_s) {
            e.meiosPontos = temParametro && valor > 0 ? std::min(valor, 3276) : 24;
        } else if (p == u"b"_s) {
            e.negrito = !temParametro || valor != 0;
        } else if (p == u"i"_s) {
            e.italico = !temParametro || valor != 0;
        } else if (p == u"ulnone"_s) {
            e.sublinhado = false;
        } else if (p == u"ul"_s || p == u"uld"_s || p == u"uldb"_s || p == u"ulw"_s || p == u"uldash"_s
                   || p == u"ulth"_s || p == u"ulwave"_s) {
            e.sublinhado = !temParametro || valor != 0;
        } else if (p == u"cf"_s) {
            e.cor = valor;
        } else {
            const auto it = Caracteres().constFind(p);
            if (it != Caracteres().constEnd())
                texto(*it);
        }
    }

    void unicode(int valor)
    {
        const char16_t c = char16_t(valor < 0 ? valor + 65536 : valor);
        texto(c);
        m_pular = m_estado.uc;
    }

    void texto(char16_t c)
    {
        m_novoGrupo = false;
        switch (m_estado.destino) {
        case Destino::Ignorado:
            return;
        case Destino::Fontes:
            if (c == u';')
                terminaEntradaFonte();
            else
                m_nomeFonte += QChar(c);
            return;
        case Destino::Cores:
            if (c == u';') {
                const bool automatica = m_vermelho < 0 && m_verde < 0 && m_azul < 0;
                m_cores.append(automatica ? 0
                                          : (std::max(m_vermelho, 0) << 16) | (std::max(m_verde, 0) << 8)
                                                | std::max(m_azul, 0));
                m_vermelho = m_verde = m_azul = -1;
            }
            return;
        case Destino::Texto:
            break;
        }
        TrechoRtf formato;
        formato.fonte = m_fontes.value(m_estado.fonte >= 0 ? m_estado.fonte : m_fontePadrao);
        formato.tamanho = m_estado.meiosPontos / 2.0;
        formato.negrito = m_estado.negrito;
        formato.italico = m_estado.italico;
        formato.sublinhado = m_estado.sublinhado;
        formato.cor = m_estado.cor >= 0 && m_estado.cor < m_cores.size() ? m_cores.at(m_estado.cor) : 0;
        if (m_atual.trechos.isEmpty() || !m_atual.trechos.last().mesmoFormato(formato))
            m_atual.trechos.append(formato);
        m_atual.trechos.last().texto += QChar(c);
    }

    void terminaEntradaFonte()
    {
        if (m_fonteDefinida >= 0 || !m_nomeFonte.trimmed().isEmpty())
            m_fontes.insert(std::max(m_fonteDefinida, 0), m_nomeFonte.trimmed());
        m_nomeFonte.clear();
        m_fonteDefinida = -1;
    }

    void terminaParagrafo()
    {
        ParagrafoRtf par = m_estado.paragrafo;
        par.trechos = m_atual.trechos;
        m_documento.paragrafos.append(par);
        m_atual.trechos.clear();
    }

    const QString& m_rtf;
    int m_pos = 0;
    Estado m_estado;
    QList<Estado> m_pilha;
    int m_excesso = 0;
    int m_pular = 0;         // fallback characters of a \uN still to skip
    bool m_asterisco = false; // a \* was just read
    bool m_novoGrupo = false; // nothing read yet in the group just opened
    QMap<int, QString> m_fontes;
    int m_fontePadrao = 0;
    int m_fonteDefinida = -1;
    QString m_nomeFonte;
    QList<int> m_cores;
    int m_vermelho = -1;
    int m_verde = -1;
    int m_azul = -1;
    ParagrafoRtf m_atual; // runs of the paragraph being read
    DocumentoRtf m_documento;
};

DocumentoRtf LeTextoSimples(const QString& texto)
{
    DocumentoRtf doc;
    QString normal = texto;
    normal.replace(u"\r\n"_s, u"\n"_s);
    normal.replace(u'\r', u'\n');
    if (normal.endsWith(u'\n'))
        normal.chop(1);
    if (normal.isEmpty())
        return doc;
    const QStringList linhas = normal.split(u'\n');
    for (const QString& linha : linhas) {
        ParagrafoRtf par;
        if (!linha.isEmpty()) {
            TrechoRtf trecho;
            trecho.texto = linha;
            par.trechos.append(trecho);
        }
        doc.paragrafos.append(par);
    }
    return doc;
}

// Text of a run as RTF: pure ASCII.
QString TextoEmRtf(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            r += u'\\';
            r += ch;
        } else if (c == u'\t') {
            r += u"\\tab "_s;
        } else if (c == u'\n') {
            r += u"\\line "_s;
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            r += ch;
        } else if (const int byte = ParaCp1252(c); byte >= 0) {
            r += u"\\'"_s + QString::number(byte, 16).rightJustified(2, u'0');
        } else {
            r += u"\\u"_s + QString::number(qint16(c)) + u'?';
        }
    }
    return r;
}

QString Twips(const char* palavra, int valor)
{
    return valor == 0 ? QString() : u"\\"_s + QString::fromLatin1(palavra) + QString::number(valor);
}

QString EscapaHtml(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar ch : texto) {
        switch (ch.unicode()) {
        case u'&': r += u"&amp;"_s; break;
        case u'<': r += u"&lt;"_s; break;
        case u'>': r += u"&gt;"_s; break;
        case u'"': r += u"&quot;"_s; break;
        case u'\n': r += u"<br />"_s; break;
        default: r += ch; break;
        }
    }
    return r;
}

QString Pixels(int twips)
{
    return QString::number(twips / 15.0, 'g', 6) + u"px"_s;
}

QString CorHtml(int cor)
{
    return u"#"_s + QString::number(cor & 0xFFFFFF, 16).rightJustified(6, u'0');
}

QString EstiloParagrafo(const ParagrafoRtf& par, bool item)
{
    QString estilo = u"margin-top:%1; margin-bottom:%2; margin-left:%3; margin-right:%4; text-indent:%5;"_s
                         .arg(Pixels(par.espacoAntes), Pixels(par.espacoDepois),
                              Pixels(item ? 0 : par.recuoEsquerdo), Pixels(par.recuoDireito),
                              Pixels(item ? 0 : par.recuoPrimeiraLinha));
    estilo += u" white-space:pre-wrap;"_s;
    if (par.trechos.isEmpty())
        estilo += u" -qt-paragraph-type:empty;"_s;
    return estilo;
}

// The alignment as an attribute: the text document takes "justify" only there.
QString AlinhamentoHtml(AlinhamentoRtf alinhamento)
{
    switch (alinhamento) {
    case AlinhamentoRtf::Centro: return u"center"_s;
    case AlinhamentoRtf::Direita: return u"right"_s;
    case AlinhamentoRtf::Justificado: return u"justify"_s;
    case AlinhamentoRtf::Esquerda: break;
    }
    return u"left"_s;
}

QString ConteudoHtml(const ParagrafoRtf& par)
{
    if (par.trechos.isEmpty())
        return u"<br />"_s;
    QString html;
    for (const TrechoRtf& t : par.trechos) {
        QString estilo;
        if (!t.fonte.isEmpty())
            estilo += u"font-family:'"_s + EscapaHtml(t.fonte) + u"'; "_s;
        estilo += u"font-size:"_s + QString::number(t.tamanho) + u"pt; "_s;
        estilo += t.negrito ? u"font-weight:700; "_s : u"font-weight:400; "_s;
        estilo += t.italico ? u"font-style:italic; "_s : u"font-style:normal; "_s;
        estilo += t.sublinhado ? u"text-decoration:underline; "_s : u"text-decoration:none; "_s;
        estilo += u"color:"_s + CorHtml(t.cor) + u';';
        html += u"<span style=\""_s + estilo + u"\">"_s + EscapaHtml(t.texto) + u"</span>"_s;
    }
    return html;
}

} // namespace

bool TrechoRtf::mesmoFormato(const TrechoRtf& o) const
{
    return fonte == o.fonte && tamanho == o.tamanho && negrito == o.negrito && italico == o.italico
        && sublinhado == o.sublinhado && cor == o.cor;
}

QString ParagrafoRtf::texto() const
{
    QString r;
    for (const TrechoRtf& t : trechos)
        r += t.texto;
    return r;
}

QString DocumentoRtf::texto() const
{
    QStringList linhas;
    for (const ParagrafoRtf& p : paragrafos)
        linhas << p.texto();
    return linhas.join(u'\n');
}

DocumentoRtf LeRtf(const QString& rtf)
{
    qsizetype inicio = 0;
    while (inicio < rtf.size() && rtf.at(inicio).isSpace())
        ++inicio;
    if (!QStringView(rtf).mid(inicio).startsWith(u"{\\rtf"))
        return LeTextoSimples(rtf);
    Leitor leitor(rtf);
    return leitor.le();
}

QString EscreveRtf(const DocumentoRtf& documento)
{
    QStringList fontes;
    QList<int> cores;
    for (const ParagrafoRtf& p : documento.paragrafos) {
        for (const TrechoRtf& t : p.trechos) {
            if (!fontes.contains(t.fonte))
                fontes << t.fonte;
            if (t.cor != 0 && !cores.contains(t.cor))
                cores << t.cor;
        }
    }
    if (fontes.isEmpty())
        fontes << u"Arial"_s;

    QString rtf = u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl"_s;
    for (int i = 0; i < fontes.size(); ++i)
        rtf += u"{\\f%1\\fnil\\fcharset0 %2;}"_s.arg(i).arg(TextoEmRtf(fontes.at(i)));
    rtf += u"}\r\n{\\colortbl ;"_s;
    for (const int cor : cores)
        rtf += u"\\red%1\\green%2\\blue%3;"_s.arg((cor >> 16) & 0xFF).arg((cor >> 8) & 0xFF).arg(cor & 0xFF);
    rtf += u"}\r\n"_s;

    for (const ParagrafoRtf& p : documento.paragrafos) {
        rtf += u"\\pard"_s;
        switch (p.alinhamento) {
        case AlinhamentoRtf::Esquerda: rtf += u"\\ql"_s; break;
        case AlinhamentoRtf::Centro: rtf += u"\\qc"_s; break;
        case AlinhamentoRtf::Direita: rtf += u"\\qr"_s; break;
        case AlinhamentoRtf::Justificado: rtf += u"\\qj"_s; break;
        }
        rtf += Twips("li", p.recuoEsquerdo) + Twips("ri", p.recuoDireito) + Twips("fi", p.recuoPrimeiraLinha)
            + Twips("sb", p.espacoAntes) + Twips("sa", p.espacoDepois);
        // The bullet as the old-style paragraph numbering that word processors
        // read: the rendered bullet ({\pntext}) and its definition ({\*\pn}).
        if (p.marcador)
            rtf += u"{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}"_s;
        else
            rtf += u' ';
        for (const TrechoRtf& t : p.trechos) {
            rtf += u"{\\f"_s + QString::number(fontes.indexOf(t.fonte)) + u"\\fs"_s
                + QString::number(std::max(1L, std::lround(t.tamanho * 2)));
            if (t.negrito)
                rtf += u"\\b"_s;
            if (t.italico)
                rtf += u"\\i"_s;
            if (t.sublinhado)
                rtf += u"\\ul"_s;
            if (t.cor != 0)
                rtf += u"\\cf"_s + QString::number(cores.indexOf(t.cor) + 1);
            rtf += u" "_s + TextoEmRtf(t.texto) + u"}"_s;
        }
        rtf += u"\\par\r\n"_s;
    }
    rtf += u"}\r\n"_s;
    return rtf;
}

QString EscapaRtf(const QString& texto)
{
    return TextoEmRtf(texto);
}

QString ParaHtml(const DocumentoRtf& documento)
{
    QString html = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n"
                   u"<html><head><meta name=\"qrichtext\" content=\"1\" />"
                   u"<meta charset=\"utf-8\" /></head><body>\n"_s;
    bool emLista = false;
    for (const ParagrafoRtf& p : documento.paragrafos) {
        if (p.marcador && !emLista) {
            html += u"<ul style=\"margin-top:0px; margin-bottom:0px; margin-left:%1; -qt-list-indent:0;\">\n"_s
                        .arg(Pixels(p.recuoEsquerdo));
            emLista = true;
        } else if (!p.marcador && emLista) {
            html += u"</ul>\n"_s;
            emLista = false;
        }
        const QString etiqueta = p.marcador ? u"li"_s : u"p"_s;
        html += u"<"_s + etiqueta + u" align=\""_s + AlinhamentoHtml(p.alinhamento) + u"\" style=\""_s
            + EstiloParagrafo(p, p.marcador) + u"\">"_s + ConteudoHtml(p)
            + u"</"_s + etiqueta + u">\n"_s;
    }
    if (emLista)
        html += u"</ul>\n"_s;
    html += u"</body></html>\n"_s;
    return html;
}
