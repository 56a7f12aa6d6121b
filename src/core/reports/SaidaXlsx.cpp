// The report as an Excel workbook (.xlsx): a header row and one row per
// report row. Numbers are numbers, times are durations a spreadsheet can sort
// and add (shown hh:mm:ss.000), dates are dates, the rest is text.

#include "core/reports/Saidas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace Relatorios {

namespace {

constexpr double kMsPorDia = 86400000.0;

// "hh:mm:ss.zzz" (the time texts of the reports) in milliseconds.
bool msDeTexto(const QString& t, double* ms)
{
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{2,}):(\\d{2}):(\\d{2})\\.(\\d{3})$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return false;
    const double v = ((m.captured(2).toDouble() * 60 + m.captured(3).toDouble()) * 60 + m.captured(4).toDouble())
            * 1000
        + m.captured(5).toDouble();
    *ms = m.captured(1).isEmpty() ? v : -v;
    return true;
}

// "1.234,56 Km/h" as 1234.56.
bool numeroDeMedia(const QString& t, double* v)
{
    QString s = t;
    if (!s.endsWith(QLatin1String(" Km/h")))
        return false;
    s.chop(5);
    s.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *v = s.toDouble(&ok);
    return ok;
}

bool ehNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString nomePlanilha(const QString& titulo)
{
    QString n = titulo;
    static const QRegularExpression proibidos(QStringLiteral("[\\[\\]:*?/\\\\']"));
    n.replace(proibidos, QStringLiteral(" "));
    n = n.simplified().left(31).trimmed();
    return n.isEmpty() ? QStringLiteral("Relatório") : n;
}

QString tituloGrupo(const Layout& l)
{
    QString t = l.prefixoGrupo.trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    if (t.isEmpty())
        t = l.campoGrupo.left(1).toUpper() + l.campoGrupo.mid(1);
    return t;
}

// The page header of the sheet: '&' starts a code there.
QByteArray textoCabecalho(const QString& t)
{
    QString s = t;
    s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return s.left(200).toUtf8();
}

} // namespace

QString SalvaXlsx(const Preparado& p, const QString& arquivo)
{
    const Layout& l = p.layout;
    const QFileInfo destino(arquivo);
    const QString falha = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2");
    // Written beside the destination and moved over it when complete.
    QTemporaryFile temporario(destino.absolutePath() + QStringLiteral("/.trevolk-XXXXXX.xlsx"));
    if (!temporario.open())
        return falha.arg(QDir::toNativeSeparators(arquivo), temporario.errorString());
    const QByteArray caminho = QFile::encodeName(temporario.fileName());
    temporario.close();

    lxw_workbook_options opcoes = {};
    opcoes.constant_memory = LXW_FALSE;
    lxw_workbook* livro = workbook_new_opt(caminho.constData(), &opcoes);
    if (!livro)
        return falha.arg(QDir::toNativeSeparators(arquivo), QStringLiteral("sem memória"));
    const QByteArray nome = nomePlanilha(p.quadro.titulo).toUtf8();
    lxw_worksheet* folha = workbook_add_worksheet(livro, nome.constData());
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* tempo = workbook_add_format(livro);
    format_set_num_format(tempo, "hh:mm:ss.000");
    lxw_format* data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format* media = workbook_add_format(livro);
    format_set_num_format(media, "#,##0.00");
    lxw_format* sequencia = workbook_add_format(livro);
    format_set_num_format(sequencia, "000");

    const QByteArray cabecalho =
        textoCabecalho(p.quadro.empresa + QStringLiteral(" - ") + p.quadro.titulo).prepend("&C");
    worksheet_set_header(folha, cabecalho.constData());
    const QByteArray rodape = textoCabecalho(p.quadro.rodape).prepend("&L") + "&RPágina &P de &N";
    worksheet_set_footer(folha, rodape.constData());
    if (l.orientacao == Orientacao::Paisagem)
        worksheet_set_landscape(folha);

    const bool agrupa = !l.campoGrupo.isEmpty();
    const lxw_col_t desvio = agrupa ? 1 : 0;
    if (agrupa) {
        worksheet_write_string(folha, 0, 0, tituloGrupo(l).toUtf8().constData(), negrito);
        worksheet_set_column(folha, 0, 0, 20, nullptr);
    }
    for (int c = 0; c < l.colunas.size(); ++c) {
        const Coluna& col = l.colunas.at(c);
        const lxw_col_t x = lxw_col_t(c) + desvio;
        worksheet_write_string(folha, 0, x, col.titulo.toUtf8().constData(), negrito);
        worksheet_set_column(folha, x, x, qMax(8.0, col.largura / 6.4), nullptr);
    }
    worksheet_freeze_panes(folha, 1, 0);

    for (int i = 0; i < p.impressas.size(); ++i) {
        const LinhaImpressa& impressa = p.impressas.at(i);
        const Linha& linha = p.linhas.at(i);
        const lxw_row_t y = lxw_row_t(i) + 1;
        if (agrupa && !impressa.grupo.isEmpty())
            worksheet_write_string(folha, y, 0, impressa.grupo.toUtf8().constData(), nullptr);
        for (int c = 0; c < l.colunas.size(); ++c) {
            const Coluna& col = l.colunas.at(c);
            const lxw_col_t x = lxw_col_t(c) + desvio;
            const QString texto = impressa.textos.value(c);
            if (texto.isEmpty())
                continue;
            double v = 0;
            switch (col.calculo) {
            case Calculo::Tempo:
            case Calculo::Diferenca:
                if (msDeTexto(texto, &v)) {
                    worksheet_write_number(folha, y, x, v / kMsPorDia, tempo);
                    continue;
                }
                break;
            case Calculo::MediaVolta:
            case Calculo::MediaCorrida:
                if (numeroDeMedia(texto, &v)) {
                    worksheet_write_number(folha, y, x, v, media);
                    continue;
                }
                break;
            case Calculo::Data:
                worksheet_write_number(folha, y, x, linha.value(col.campo).toDouble(), data);
                continue;
            case Calculo::PosicaoCampeonato:
                worksheet_write_number(folha, y, x, texto.toDouble(), nullptr);
                continue;
            case Calculo::Sequencia:
                worksheet_write_number(folha, y, x, texto.toDouble(), sequencia);
                continue;
            case Calculo::Campo:
                if (ehNumero(linha.value(col.campo))) {
                    worksheet_write_number(folha, y, x, linha.value(col.campo).toDouble(), nullptr);
                    continue;
                }
                break;
            }
            worksheet_write_string(folha, y, x, texto.toUtf8().constData(), nullptr);
        }
    }

    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR) {
        QFile::remove(temporario.fileName());
        return falha.arg(QDir::toNativeSeparators(arquivo), QString::fromUtf8(lxw_strerror(erro)));
    }
    // rename() replaces an existing destination in one step.
    if (std::rename(caminho.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporario.fileName());
        return falha.arg(QDir::toNativeSeparators(arquivo), QString::fromLocal8Bit(std::strerror(errno)));
    }
    temporario.setAutoRemove(false);
    QFile::setPermissions(destino.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                          | QFile::ReadOther);
    return QString();
}

} // namespace Relatorios
