// "Enviar banco de dados ao servidor" against a real FTP server on
// 127.0.0.1: the copy of the open database, the support archive, the append
// on the server, and what each failure says and leaves behind.

#include "core/maintenance/Backup.h"
#include "core/maintenance/Suporte.h"
#include "support/ServidorFtp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using Mensagens::Resposta;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

const QString kArquivo = QStringLiteral("11222333000181.bkp"); // the fixture's CNPJ 11.222.333/0001-81
const QString kPergunta = QStringLiteral(
    "Este recurso é aconselhável em casos onde seja necessário um suporte minucioso e o envolvimento das "
    "informações contidas no banco de dados, porém, é importante salientar que o suporte terá acesso a todas as "
    "informações nele contidas! Confirma o envio do banco de dados ao servidor?");

// What the command drove on the progress window.
struct Janela {
    QList<int> etapas;
    QStringList textos;
    QList<bool> aberta;
    int cursores = 0;
    qint64 maximo = 0;
    qint64 ultimo = -1;
    Online::Progresso progresso()
    {
        Online::Progresso p;
        p.janela = [this](bool v) { aberta << v; };
        p.etapa = [this](int e) { etapas << e; };
        p.texto = [this](const QString& t) { textos << t; };
        p.maximo = [this](qint64 m) { maximo = m; };
        p.transferido = [this](qint64 f) { ultimo = f; };
        p.cursor = [this](bool o) { cursores += o ? 1 : -1; };
        return p;
    }
};

} // namespace

