#include "core/reports/LinhaComando.h"

#include "core/common/Programa.h"
#include "core/data/Configuracao.h"
#include "core/data/Database.h"
#include "core/data/Dataset.h"
#include "core/data/IniFile.h"
#include "core/documents/TermoImpresso.h"
#include "core/documents/Termos.h"
#include "core/reports/Catalogo.h"
#include "core/reports/Saidas.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <optional>

using Catalogo::Relatorio;

namespace {

constexpr int kErroUso = 2;
constexpr int kErroRelatorio = 1;

const QString kTermo = QStringLiteral("FRDocumento");

void erro(const QString& texto)
{
    std::fprintf(stderr, "trevolk: %s\n", texto.toLocal8Bit().constData());
}

struct Pedido {
    QString nome;
    std::optional<qint64> bateria, evento, campeonato, inscricao;
    QString formato;
    QString saida;
};

// Reads "--opcao valor" pairs; false (with the message shown) on a wrong line.
bool leArgumentos(const QStringList& args, Pedido* p)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        auto valor = [&](QString* destino) {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
                erro(QStringLiteral("falta o valor de %1").arg(a));
                return false;
            }
            *destino = args.at(++i);
            return true;
        };
        auto id = [&](std::optional<qint64>* destino) {
            QString t;
            if (!valor(&t))
                return false;
            bool ok = false;
            const qint64 v = t.toLongLong(&ok);
            if (!ok || v <= 0) {
                erro(QStringLiteral("%1 espera um número de registro, não \"%2\"").arg(a, t));
                return false;
            }
            *destino = v;
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--relatorio"))
            ok = valor(&p->nome);
        else if (a == QLatin1String("--bateria"))
            ok = id(&p->bateria);
        else if (a == QLatin1String("--evento"))
            ok = id(&p->evento);
        else if (a == QLatin1String("--campeonato"))
            ok = id(&p->campeonato);
        else if (a == QLatin1String("--inscricao"))
            ok = id(&p->inscricao);
        else if (a == QLatin1String("--formato"))
            ok = valor(&p->formato);
        else if (a == QLatin1String("--saida"))
            ok = valor(&p->saida);
        else {
            erro(QStringLiteral("opção desconhecida: %1").arg(a));
            ok = false;
        }
        if (!ok)
            return false;
    }
    return true;
}

constexpr Relatorio kRelatorios[] = {
    Relatorio::MelhoresTempos,   Relatorio::OrdemLargada,       Relatorio::ResultadoFinal,
    Relatorio::ResultadoFinalCategoria, Relatorio::ResultadoParcial, Relatorio::ResultadoParcialCategoria,
    Relatorio::ListaParticipantes, Relatorio::PontuacaoBateria, Relatorio::TemposPiloto,
    Relatorio::ListaPilotos,     Relatorio::PontuacaoCampeonato, Relatorio::GraficoVoltas,
};

// The report named by its layout or its number; the championship layout
// serves both championship entries: from a heat, or from a championship.
std::optional<Relatorio> relatorioDe(const Pedido& p)
{
    bool numero = false;
    const int n = p.nome.toInt(&numero);
    if (numero)
        return n >= 1 && n <= int(std::size(kRelatorios)) ? std::optional<Relatorio>(Relatorio(n)) : std::nullopt;
    for (Relatorio r : kRelatorios) {
        if (Catalogo::LayoutDe(r).nome.compare(p.nome, Qt::CaseInsensitive) == 0) {
            if (r == Relatorio::PontuacaoBateria && !p.campeonato && p.bateria)
                return r;
            if (r == Relatorio::PontuacaoBateria)
                return Relatorio::PontuacaoCampeonato;
            return r;
        }
    }
    return std::nullopt;
}

QVariantMap linha(Database& db, const QString& sql, qint64 id)
{
    QSqlQuery q = db.executa(sql, {id});
    QVariantMap r;
    if (!q.next())
        return r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.insert(rec.fieldName(i).toLower(), q.value(i));
    return r;
}

int conta(Database& db, const QString& sql, const QVariantList& valores = {})
{
    return db.valor(sql, valores).toInt();
}

