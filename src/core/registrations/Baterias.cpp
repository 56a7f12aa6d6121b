#include "core/registrations/Baterias.h"

#include "core/registrations/Cadastros.h"

#include <QLocale>
#include <QRegularExpression>
#include <limits>

namespace Baterias {

const QStringList& ColunasOrdenaveis()
{
    static const QStringList colunas{QString(OrdemPadrao), QStringLiteral("descricao"),
                                     QStringLiteral("duracaotempo"), QStringLiteral("duracaovoltas")};
    return colunas;
}

QString OrdemDaColuna(const QString& campo)
{
    // The text that reaches the statement is always one of the list's own.
    for (const QString& coluna : ColunasOrdenaveis())
        if (coluna.compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return coluna;
    return QString(OrdemPadrao);
}

void AbreBateriasDoEvento(Dataset& baterias, const QVariant& idevento, const QString& ordem)
{
    static const QStringList porValor{QString(OrdemPadrao), QStringLiteral("duracaotempo"),
                                      QStringLiteral("duracaovoltas")};
    baterias.setSqlEAbre(QStringLiteral("select * from baterias where idevento=? order by ") +
                             ClausulaOrdem(baterias.database()->dialeto(), OrdemDaColuna(ordem), porValor),
                         {idevento});
}

void AbreInscritos(Dataset& inscritos, const QVariant& idbateria)
{
    inscritos.setSqlEAbre(
        QStringLiteral("select * from cpilotosbateria where idbateria=? order by posicaolargada, piloto"), {idbateria});
}

QString TextoVoltaMinima(qint64 ms)
{
    if (ms <= 0)
        return {};
    // "HH:MM:SS.ZZZ": minutes and seconds are the characters 4 to 8.
    return FormataTempo(qint32(qMin<qint64>(ms, std::numeric_limits<qint32>::max()))).mid(3, 5);
}

qint32 LeVoltaMinima(const QString& texto)
{
    QString t = texto;
    t.replace(u' ', u'0');
    return ConverteTempo(QStringLiteral("00:") + t);
}

QString TextoInicioProgramado(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    return FormataDataHora(QStringLiteral("dd/mm/yyyy hh:nn"), valor.toDouble());
}

bool LeInicioProgramado(const QString& texto, DataHora* resultado)
{
    // Day, month and year, then the time: a date alone is not a start.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2}/\\d{1,2}/\\d{2,4})\\s+(\\d{1,2}:\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return false;
    return LeDataHora(m.captured(1) + QLatin1Char(' ') + m.captured(2), resultado);
}

QVariant LeNumero(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return {};
    return v;
}

QString TextoNumero(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    QLocale l = LocaleRegional();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valor.toDouble(), 'g', 15);
}

namespace {
bool maiorQueZero(const QVariant& v)
{
    return !v.isNull() && v.isValid() && v.toDouble() > 0;
}
} // namespace

Checagem Checa(Database& db, const Dados& d)
{
    Checagem r;
    auto recusa = [&r](Campo campo, const QString& mensagem) {
        r.campo = campo;
        r.mensagem = mensagem;
        return r;
    };

    if (d.descricao.isEmpty())
        return recusa(Campo::Descricao, QStringLiteral("Informe a descrição da bateria!"));

    if (!LeInicioProgramado(d.inicio, &r.inicioprogramado))
        return recusa(Campo::Inicio,
                      QStringLiteral("Informe a data / hora prevista para o início da bateria!"));

    if (!maiorQueZero(d.duracaotempo) && !maiorQueZero(d.duracaovoltas))
        return recusa(
            Campo::Duracao,
            QStringLiteral("Você deve informar a duração da bateria ao menos em um dos dois campos, "
                           "por \"tempo\" ou por \"voltas\"!"));

    const QString dobra = db.dialeto().dobraCaixa(QStringLiteral("descricao")) + QStringLiteral("=") +
                          db.dialeto().dobraCaixa(QStringLiteral("?"));
    const bool repetida =
        d.id > 0
            ? db.existe(QStringLiteral("select id from baterias where id<>? and idevento=? and ") + dobra,
                        {d.id, d.idevento, d.descricao})
            : db.existe(QStringLiteral("select id from baterias where idevento=? and ") + dobra,
                        {d.idevento, d.descricao});
    if (repetida)
        return recusa(
            Campo::Descricao,
            QStringLiteral("Já existe uma bateria cadastarda para este evento com esta mesma descrição!"));

    r.tempominimo = LeVoltaMinima(d.voltaMinima);
    return r;
}

void AbreEventos(Dataset& eventos)
{
    eventos.setSqlEAbre(QStringLiteral("select * from eventos order by datainicio desc"));
}

void AbreCampeonatos(Dataset& campeonatos)
{
    campeonatos.setSqlEAbre(QStringLiteral("select * from campeonatos order by descricao"));
}

void AbreDoEvento(Dataset& baterias, const QVariant& idevento)
{
    baterias.setSqlEAbre(QStringLiteral("select * from baterias where idevento=? order by ") +
                             ClausulaOrdem(baterias.database()->dialeto(), QStringLiteral("descricao")),
                         {idevento});
}

} // namespace Baterias
