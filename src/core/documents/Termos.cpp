#include "core/documents/Termos.h"

#include "core/common/Formatos.h"
#include "core/data/TDM.h"

#include <QSqlQuery>

namespace Termos {

namespace {

enum class Fonte { Inscricao, Piloto, Bateria, Evento };
enum class Forma { Texto, Data, Hora };

struct Marcador {
    const char* nome;
    Fonte fonte;
    const char* coluna;
    Forma forma;
};

// In the order in which they are filled.
const Marcador kMarcadores[] = {
    {"<CategoriaPiloto>", Fonte::Inscricao, "categoria", Forma::Texto},
    {"<EquipePiloto>", Fonte::Inscricao, "equipe", Forma::Texto},
    {"<NumeralPiloto>", Fonte::Inscricao, "numero", Forma::Texto},
    {"<PatrocinioPiloto>", Fonte::Inscricao, "patrocinio", Forma::Texto},
    {"<VeiculoPiloto>", Fonte::Inscricao, "veiculo", Forma::Texto},
    {"<DescricaoBateria>", Fonte::Bateria, "descricao", Forma::Texto},
    {"<DataBateria>", Fonte::Bateria, "inicioprogramado", Forma::Data},
    {"<HoraBateria>", Fonte::Bateria, "inicioprogramado", Forma::Hora},
    {"<DescricaoEvento>", Fonte::Evento, "descricao", Forma::Texto},
    {"<InicioEvento>", Fonte::Evento, "datainicio", Forma::Data},
    {"<FimEvento>", Fonte::Evento, "datafinal", Forma::Data},
    {"<CidadeEvento>", Fonte::Evento, "cidade", Forma::Texto},
    {"<UFEvento>", Fonte::Evento, "uf", Forma::Texto},
    {"<PromocaoEvento>", Fonte::Evento, "promocao", Forma::Texto},
    {"<TelefoneEvento>", Fonte::Evento, "telefone", Forma::Texto},
    {"<FaxEvento>", Fonte::Evento, "fax", Forma::Texto},
    {"<CelularEvento>", Fonte::Evento, "celular", Forma::Texto},
    {"<NomePiloto>", Fonte::Piloto, "nome", Forma::Texto},
    {"<ApelidoPiloto>", Fonte::Piloto, "apelido", Forma::Texto},
    {"<NascimentoPiloto>", Fonte::Piloto, "nascimento", Forma::Data},
    {"<CidadePiloto>", Fonte::Piloto, "cidade", Forma::Texto},
    {"<UFPiloto>", Fonte::Piloto, "uf", Forma::Texto},
    {"<RGPiloto>", Fonte::Piloto, "rg", Forma::Texto},
    {"<CPFPiloto>", Fonte::Piloto, "cpf", Forma::Texto},
    {"<EstadoCivilPiloto>", Fonte::Piloto, "estadocivil", Forma::Texto},
    {"<EnderecoPiloto>", Fonte::Piloto, "endereco", Forma::Texto},
    {"<NumeroPiloto>", Fonte::Piloto, "numero", Forma::Texto},
    {"<BairroPiloto>", Fonte::Piloto, "bairro", Forma::Texto},
    {"<ComplementoPiloto>", Fonte::Piloto, "complemento", Forma::Texto},
    {"<CEPPiloto>", Fonte::Piloto, "cep", Forma::Texto},
    {"<TelefonePiloto>", Fonte::Piloto, "telefone", Forma::Texto},
    {"<TelefoneContatoPiloto>", Fonte::Piloto, "telefonecontato", Forma::Texto},
    {"<CelularPiloto>", Fonte::Piloto, "celular", Forma::Texto},
    {"<TipoSanguePiloto>", Fonte::Piloto, "tiposangue", Forma::Texto},
    {"<NomeResponsavelPiloto>", Fonte::Piloto, "nomeresponsavel", Forma::Texto},
    {"<RGResponsavelPiloto>", Fonte::Piloto, "rgresponsavel", Forma::Texto},
    {"<CPFResponsavelPiloto>", Fonte::Piloto, "cpfresponsavel", Forma::Texto},
    {"<EmailPiloto>", Fonte::Piloto, "email", Forma::Texto},
};

const QVariantMap& registro(const Contexto& c, Fonte f)
{
    switch (f) {
    case Fonte::Inscricao:
        return c.inscricao;
    case Fonte::Piloto:
        return c.piloto;
    case Fonte::Bateria:
        return c.bateria;
    case Fonte::Evento:
        break;
    }
    return c.evento;
}

// The text of a value; an empty column gives an empty text, and so does a
// date that is not there (a heat without a scheduled start).
QString texto(const QVariant& v, Forma forma)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (forma) {
    case Forma::Data:
        return FormataDataHora(QStringLiteral("dd/mm/yyyy"), v.toDouble());
    case Forma::Hora:
        return FormataDataHora(QStringLiteral("hh:nn"), v.toDouble());
    case Forma::Texto:
        break;
    }
    return v.toString();
}

QVariantMap linhaAtual(const Dataset& ds)
{
    QVariantMap m;
    if (ds.linhaAtual() < 0)
        return m;
    for (const QString& c : ds.colunas())
        m.insert(c, ds.field(c));
    return m;
}

QString lista(Database& db, const QString& sql, qint64 idPiloto, qint64 idEvento)
{
    QStringList itens;
    QSqlQuery q = db.executa(sql, {idPiloto, idEvento});
    while (q.next())
        itens << q.value(0).toString();
    return TextoRtf(itens.join(QStringLiteral(", ")));
}

} // namespace

