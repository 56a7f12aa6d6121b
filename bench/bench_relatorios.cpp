// The cost of a 300-driver "Resultado final" in every output: the report
// statement, the printed texts and pages, and the file written (PDF, RTF,
// HTML, Excel workbook, fixed-width text, CSV). Target: each under 0.5 s.
//
//   ./bench/bench_relatorios [samples]
//
// Medians of interleaved samples; the file is written to a temporary folder.

#include "core/common/Formatos.h"
#include "core/common/Programa.h"
#include "core/data/Database.h"
#include "core/data/Dataset.h"
#include "core/reports/Catalogo.h"
#include "core/reports/Saidas.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Relatorios;

namespace {

constexpr int kPilotos = 300;
constexpr int kVoltas = 30;
constexpr double kLimiteMs = 500;

qint64 insere(Database& db, const QString& sql, const QVariantList& valores)
{
    return db.executa(sql, valores).lastInsertId().toLongLong();
}

// A finished heat: 300 drivers in four categories, 30 laps each (some one
// or two laps down), final positions in standings order.
qint64 criaFinal(Database& db)
{
    Transacao t(db);
    db.executa(QStringLiteral("insert into configuracoes (empresa) values (?)"), {QStringLiteral("Kartódromo Bench")});
    const qint64 evento =
        insere(db, QStringLiteral("insert into eventos (descricao) values (?)"), {QStringLiteral("Copa São João")});
    const qint64 bateria = insere(db,
                                  QStringLiteral("insert into baterias (idevento, descricao, inicio, inicioprogramado, "
                                                 "tamanhopista) values (?, ?, ?, ?, 1200)"),
                                  {evento, QStringLiteral("Final"), 39000.6, 39000.6});
    const qint64 marca = insere(db, QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("Marca")});
    const qint64 veiculo = insere(db, QStringLiteral("insert into veiculos (idmarca, descricao) values (?, ?)"),
                                  {marca, QStringLiteral("Kart")});
    QVector<qint64> categorias;
    for (const char* c : {"Graduados", "Novatos", "Sênior", "Júnior"})
        categorias << insere(db, QStringLiteral("insert into categorias (descricao) values (?)"), {QString::fromUtf8(c)});
    struct Total {
        qint64 inscricao, categoria;
        int voltas;
        qint64 tempo;
    };
    QVector<Total> totais;
    for (int i = 0; i < kPilotos; ++i) {
        const qint64 piloto = insere(db, QStringLiteral("insert into pilotos (nome, cidade, uf) values (?, ?, ?)"),
                                     {QStringLiteral("Piloto Conceição %1").arg(i + 1, 3, 10, QLatin1Char('0')),
                                      QStringLiteral("São Paulo"), QStringLiteral("SP")});
        const qint64 categoria = categorias.at(i % categorias.size());
        const qint64 insc = insere(db,
                                   QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, idcategoria, "
                                                  "numero, posicaolargada) values (?, ?, ?, ?, ?, ?)"),
                                   {bateria, piloto, veiculo, categoria, QString::number(i + 1), i + 1});
        db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo) values (39000.6, ?, 0, 0)"),
                   {insc});
        const int voltas = kVoltas - i % 3;
        qint64 total = 0;
        for (int v = 1; v <= voltas; ++v) {
            const int tempo = 60000 + (i * 131 + v * 17) % 4000;
            total += tempo;
            db.executa(QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                      "values (39000.6, ?, ?, ?, 0)"),
                       {insc, v, tempo});
        }
        totais.append({insc, categoria, voltas, total});
    }
    std::sort(totais.begin(), totais.end(), [](const Total& a, const Total& b) {
        return a.voltas != b.voltas ? a.voltas > b.voltas : a.tempo < b.tempo;
    });
    QHash<qint64, int> porCategoria;
    for (int p = 0; p < totais.size(); ++p)
        db.executa(QStringLiteral("update pilotosbateria set posicaofinal=?, posicaofinalcategoria=? where id=?"),
                   {p + 1, ++porCategoria[totais.at(p).categoria], totais.at(p).inscricao});
    t.confirma();
    db.executa(QStringLiteral("analyze"));
    return bateria;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int amostras = argc > 1 ? qMax(3, QString::fromLocal8Bit(argv[1]).toInt()) : 9;

    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    DefinePastaPrograma(pasta.path());
    const QString banco = PastaPrograma() + QStringLiteral("trevolk.dat");
    Database::criaBanco(banco);
    Database db(QStringLiteral("bench"));
    db.abre(banco);
    const qint64 bateria = criaFinal(db);

    Catalogo::Selecao s;
    s.baterias = 1;
    s.inscricoes = kPilotos;
    s.idBateria = bateria;
    s.descricaoBateria = QStringLiteral("Final");
    s.inicio = 39000.6;
    s.tamanhoPista = 1200;
    Dataset consulta(&db, QStringLiteral("QAux"));

    const QList<Formato> formatos = {Formato::Pdf, Formato::Rtf, Formato::Html, Formato::Xlsx, Formato::Txt, Formato::Csv};
    QHash<int, QVector<double>> tempos;
    QHash<int, qint64> tamanhos;
    int paginas = 0;
    for (int a = 0; a < amostras; ++a) {
        for (Formato f : formatos) {
            const QString arquivo = pasta.filePath(QStringLiteral("final.") + ExtensaoFormato(f));
            QElapsedTimer t;
            t.start();
            const Catalogo::Montado m = Catalogo::Monta(Catalogo::Relatorio::ResultadoFinal, s, consulta);
            Quadro q;
            q.empresa = QStringLiteral("Kartódromo Bench");
            q.evento = QStringLiteral("Copa São João");
            q.titulo = m.titulo;
            q.geradoEm = QDate::currentDate();
            const auto impresso = ImpressoDe(Prepara(m.layout, m.linhas, m.contexto, q), m.titulo);
            const QString erro = impresso->salva(f, arquivo);
            tempos[int(f)].append(double(t.nsecsElapsed()) / 1e6);
            if (!erro.isEmpty()) {
                std::fprintf(stderr, "%s\n", erro.toLocal8Bit().constData());
                return 1;
            }
            tamanhos[int(f)] = QFileInfo(arquivo).size();
            if (const Preparado* p = PreparadoDe(*impresso))
                paginas = int(p->paginas.size());
        }
    }

    std::printf("Resultado final, %d pilotos, %d páginas; mediana de %d amostras (limite %.0f ms)\n", kPilotos,
                paginas, amostras, kLimiteMs);
    bool ok = true;
    for (Formato f : formatos) {
        QVector<double> v = tempos.value(int(f));
        std::sort(v.begin(), v.end());
        const double mediana = v.at(v.size() / 2);
        const double pior = v.last();
        ok = ok && mediana < kLimiteMs;
        std::printf("  %-18s %8.1f ms (pior %7.1f ms) %9lld bytes %s\n", NomeFormato(f).toUtf8().constData(), mediana,
                    pior, static_cast<long long>(tamanhos.value(int(f))), mediana < kLimiteMs ? "ok" : "LENTO");
    }
    return ok ? 0 : 2;
}