// The selection a window would have: the records named on the command line
// and, from them, the heat's event or the inscription's heat.
bool monta(Database& db, Relatorio r, const Pedido& p, Catalogo::Selecao* s, QString* evento)
{
    std::optional<qint64> bateria = p.bateria;
    std::optional<qint64> idEvento = p.evento;
    if (p.inscricao) {
        const QVariantMap i = linha(db, QStringLiteral("select * from cpilotosbateria where id=?"), *p.inscricao);
        if (i.isEmpty()) {
            erro(QStringLiteral("a inscrição %1 não existe").arg(*p.inscricao));
            return false;
        }
        s->idInscricao = *p.inscricao;
        s->piloto = i.value(QStringLiteral("piloto")).toString();
        s->numero = i.value(QStringLiteral("numero")).toString();
        if (!bateria)
            bateria = i.value(QStringLiteral("idbateria")).toLongLong();
    }
    if (bateria) {
        const QVariantMap b = linha(db, QStringLiteral("select * from baterias where id=?"), *bateria);
        if (b.isEmpty()) {
            erro(QStringLiteral("a bateria %1 não existe").arg(*bateria));
            return false;
        }
        s->idBateria = *bateria;
        s->descricaoBateria = b.value(QStringLiteral("descricao")).toString();
        s->inicio = b.value(QStringLiteral("inicio"));
        s->inicioProgramado = b.value(QStringLiteral("inicioprogramado"));
        s->tamanhoPista = b.value(QStringLiteral("tamanhopista")).toDouble();
        s->idCampeonatoBateria = b.value(QStringLiteral("idcampeonato")).toLongLong();
        s->inscricoes = conta(db, QStringLiteral("select count(*) from pilotosbateria where idbateria=?"), {*bateria});
        if (!idEvento)
            idEvento = b.value(QStringLiteral("idevento")).toLongLong();
    }
    if (idEvento) {
        const QVariantMap e = linha(db, QStringLiteral("select * from eventos where id=?"), *idEvento);
        if (e.isEmpty()) {
            erro(QStringLiteral("o evento %1 não existe").arg(*idEvento));
            return false;
        }
        s->idEvento = *idEvento;
        *evento = e.value(QStringLiteral("descricao")).toString();
        s->baterias = conta(db, QStringLiteral("select count(*) from baterias where idevento=?"), {*idEvento});
    }
    if (p.campeonato) {
        if (!db.existe(QStringLiteral("select id from campeonatos where id=?"), {*p.campeonato})) {
            erro(QStringLiteral("o campeonato %1 não existe").arg(*p.campeonato));
            return false;
        }
        s->idCampeonato = *p.campeonato;
    }
    s->campeonatos = conta(db, QStringLiteral("select count(*) from campeonatos"));
    s->pilotos = conta(db, QStringLiteral("select count(*) from pilotos"));

    // The context each report needs.
    QString falta;
    switch (r) {
    case Relatorio::ListaParticipantes:
        if (!idEvento)
            falta = QStringLiteral("--evento ID (ou --bateria ID)");
        break;
    case Relatorio::TemposPiloto:
        if (!p.inscricao)
            falta = QStringLiteral("--inscricao ID");
        break;
    case Relatorio::PontuacaoCampeonato:
        if (!p.campeonato)
            falta = QStringLiteral("--campeonato ID");
        break;
    case Relatorio::ListaPilotos: break;
    default:
        if (!bateria)
            falta = QStringLiteral("--bateria ID");
        break;
    }
    if (!falta.isEmpty()) {
        erro(QStringLiteral("o relatório %1 precisa de %2").arg(Catalogo::LayoutDe(r).nome, falta));
        return false;
    }
    return true;
}

std::unique_ptr<Relatorios::Impresso> termo(Database& db, const Pedido& p, int* codigo)
{
    *codigo = kErroUso;
    if (!p.inscricao) {
        erro(QStringLiteral("o termo de responsabilidade (FRDocumento) precisa de --inscricao ID"));
        return nullptr;
    }
    Termos::Contexto c;
    c.inscricao = linha(db, QStringLiteral("select * from cpilotosbateria where id=?"), *p.inscricao);
    if (c.inscricao.isEmpty()) {
        erro(QStringLiteral("a inscrição %1 não existe").arg(*p.inscricao));
        return nullptr;
    }
    *codigo = kErroRelatorio;
    c.piloto = linha(db, QStringLiteral("select * from pilotos where id=?"),
                     c.inscricao.value(QStringLiteral("idpiloto")).toLongLong());
    if (c.piloto.isEmpty()) {
        erro(QStringLiteral("Dados do piloto não localizados!"));
        return nullptr;
    }
    c.bateria = linha(db, QStringLiteral("select * from baterias where id=?"),
                      c.inscricao.value(QStringLiteral("idbateria")).toLongLong());
    c.evento = linha(db, QStringLiteral("select * from eventos where id=?"),
                     c.bateria.value(QStringLiteral("idevento")).toLongLong());
    c.idPiloto = c.piloto.value(QStringLiteral("id")).toLongLong();
    c.idEvento = c.evento.value(QStringLiteral("id")).toLongLong();
    const QVariant idade = c.inscricao.value(QStringLiteral("idade"));
    const bool menor = !idade.isNull() && idade.toInt() < 18;
    const QVariant modelo = db.valor(QStringLiteral("select modelo from modelos where tipo=? order by id"), {menor ? 2 : 1});
    if (modelo.isNull()) {
        erro(QStringLiteral("Modelo não localizados!"));
        return nullptr;
    }
    const QString texto =
        Termos::NormalizaLinhas(Termos::AlteraTexto(Termos::NormalizaLinhas(modelo.toString()), c, db));
    return ImpressoDeTermo(texto, menor ? QStringLiteral("TERMO DE RESPONSABILIDADE - MENOR DE IDADE")
                                        : QStringLiteral("TERMO DE RESPONSABILIDADE"));
}

