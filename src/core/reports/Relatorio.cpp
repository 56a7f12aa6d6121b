#include "core/reports/Relatorio.h"

#include "core/common/Formatos.h"
#include "core/timing/Classificacao.h"

#include <QtMath>
#include <cmath>
#include <limits>

namespace Relatorios {

bool Layout::defineLinha(const QString& nome, const QString& texto)
{
    for (Rotulo& r : linhasCabecalho) {
        if (r.nome == nome) {
            r.texto = texto;
            return true;
        }
    }
    return false;
}

QString Layout::linha(const QString& nome) const
{
    for (const Rotulo& r : linhasCabecalho) {
        if (r.nome == nome)
            return r.texto;
    }
    return QString();
}

QString TextoCampo(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double d = valor.toDouble();
        if (d == std::floor(d) && qAbs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    return valor.toString();
}

QString TextoDiferenca(qint64 voltas, qint64 tempoTotal, qint64 voltasReferencia, qint64 tempoReferencia)
{
    // Any row but the reference row (row 0 would be the reference itself).
    return RegrasClassificacao::TextoDiferenca(1, voltas, tempoTotal, voltasReferencia, tempoReferencia);
}

QString TextoSequencia(int numero)
{
    return QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

namespace {

qint64 inteiro(const Linha& linha, const QString& campo)
{
    return linha.value(campo).toLongLong();
}

qint32 ms(qint64 v)
{
    const qint64 menor = std::numeric_limits<qint32>::min();
    const qint64 maior = std::numeric_limits<qint32>::max();
    return qint32(qBound(menor, v, maior));
}

} // namespace

QVector<LinhaImpressa> CalculaLinhas(const Layout& layout, const QVector<Linha>& linhas, const Contexto& contexto)
{
    QVector<LinhaImpressa> resultado;
    resultado.reserve(linhas.size());

    // Running values of one print.
    bool temReferencia = false;
    qint64 voltasReferencia = 0;
    qint64 tempoReferencia = 0;
    int contador = 0;
    QString categoriaLembrada;
    bool fundoBranco = true;
    QString grupoAnterior;

    for (int i = 0; i < linhas.size(); ++i) {
        const Linha& linha = linhas.at(i);
        LinhaImpressa impressa;
        if (!layout.campoGrupo.isEmpty())
            impressa.grupo = TextoCampo(linha.value(layout.campoGrupo));
        // The gap is measured against the first row of the report, or of each group.
        if (i == 0 || (!layout.campoGrupo.isEmpty() && impressa.grupo != grupoAnterior))
            temReferencia = false;
        grupoAnterior = impressa.grupo;

        for (const Coluna& c : layout.colunas) {
            QString texto;
            switch (c.calculo) {
            case Calculo::Campo:
                texto = TextoCampo(linha.value(c.campo));
                break;
            case Calculo::Data: {
                const QVariant v = linha.value(c.campo);
                if (v.isValid() && !v.isNull() && !v.toString().isEmpty())
                    texto = FormataDataHora(QStringLiteral("dd/mm/yyyy"), v.toDouble());
                break;
            }
            case Calculo::Tempo:
                texto = FormataTempo(ms(inteiro(linha, c.campo)));
                break;
            case Calculo::MediaVolta:
                texto = FormataMedia(ms(ArredondaPar(contexto.tamanhoPista)), ms(inteiro(linha, QStringLiteral("tempo"))));
                break;
            case Calculo::MediaCorrida:
                texto = FormataMedia(ms(ArredondaPar(contexto.tamanhoPista * double(inteiro(linha, QStringLiteral("voltas"))))),
                                     ms(inteiro(linha, QStringLiteral("tempototal"))));
                break;
            case Calculo::Diferenca: {
                const qint64 voltas = inteiro(linha, QStringLiteral("voltas"));
                const qint64 total = inteiro(linha, QStringLiteral("tempototal"));
                if (!temReferencia) {
                    temReferencia = true;
                    voltasReferencia = voltas;
                    tempoReferencia = total;
                    texto = QStringLiteral("00:00:00.000");
                } else {
                    texto = TextoDiferenca(voltas, total, voltasReferencia, tempoReferencia);
                }
                break;
            }
            case Calculo::PosicaoCampeonato: {
                const QString categoria = TextoCampo(linha.value(QStringLiteral("categoria")));
                if (i == 0 || categoria != categoriaLembrada)
                    contador = 0;
                categoriaLembrada = categoria;
                texto = QString::number(contador + 1);
                ++contador;
                break;
            }
            case Calculo::Sequencia:
                texto = TextoSequencia(i + 1);
                break;
            }
            impressa.textos.append(texto);
        }

        // AlteraCor: white when the setting is off, else flips on every row,
        // starting from white so that the first row is silver.
        if (layout.sombreado) {
            if (!contexto.corGrade)
                fundoBranco = true;
            else
                fundoBranco = !fundoBranco;
            impressa.prateado = !fundoBranco;
        }
        resultado.append(impressa);
    }
    return resultado;
}

QStringList QuebraTexto(const QString& texto, int largura)
{
    const int maximo = qMax(1, int(largura / LarguraCaractere));
    QStringList linhas;
    const QStringList paragrafos = texto.split(QLatin1Char('\n'));
    for (const QString& paragrafo : paragrafos) {
        QString atual;
        const QStringList palavras = paragrafo.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString palavra : palavras) {
            // A word longer than the line is cut.
            while (palavra.size() > maximo) {
                if (!atual.isEmpty()) {
                    linhas.append(atual);
                    atual.clear();
                }
                linhas.append(palavra.left(maximo));
                palavra = palavra.mid(maximo);
            }
            if (palavra.isEmpty())
                continue;
            if (atual.isEmpty())
                atual = palavra;
            else if (atual.size() + 1 + palavra.size() <= maximo)
                atual += QLatin1Char(' ') + palavra;
            else {
                linhas.append(atual);
                atual = palavra;
            }
        }
        linhas.append(atual);
    }
    return linhas;
}

namespace {

int alturaTexto(int pontos)
{
    return pontos >= 10 ? 18 : AlturaLinhaTexto;
}

class Paginador {
public:
    Paginador(const Layout& layout, const Quadro& quadro)
        : m_l(layout)
        , m_q(quadro)
        , m_largura(layout.larguraBanda())
        , m_limite(layout.alturaPagina() - layout.margem - layout.alturaRodape)
    {
    }

    QVector<Pagina> paginas;

    void texto(int x, int y, int largura, int altura, const QString& t, bool negrito, int pontos,
               Alinhamento alinhamento)
    {
        Item it;
        it.tipo = Item::Tipo::Texto;
        it.x = m_l.margem + x;
        it.y = y;
        it.largura = largura;
        it.altura = altura;
        it.texto = t;
        it.negrito = negrito;
        it.pontos = pontos;
        it.alinhamento = alinhamento;
        paginas.last().itens.append(it);
    }

    void linhaHorizontal(int y)
    {
        Item it;
        it.tipo = Item::Tipo::Linha;
        it.x = m_l.margem;
        it.y = y;
        it.largura = m_largura;
        paginas.last().itens.append(it);
    }

    void moldura(int x, int y, int largura, int altura, int bordas)
    {
        Item it;
        it.tipo = Item::Tipo::Moldura;
        it.x = m_l.margem + x;
        it.y = y;
        it.largura = largura;
        it.altura = altura;
        it.bordas = bordas;
        paginas.last().itens.append(it);
    }

    void rotulo(const Rotulo& r, int topoBanda)
    {
        const int largura = r.largura > 0 ? r.largura : m_largura - r.esquerda;
        texto(r.esquerda, topoBanda + r.topo, largura, alturaTexto(r.pontos), r.texto, r.negrito, r.pontos,
              r.alinhamento);
    }

    void titulos(int topo)
    {
        for (const Coluna& c : m_l.colunas) {
            if (m_l.celulasEmCaixa) {
                moldura(c.esquerda, topo, c.largura, m_l.alturaCelula, BordaTodas);
                texto(c.esquerda, topo + 2, c.largura, m_l.alturaCelula - 2, c.titulo, true, 8, c.alinhamento);
            } else {
                texto(c.esquerda, topo, c.largura, AlturaLinhaTexto, c.titulo, true, 8, c.alinhamento);
            }
        }
    }

    void novaPagina()
    {
        paginas.append(Pagina());
        m_y = m_l.margem;
        if (paginas.size() == 1)
            bandaTitulo();
        for (const Rotulo& r : m_l.linhasCabecalho)
            rotulo(r, m_y);
        if (m_l.titulosNoCabecalho)
            titulos(m_y + m_l.topoTitulos);
        m_y += m_l.alturaCabecalho;
    }

    void bandaTitulo()
    {
        const int topo = m_y;
        const QString gerado = QStringLiteral("Gerado em ") + m_q.geradoEm.toString(QStringLiteral("dd/MM/yyyy"));
        texto(0, topo, m_largura, 18, m_q.empresa, true, 10, Alinhamento::Centro);
        if (m_l.tituloComEvento) {
            texto(0, topo + 40, m_largura, 18, m_q.evento, true, 10, Alinhamento::Centro);
            texto(0, topo + 64, m_largura, AlturaLinhaTexto, m_q.titulo, true, 8, Alinhamento::Centro);
            texto(m_largura - 13 - 150, topo + 96, 150, AlturaLinhaTexto, gerado, false, 8, Alinhamento::Direita);
        } else {
            texto(0, topo + 30, m_largura, AlturaLinhaTexto, m_q.titulo, true, 8, Alinhamento::Centro);
            texto(m_largura - 13 - 150, topo + 60, 150, AlturaLinhaTexto, gerado, false, 8, Alinhamento::Direita);
        }
        linhaHorizontal(topo + m_l.alturaTitulo - 1);
        m_y += m_l.alturaTitulo;
    }

    // Height of a detail band with these texts.
    int alturaDetalhe(const LinhaImpressa& linha, QVector<QStringList>* quebras) const
    {
        int linhasTexto = 1;
        for (int c = 0; c < m_l.colunas.size(); ++c) {
            const Coluna& col = m_l.colunas.at(c);
            const QString t = linha.textos.value(c);
            // A value wider than its column wraps onto further lines rather
            // than being cut: a report exists to show its data.
            const bool cabe = t.size() <= qMax(1, int(col.largura / LarguraCaractere));
            QStringList partes = col.quebra || !cabe ? QuebraTexto(t, col.largura) : QStringList{t};
            linhasTexto = qMax(linhasTexto, int(partes.size()));
            quebras->append(partes);
        }
        const int base = m_l.celulasEmCaixa ? m_l.alturaCelula : m_l.alturaDetalhe;
        return qMax(base, linhasTexto * AlturaLinhaTexto);
    }

    void detalhe(const LinhaImpressa& linha, bool inicioGrupo)
    {
        QVector<QStringList> quebras;
        const int altura = alturaDetalhe(linha, &quebras);
        const int cabecalhoGrupo = inicioGrupo ? m_l.alturaCabecalhoGrupo : 0;
        // A group's header never stays alone at the bottom of a page.
        if (m_y + cabecalhoGrupo + altura > m_limite && m_y > topoDados())
            novaPagina();
        if (inicioGrupo)
            bandaGrupo(linha.grupo);
        if (linha.prateado) {
            Item fundo;
            fundo.tipo = Item::Tipo::Fundo;
            fundo.x = m_l.margem;
            fundo.y = m_y;
            fundo.largura = m_largura;
            fundo.altura = altura;
            fundo.prateado = true;
            paginas.last().itens.append(fundo);
        }
        for (int c = 0; c < m_l.colunas.size(); ++c) {
            const Coluna& col = m_l.colunas.at(c);
            if (m_l.celulasEmCaixa) {
                const int bordas = c == 0 ? (BordaEsquerda | BordaBase) : (BordaEsquerda | BordaDireita | BordaBase);
                moldura(col.esquerda, m_y, col.largura, altura, bordas);
            }
            texto(col.esquerda, m_y + (m_l.celulasEmCaixa ? 2 : 0), col.largura, altura,
                  quebras.at(c).join(QLatin1Char('\n')), false, 8, col.alinhamento);
        }
        m_y += altura;
    }

    void bandaGrupo(const QString& grupo)
    {
        if (m_l.alturaCabecalhoGrupo <= 0)
            return;
        texto(0, m_y + m_l.topoTextoGrupo, m_largura, alturaTexto(m_l.pontosGrupo), m_l.prefixoGrupo + grupo, true,
              m_l.pontosGrupo, Alinhamento::Esquerda);
        if (!m_l.titulosNoCabecalho)
            titulos(m_y + m_l.topoTitulosGrupo);
        m_y += m_l.alturaCabecalhoGrupo;
    }

    void fimGrupo()
    {
        if (m_l.linhaSobGrupo)
            linhaHorizontal(m_y);
    }

    void sumario()
    {
        if (m_l.alturaSumario <= 0)
            return;
        if (m_y + m_l.alturaSumario > m_limite)
            novaPagina();
        for (const Rotulo& r : m_l.sumario)
            rotulo(r, m_y);
        m_y += m_l.alturaSumario;
    }

    void rodapes()
    {
        const int total = int(paginas.size());
        const int topo = m_limite;
        for (int p = 0; p < total; ++p) {
            QVector<Item>& itens = paginas[p].itens;
            Item linha;
            linha.tipo = Item::Tipo::Linha;
            linha.x = m_l.margem;
            linha.y = topo;
            linha.largura = m_largura;
            itens.append(linha);

            Item titulo;
            titulo.x = m_l.margem + 8;
            titulo.y = topo + 8;
            titulo.largura = 400;
            titulo.altura = AlturaLinhaTexto;
            titulo.texto = m_q.rodape;
            itens.append(titulo);

            Item pagina = titulo;
            pagina.x = m_l.margem + m_largura - 280;
            pagina.largura = 280;
            pagina.alinhamento = Alinhamento::Direita;
            pagina.texto = QStringLiteral("Página %1 de %2").arg(p + 1).arg(total);
            itens.append(pagina);
        }
    }

    int topoDados() const
    {
        return m_l.margem + (paginas.size() == 1 ? m_l.alturaTitulo : 0) + m_l.alturaCabecalho;
    }

private:
    const Layout& m_l;
    const Quadro& m_q;
    int m_largura;
    int m_limite;
    int m_y = 0;
};

} // namespace

QVector<Pagina> Paginas(const Layout& layout, const QVector<LinhaImpressa>& linhas, const Quadro& quadro)
{
    Paginador p(layout, quadro);
    p.novaPagina();
    const bool agrupa = !layout.campoGrupo.isEmpty();
    for (int i = 0; i < linhas.size(); ++i) {
        const bool inicio = agrupa && (i == 0 || linhas.at(i).grupo != linhas.at(i - 1).grupo);
        if (inicio && i > 0)
            p.fimGrupo();
        p.detalhe(linhas.at(i), inicio);
    }
    if (agrupa && !linhas.isEmpty())
        p.fimGrupo();
    p.sumario();
    p.rodapes();
    return p.paginas;
}

} // namespace Relatorios
