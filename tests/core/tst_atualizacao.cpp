// The update: the version number of the version line, the signed package
// (what it must hold, what its signature must prove) and the download and
// install from a real FTP server on 127.0.0.1 into a temporary program folder.

#include "core/common/Formatos.h"
#include "core/common/Versao.h"
#include "core/maintenance/Atualizacao.h"
#include "core/maintenance/Pacote.h"
#include "support/ServidorFtp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Pacote::Entrada;
Q_DECLARE_METATYPE(Pacote::Entrada)

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& dados, bool executavel = false)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
    f.close();
    if (executavel)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A program that, once started, leaves a note of its arguments beside itself.
QByteArray programa(const QByteArray& versao)
{
    return "#!/bin/sh\n# versao " + versao + "\necho \"$@\" > \"$(dirname \"$0\")/iniciado.tmp\"\n"
           "mv \"$(dirname \"$0\")/iniciado.tmp\" \"$(dirname \"$0\")/iniciado\"\n";
}

Entrada arquivo(const QString& nome, const QByteArray& dados, bool executavel = false)
{
    Entrada e;
    e.nome = nome;
    e.dados = dados;
    e.executavel = executavel;
    return e;
}

QByteArray aleatorio(int tamanho)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

struct Chaves {
    QString publica, secreta;
    Chaves() { Pacote::GeraChaves(&publica, &secreta); }
};

} // namespace

class TestAtualizacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numeroDaVersao_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<qint64>("numero"); // -1: none
        QTest::newRow("1.0.0.7") << QStringLiteral("Versão : 1.0.0.7") << qint64(1007);
        QTest::newRow("1.0.0.10 junta os dígitos") << QStringLiteral("Versão : 1.0.0.10") << qint64(10010);
        QTest::newRow("1.0.1.1") << QStringLiteral("Versão : 1.0.1.1") << qint64(1011);
        QTest::newRow("sem número") << QStringLiteral("Versão : ") << qint64(-1);
        QTest::newRow("não numérico") << QStringLiteral("Versão : beta") << qint64(-1);
        QTest::newRow("deste programa") << LinhaVersao() << Substitui(NumeroVersao(), QStringLiteral("."), QString()).toLongLong();
    }
    void numeroDaVersao()
    {
        QFETCH(QString, linha);
        QFETCH(qint64, numero);
        const auto n = Online::NumeroDaVersao(linha);
        QCOMPARE(n.value_or(-1), numero);
    }

    void assinatura_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("valida");
        QTest::newRow("assinado") << "assinado" << true;
        QTest::newRow("adulterado") << "adulterado" << false;
        QTest::newRow("outra chave") << "outra" << false;
        QTest::newRow("sem assinatura") << "sem" << false;
        QTest::newRow("assinatura ilegível") << "ilegivel" << false;
        QTest::newRow("chave ilegível") << "chave" << false;
    }
    void assinatura()
    {
        QFETCH(QString, caso);
        QFETCH(bool, valida);
        QTemporaryDir dir;
        const QString pkg = dir.filePath(QStringLiteral("trevolk.pkg"));
        QVERIFY(Pacote::Grava({arquivo(QStringLiteral("trevolk"), programa("2"), true)}, pkg));
        Chaves vendedor, outra;
        QVERIFY(Pacote::Assina(pkg, caso == QLatin1String("outra") ? outra.secreta : vendedor.secreta));
        QString chave = vendedor.publica;
        if (caso == QLatin1String("adulterado")) {
            QByteArray d = conteudo(pkg);
            d[d.size() / 2] = char(d[d.size() / 2] ^ 1);
            grava(pkg, d);
        } else if (caso == QLatin1String("sem")) {
            QFile::remove(pkg + QStringLiteral(".sig"));
        } else if (caso == QLatin1String("ilegivel")) {
            grava(pkg + QStringLiteral(".sig"), "não é base64");
        } else if (caso == QLatin1String("chave")) {
            chave = QStringLiteral("AAAA");
        }
        QCOMPARE(Pacote::AssinaturaValida(pkg, pkg + QStringLiteral(".sig"), chave), valida);
    }

    // Only plain files with plain names are unpacked; a refused package
    // writes nothing anywhere.
    void entradas_data()
    {
        QTest::addColumn<QList<Entrada>>("entradas");
        QTest::addColumn<bool>("aceito");
        const Entrada prog = arquivo(QStringLiteral("trevolk"), programa("2"), true);
        Entrada link = arquivo(QStringLiteral("atalho"), {});
        link.tipo = Entrada::Link;
        link.alvo = QStringLiteral("../../fora");
        Entrada pasta = arquivo(QStringLiteral("sub"), {});
        pasta.tipo = Entrada::Pasta;
        QTest::newRow("arquivos simples") << QList<Entrada>{prog, arquivo(QStringLiteral("leia-me.txt"), "x")} << true;
        QTest::newRow("subindo de pasta") << QList<Entrada>{prog, arquivo(QStringLiteral("../fora"), "x")} << false;
        QTest::newRow("caminho absoluto") << QList<Entrada>{arquivo(QStringLiteral("/tmp/fora"), "x"), prog} << false;
        QTest::newRow("subpasta") << QList<Entrada>{prog, arquivo(QStringLiteral("sub/fora"), "x")} << false;
        QTest::newRow("barra invertida") << QList<Entrada>{prog, arquivo(QStringLiteral("..\\fora"), "x")} << false;
        QTest::newRow("unidade") << QList<Entrada>{prog, arquivo(QStringLiteral("c:fora"), "x")} << false;
        QTest::newRow("link") << QList<Entrada>{prog, link} << false;
        QTest::newRow("pasta") << QList<Entrada>{pasta, prog} << false;
        QTest::newRow("repetido") << QList<Entrada>{prog, prog} << false;
        QTest::newRow("vazio") << QList<Entrada>{} << false;
    }
    void entradas()
    {
        QFETCH(QList<Entrada>, entradas);
        QFETCH(bool, aceito);
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("programa"));
        QVERIFY(QDir().mkpath(pasta));
        grava(pasta + QStringLiteral("/trevolk"), programa("1"), true);
        const QString pkg = raiz.filePath(QStringLiteral("trevolk.pkg"));
        QVERIFY(Pacote::Grava(entradas, pkg));

        QStringList nomes;
        QString erro;
        QCOMPARE(Pacote::Extrai(pkg, pasta, &nomes, &erro), aceito);
        if (aceito) {
            QCOMPARE(arquivos(pasta), (QStringList{QStringLiteral("leia-me.txt"), QStringLiteral("trevolk")}));
            QCOMPARE(conteudo(pasta + QStringLiteral("/trevolk")), programa("2"));
            QVERIFY(QFileInfo(pasta + QStringLiteral("/trevolk")).isExecutable());
        } else {
            QVERIFY(!erro.isEmpty());
            QCOMPARE(arquivos(pasta), QStringList{QStringLiteral("trevolk")});
            QCOMPARE(conteudo(pasta + QStringLiteral("/trevolk")), programa("1"));
            QCOMPARE(arquivos(raiz.path()), QStringList{QStringLiteral("trevolk.pkg")});
            QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/fora")));
        }
    }

    // The whole download and install, served by a real FTP server.
    void baixaVersao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("atualizou");
        const QString reinicia = QStringLiteral("O aplicativo será reiniciado.");
        QTest::newRow("substitui o programa") << "novo" << QStringList{reinicia} << true;
        QTest::newRow("pacote sem o programa") << "sem programa" << QStringList{Online::MensagemFalhaAtualizacao()}
                                              << false;
        QTest::newRow("pacote adulterado") << "adulterado" << QStringList{Online::MensagemPacoteNaoConfiavel()}
                                           << false;
        QTest::newRow("pacote sem assinatura") << "sem assinatura" << QStringList{Online::MensagemPacoteNaoConfiavel()}
                                               << false;
        QTest::newRow("assinado por outra chave") << "outra chave" << QStringList{Online::MensagemPacoteNaoConfiavel()}
                                                  << false;
        QTest::newRow("nome hostil") << "hostil" << QStringList{Online::MensagemPacoteInvalido()} << false;
        QTest::newRow("download cortado e repetido")
            << "corte" << QStringList{Online::MensagemFalhaConexao(), reinicia} << true;
        QTest::newRow("servidor fora do ar") << "fora" << QStringList{Online::MensagemSemConexao()} << false;
    }
    void baixaVersao()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, atualizou);
        Mensagens::MensagensRoteiro roteiro;

        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("programa")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(pasta));
        const QString exe = pasta + QStringLiteral("trevolk");
        grava(exe, programa("1"), true);
        grava(pasta + QStringLiteral("trevolk.dat"), "banco");

        // The vendor's side: the package and its signature on the server.
        ServidorFtp servidor;
        Chaves vendedor, outra;
        QList<Entrada> entradas{arquivo(QStringLiteral("trevolk"), programa("2"), true),
                                arquivo(QStringLiteral("dados.bin"), aleatorio(300 * 1024))};
        if (caso == QLatin1String("sem programa"))
            entradas.removeFirst();
        if (caso == QLatin1String("hostil"))
            entradas << arquivo(QStringLiteral("../fora"), "x");
        const QString pkg = servidor.pasta() + QStringLiteral("trevolk.pkg");
        QVERIFY(Pacote::Grava(entradas, pkg));
        QVERIFY(Pacote::Assina(pkg, caso == QLatin1String("outra chave") ? outra.secreta : vendedor.secreta));
        if (caso == QLatin1String("adulterado")) {
            QByteArray d = conteudo(pkg);
            d[100] = char(d[100] ^ 0x20);
            grava(pkg, d);
        }
        if (caso == QLatin1String("sem assinatura"))
            QFile::remove(pkg + QStringLiteral(".sig"));
        QVERIFY(servidor.inicia(caso == QLatin1String("corte") ? 100 * 1024 : 0));

        Online::Enderecos e;
        e.ftp = {servidor.endereco(), ServidorFtp::usuario(), ServidorFtp::senha()};
        e.chavePublica = vendedor.publica;
        if (caso == QLatin1String("fora")) {
            servidor.para();
            e.ftp.servidor = QStringLiteral("127.0.0.1:") + QString::number(ServidorFtp::portaLivre());
        }
        Online::Programa prog;
        prog.arquivo = exe;
        prog.pasta = pasta;
        prog.argumentos = {QStringLiteral("--pasta"), pasta};
        int encerrado = 0;
        prog.encerra = [&] { ++encerrado; };
        QList<bool> janela;
        Online::Progresso p;
        p.janela = [&](bool v) { janela << v; };

        bool ok = Online::BaixaVersao(e, prog, p);
        if (caso == QLatin1String("corte")) {
            QVERIFY(!ok);
            QVERIFY(servidor.esperaFim());
            // Nothing of the cut download is left, and nothing was replaced.
            QCOMPARE(arquivos(pasta), (QStringList{QStringLiteral("trevolk"), QStringLiteral("trevolk.dat")}));
            QCOMPARE(conteudo(exe), programa("1"));
            QVERIFY(servidor.inicia());
            e.ftp.servidor = servidor.endereco();
            ok = Online::BaixaVersao(e, prog, p);
        }
        QCOMPARE(ok, atualizou);
        QCOMPARE(roteiro.textos(), mensagens);
        QCOMPARE(janela.last(), false);
        QCOMPARE(encerrado, atualizou ? 1 : 0);
        QVERIFY(!QFileInfo::exists(raiz.filePath(QStringLiteral("fora"))));

        if (atualizou) {
            QCOMPARE(conteudo(exe), programa("2"));
            // The new program was started, with the arguments of the old one.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pasta + QStringLiteral("iniciado")), 30000);
            QCOMPARE(conteudo(pasta + QStringLiteral("iniciado")).trimmed(), ("--pasta " + pasta).toUtf8());
            QFile::remove(pasta + QStringLiteral("iniciado"));
            QCOMPARE(arquivos(pasta), (QStringList{QStringLiteral("dados.bin"), QStringLiteral("trevolk"),
                                                   QStringLiteral("trevolk.dat")}));
        } else {
            QCOMPARE(conteudo(exe), programa("1"));
            QVERIFY(QFileInfo(exe).isExecutable());
            QCOMPARE(arquivos(pasta), (QStringList{QStringLiteral("trevolk"), QStringLiteral("trevolk.dat")}));
        }
    }
};

QTEST_GUILESS_MAIN(TestAtualizacao)
#include "tst_atualizacao.moc"