QString TextoRtf(const QString& valor)
{
    QString r;
    r.reserve(valor.size());
    for (QChar ch : valor) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            r += QLatin1Char('\\');
            r += ch;
        } else if (u == '\n') {
            r += QStringLiteral("\\line ");
        } else if (u == '\r') {
            continue;
        } else if (u > 127) {
            r += QStringLiteral("\\u%1?").arg(qint16(u));
        } else {
            r += ch;
        }
    }
    return r;
}

QString AlteraTexto(const QString& modelo, const Contexto& c, Database& db)
{
    // One pass over the template: each placeholder found is replaced by its
    // value and the pass goes on after it, so no value is ever searched for
    // placeholders (a driver named "<CPFPiloto>" prints as named). The two
    // lists are read once, at their first occurrence.
    const QString numerais = QStringLiteral("<NumeraisPiloto>");
    const QString baterias = QStringLiteral("<BateriasPiloto>");
    QString listaNumerais, listaBaterias;
    bool temNumerais = false, temBaterias = false;

    QString r;
    r.reserve(modelo.size());
    const QStringView molde(modelo);
    qsizetype p = 0;
    while (p < molde.size()) {
        const qsizetype lt = molde.indexOf(QLatin1Char('<'), p);
        if (lt < 0) {
            r += molde.mid(p);
            break;
        }
        r += molde.mid(p, lt - p);
        const QStringView resto = molde.mid(lt);
        qsizetype usado = 0;
        for (const Marcador& m : kMarcadores) {
            const QLatin1StringView nome(m.nome);
            if (resto.startsWith(nome)) {
                const QVariant v = registro(c, m.fonte).value(QString::fromLatin1(m.coluna));
                r += TextoRtf(texto(v, m.forma));
                usado = nome.size();
                break;
            }
        }
        if (usado == 0 && resto.startsWith(numerais)) {
            if (!temNumerais) {
                listaNumerais = lista(db,
                                      QStringLiteral("select numero from pilotosbateria where idpiloto=? and idbateria in "
                                                     "(select id from baterias where idevento=?) order by "
                                                     "length(numero), numero"),
                                      c.idPiloto, c.idEvento);
                temNumerais = true;
            }
            r += listaNumerais;
            usado = numerais.size();
        } else if (usado == 0 && resto.startsWith(baterias)) {
            if (!temBaterias) {
                listaBaterias = lista(db,
                                      QStringLiteral("select bateria from cpilotosbateria where idpiloto=? and idbateria in "
                                                     "(select id from baterias where idevento=?) order by bateria"),
                                      c.idPiloto, c.idEvento);
                temBaterias = true;
            }
            r += listaBaterias;
            usado = baterias.size();
        }
        if (usado == 0) {
            r += QLatin1Char('<');
            usado = 1;
        }
        p = lt + usado;
    }
    return r;
}

QString NormalizaLinhas(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t + QStringLiteral("\r\n");
}

Contexto ContextoAtual(const TDM& dm)
{
    Contexto c;
    c.inscricao = linhaAtual(dm.QPilotosBateria);
    c.piloto = linhaAtual(dm.TPilotos);
    c.bateria = linhaAtual(dm.TBaterias);
    c.evento = linhaAtual(dm.TEventos);
    c.idPiloto = c.piloto.value(QStringLiteral("id")).toLongLong();
    c.idEvento = c.evento.value(QStringLiteral("id")).toLongLong();
    return c;
}

void AbreModelosDoTipo(Dataset& modelos, int tipo)
{
    modelos.setSqlEAbre(QStringLiteral("select * from modelos where tipo=?"), {tipo});
}

void AbreModelos(Dataset& modelos) { modelos.setSqlEAbre(QStringLiteral("select * from modelos order by descricao")); }

} // namespace Termos