int executa(const QStringList& args)
{
    Pedido p;
    if (!leArgumentos(args, &p))
        return kErroUso;
    if (p.nome.isEmpty()) {
        erro(QStringLiteral("falta o nome do relatório (--relatorio NOME|NUMERO); relatórios: %1")
                 .arg(NomesRelatoriosLinhaComando().join(QStringLiteral(", "))));
        return kErroUso;
    }
    if (p.saida.isEmpty()) {
        erro(QStringLiteral("falta o arquivo de saída (--saida ARQUIVO)"));
        return kErroUso;
    }
    Relatorios::Formato formato = Relatorios::Formato::Pdf;
    const QString nomeFormato = p.formato.isEmpty() ? QFileInfo(p.saida).suffix() : p.formato;
    if (!Relatorios::FormatoDeExtensao(nomeFormato, &formato)) {
        erro(QStringLiteral("formato desconhecido: \"%1\" (use pdf, rtf, html, xlsx, txt ou csv)").arg(nomeFormato));
        return kErroUso;
    }
    const bool ehTermo = p.nome.compare(kTermo, Qt::CaseInsensitive) == 0;
    const std::optional<Relatorio> escolhido = ehTermo ? std::nullopt : relatorioDe(p);
    if (!ehTermo && !escolhido) {
        erro(QStringLiteral("relatório desconhecido: \"%1\"; relatórios: %2")
                 .arg(p.nome, NomesRelatoriosLinhaComando().join(QStringLiteral(", "))));
        return kErroUso;
    }

    const QString pasta = PastaPrograma();
    const Configuracao config = Configuracao::Ler(pasta);
    const IniFile ini(Configuracao::ArquivoIni(pasta));
    Relatorios::OpcoesSaida opcoes;
    opcoes.codificacao = ini.readString(QStringLiteral("Config"), QStringLiteral("CodificacaoMatricial"),
                                        Relatorios::CodificacaoMatricialPadrao());
    Database db(QStringLiteral("relatorio"));
    try {
        if (!QFileInfo::exists(config.CaminhoBanco) && !config.CaminhoBanco.contains(QLatin1String("://"))) {
            erro(QStringLiteral("o banco de dados do sistema não foi encontrado: %1").arg(config.CaminhoBanco));
            return kErroRelatorio;
        }
        db.abre(config.CaminhoBanco, ini.readString(QStringLiteral("Config"), QStringLiteral("SenhaBanco")));

        std::unique_ptr<Relatorios::Impresso> impresso;
        if (ehTermo) {
            int codigo = 0;
            impresso = termo(db, p, &codigo);
            if (!impresso)
                return codigo;
        } else {
            Catalogo::Selecao s;
            QString evento;
            const Relatorio relatorio = escolhido.value_or(Relatorio::ResultadoFinal);
            if (!monta(db, relatorio, p, &s, &evento))
                return kErroUso;
            Dataset consulta(&db, QStringLiteral("QRelatorio"));
            Catalogo::Montado m = Catalogo::Monta(relatorio, s, consulta);
            if (!m.ok) {
                erro(m.mensagem);
                return kErroRelatorio;
            }
            m.contexto.corGrade = config.CorGrade;
            Relatorios::Quadro q;
            q.empresa = db.valor(QStringLiteral("select empresa from configuracoes")).toString();
            q.evento = evento;
            q.titulo = m.titulo;
            q.geradoEm = QDate::currentDate();
            impresso = Relatorios::ImpressoDe(Relatorios::Prepara(m.layout, m.linhas, m.contexto, q), m.titulo);
        }
        if (!impresso->formatos().contains(formato)) {
            erro(QStringLiteral("este documento não pode ser gravado como %1").arg(Relatorios::ExtensaoFormato(formato)));
            return kErroUso;
        }
        const QString falha = impresso->salva(formato, p.saida, opcoes);
        if (!falha.isEmpty()) {
            erro(falha);
            return kErroRelatorio;
        }
    } catch (const DbError& e) {
        erro(e.mensagem());
        return kErroRelatorio;
    }
    return 0;
}

} // namespace

QStringList NomesRelatoriosLinhaComando()
{
    QStringList r;
    for (Relatorio rel : kRelatorios) {
        const QString nome = Catalogo::LayoutDe(rel).nome;
        if (!r.contains(nome))
            r.append(nome);
    }
    r.append(kTermo);
    return r;
}

int RelatorioLinhaComando(int argc, char* argv[])
{
    // Pages are painted with fonts, which needs a GUI application; without a
    // display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // stderr carries our own messages only: the platform's notes about a
    // server without a desktop session would read as errors to a script.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
            std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    });
    QGuiApplication app(argc, argv);
    QStringList args = EscolhePastaPrograma(app.arguments().mid(1), QCoreApplication::applicationDirPath());
    return executa(args);
}