class TestSuporte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textos_data()
    {
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("enviados") << Online::TextoEnviados(3567, 102400)
                                  << QStringLiteral("Enviados 3kb de 100kb (3,48% concluído)");
        QTest::newRow("enviados tudo") << Online::TextoEnviados(2048, 2048)
                                       << QStringLiteral("Enviados 2kb de 2kb (100,00% concluído)");
        QTest::newRow("arquivo vazio") << Online::TextoEnviados(0, 0)
                                       << QStringLiteral("Enviados 0kb de 0kb (0,00% concluído)");
        QTest::newRow("recebidos") << Online::TextoRecebidos(51200, 102400)
                                   << QStringLiteral("Recebidos 50kbs de 100kbs (50,00% concluído)");
        QTest::newRow("cnpj") << Online::NomeArquivoSuporte(QStringLiteral("11.222.333/0001-81"))
                              << QStringLiteral("11222333000181.bkp");
        QTest::newRow("cpf") << Online::NomeArquivoSuporte(QStringLiteral("123.456.789-09"))
                             << QStringLiteral("12345678909.bkp");
        QTest::newRow("vazio") << Online::NomeArquivoSuporte(QString()) << QStringLiteral(".bkp");
    }
    void textos()
    {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    void servidorValido_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<bool>("valido");
        QTest::newRow("nome") << QStringLiteral("ftp.exemplo.com.br") << true;
        QTest::newRow("ip e porta") << QStringLiteral("127.0.0.1:2121") << true;
        QTest::newRow("ipv6") << QStringLiteral("[::1]:21") << true;
        QTest::newRow("conta no endereço") << QStringLiteral("x@outro.com") << false;
        QTest::newRow("caminho") << QStringLiteral("ftp.exemplo.com/../x") << false;
        QTest::newRow("esquema") << QStringLiteral("file:///etc") << false;
        QTest::newRow("vazio") << QString() << false;
    }
    void servidorValido()
    {
        QFETCH(QString, servidor);
        QFETCH(bool, valido);
        QCOMPARE(Online::ClienteFtp::ServidorValido(servidor), valido);
    }

    // The copy holds what was committed, not what another connection is
    // still writing, and is a sound database on its own.
    void copiaConsistente()
    {
        BancoTeste b;
        b.db.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("gravada")});
        Database outra(QStringLiteral("suporte-outra"));
        outra.abre(b.pasta.banco());
        outra.conexao().transaction();
        outra.executa(QStringLiteral("insert into marcas (descricao) values (?)"), {QStringLiteral("pendente")});

        const QString copia = b.pasta.banco() + QStringLiteral("_");
        { QFile velha(copia); QVERIFY(velha.open(QIODevice::WriteOnly)); velha.write("copia antiga"); }
        QString erro;
        QVERIFY2(Online::CopiaBanco(b.db, copia, &erro), qPrintable(erro));
        outra.conexao().rollback();

        Database lida(QStringLiteral("suporte-copia"));
        lida.abre(copia);
        QCOMPARE(lida.valor(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(lida.valor(QStringLiteral("select count(*) from marcas where descricao = ?"), {QStringLiteral("gravada")}).toInt(), 1);
        QCOMPARE(lida.valor(QStringLiteral("select count(*) from marcas where descricao = ?"), {QStringLiteral("pendente")}).toInt(), 0);
        QCOMPARE(arquivos(b.pasta.caminho()), (QStringList{QStringLiteral("trevolk.dat"), QStringLiteral("trevolk.dat_")}));
    }

    void naoConfigurado()
    {
        AmbienteDM amb;
        Janela j;
        QVERIFY(!Online::EnviarBanco(*amb.dm, Online::Enderecos::Ler(amb.pasta.caminho()), j.progresso()));
        QCOMPARE(amb.mensagens.textos(), QStringList{Online::MensagemFtpNaoConfigurado()});
        QVERIFY(j.aberta.isEmpty());
    }

    void recusado()
    {
        AmbienteDM amb;
        Online::Enderecos e;
        e.ftp.servidor = QStringLiteral("127.0.0.1:1");
        amb.mensagens.responde(Resposta::Nao);
        Janela j;
        QVERIFY(!Online::EnviarBanco(*amb.dm, e, j.progresso()));
        QCOMPARE(amb.mensagens.textos(), QStringList{kPergunta});
        QVERIFY(j.aberta.isEmpty());
        QVERIFY(!QFileInfo::exists(amb.pasta.banco() + QStringLiteral("_")));
    }

    // Each upload ends with its message, the window closed and the cursor
    // back; the server holds every archive sent, one after the other; the
    // program folder holds whole files only.
    void envio_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("anexados"); // archives on the server afterwards
        QTest::addColumn<bool>("copiou");
        const QString ok = QStringLiteral("Arquivo enviado com sucesso.");
        QTest::newRow("primeiro envio") << "primeiro" << QStringList{kPergunta, ok} << 1 << true;
        QTest::newRow("segundo envio anexado") << "segundo" << QStringList{kPergunta, ok, kPergunta, ok} << 2 << true;
        QTest::newRow("senha errada") << "senha" << QStringList{kPergunta, Online::MensagemSemConexao()} << 0 << false;
        QTest::newRow("servidor fora do ar") << "fora" << QStringList{kPergunta, Online::MensagemSemConexao()} << 0
                                             << false;
        QTest::newRow("transferência interrompida")
            << "corte" << QStringList{kPergunta, Online::MensagemFalhaConexao()} << 0 << true;
    }
    void envio()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, mensagens);
        QFETCH(int, anexados);
        QFETCH(bool, copiou);

        AmbienteDM amb;
        // Room for a transfer to be cut in the middle: data that does not compress.
        amb.dm->db.executa(QStringLiteral("create table lastro (dados blob)"));
        amb.dm->db.executa(QStringLiteral("insert into lastro values (randomblob(?))"), {300 * 1024});

        ServidorFtp servidor;
        QVERIFY(servidor.inicia(caso == QLatin1String("corte") ? 100 * 1024 : 0));
        Online::Enderecos e;
        e.ftp = {servidor.endereco(), ServidorFtp::usuario(), ServidorFtp::senha()};
        if (caso == QLatin1String("senha"))
            e.ftp.senha = QStringLiteral("errada");
        if (caso == QLatin1String("fora")) {
            servidor.para();
            e.ftp.servidor = QStringLiteral("127.0.0.1:") + QString::number(ServidorFtp::portaLivre());
        }

        Janela j;
        const bool esperado = mensagens.last() == QLatin1String("Arquivo enviado com sucesso.");
        const QString local = amb.pasta.caminho() + kArquivo;
        QCOMPARE(Online::EnviarBanco(*amb.dm, e, j.progresso()), esperado);
        QByteArray enviados = conteudo(local);
        if (caso == QLatin1String("segundo")) {
            QVERIFY(Online::EnviarBanco(*amb.dm, e, j.progresso()));
            enviados += conteudo(local);
        }

        QCOMPARE(amb.mensagens.textos(), mensagens);
        QCOMPARE(j.aberta.first(), true);
        QCOMPARE(j.aberta.last(), false);
        QCOMPARE(j.cursores, 0);
        QVERIFY(amb.dm->db.aberto());

        QStringList esperados{QStringLiteral("trevolk.dat"), QStringLiteral("trevolk.ini")};
        if (copiou)
            esperados << QStringLiteral("trevolk.dat_") << kArquivo;
        esperados.sort();
        QStringList presentes = arquivos(amb.pasta.caminho());
        presentes.removeAll(QStringLiteral("trevolk.ini"));
        esperados.removeAll(QStringLiteral("trevolk.ini"));
        QCOMPARE(presentes, esperados);

        if (esperado) {
            QList<int> etapas;
            for (int i = 0; i < anexados; ++i)
                etapas << 1 << 2 << 3 << 4;
            QCOMPARE(j.etapas, etapas);
            const qint64 tamanho = QFileInfo(local).size();
            QCOMPARE(j.maximo, tamanho);
            QCOMPARE(j.ultimo, tamanho);
            QCOMPARE(j.textos.last(), Online::TextoEnviados(tamanho, tamanho));
            QCOMPARE(conteudo(servidor.pasta() + kArquivo), enviados);
            // The archive holds the copy of the database.
            Backup::ArquivoBackup a;
            const QString restaurado = amb.pasta.caminho() + QStringLiteral("restaurado.dat");
            QVERIFY(a.Restore(local, restaurado));
            QCOMPARE(a.NomeArmazenado(), QFileInfo(amb.pasta.banco() + QStringLiteral("_")).absoluteFilePath());
            QFile::remove(restaurado);
        } else if (caso == QLatin1String("corte")) {
            QVERIFY(servidor.esperaFim());
            QVERIFY(QFileInfo(servidor.pasta() + kArquivo).size() < QFileInfo(local).size());
        } else {
            QVERIFY(!QFileInfo::exists(servidor.pasta() + kArquivo));
        }
    }
};

QTEST_GUILESS_MAIN(TestSuporte)
#include "tst_suporte.moc"
