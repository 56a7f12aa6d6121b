// Splitting the upgrade script trevolk.sql into statements, on scripts of
// about 10 MB: many short statements, and the worst case of one statement
// spread over every line (each line adds to a statement that is not yet
// complete). Reading the file is measured with the split, as at start-up.
//
//   ./bench/bench_alterabanco [megabytes]

#include "core/data/AlteraBanco.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

QByteArray scriptCurto(qsizetype alvo)
{
    QByteArray s;
    for (int i = 0; s.size() < alvo; ++i) {
        s += "// linha de comentário " + QByteArray::number(i) + "\r\n";
        s += "INSERT INTO Marcas (Descricao)   VALUES (\"Marca; com  GO  dentro " + QByteArray::number(i) + "\");\r\n";
        s += "update marcas set descricao = 'X' where id = " + QByteArray::number(i) + " go \r\n";
    }
    return s;
}

QByteArray scriptLongo(qsizetype alvo)
{
    QByteArray s = "insert into marcas (descricao) select 'a' where 1 in (0\r\n";
    for (int i = 0; s.size() < alvo; ++i)
        s += "  , " + QByteArray::number(i) + "   -- 'texto'\r\n";
    s += ");\r\n";
    return s;
}

// Wall-clock and processor milliseconds: on a busy machine the second is
// what the work itself costs.
struct Tempo {
    double parede = 0, cpu = 0;
};

Tempo mede(const QString& caminho, int* comandos)
{
    QElapsedTimer t;
    t.start();
    const std::clock_t c0 = std::clock();
    const QStringList linhas = AlteraBanco::LeArquivo(caminho);
    *comandos = int(AlteraBanco::Comandos(linhas).size());
    return {double(t.nsecsElapsed()) / 1e6, double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qsizetype megas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    QTemporaryDir dir;
    std::printf("Trevolk upgrade-script bench: read + split of trevolk.sql\n");
    const struct {
        const char* nome;
        QByteArray (*gera)(qsizetype);
    } casos[] = {{"short statements", scriptCurto}, {"one statement over every line", scriptLongo}};
    for (const auto& c : casos) {
        const QString caminho = dir.filePath(QStringLiteral("trevolk.sql"));
        const QByteArray texto = c.gera(megas * 1024 * 1024);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
            return 1;
        f.close();
        int comandos = 0;
        Tempo melhor{1e18, 1e18};
        for (int i = 0; i < 3; ++i) {
            const Tempo t = mede(caminho, &comandos);
            melhor = {qMin(melhor.parede, t.parede), qMin(melhor.cpu, t.cpu)};
        }
        std::printf("%-32s %6.1f MB %8d statements %9.1f ms wall %9.1f ms cpu (best of 3)\n", c.nome,
                    double(texto.size()) / 1048576.0, comandos, melhor.parede, melhor.cpu);
    }
    return 0;
}
