// Every output of a report read back by a real program (pdftotext, unrtf,
// Python's html.parser and openpyxl, a CP850 decoder), with the figures
// checked against the PDF; failed writes, dot-matrix printing through the
// spooler and sending by e-mail through stand-in commands.

#include "core/reports/Catalogo.h"
#include "core/reports/Envio.h"
#include "core/reports/Saidas.h"
#include "support/ResultadoTeste.h"
#include "support/TestSupport.h"
#include "ui/common/Modal.h"
#include "ui/documents/DialogoSalvar.h"
#include "ui/reports/TFrmRelatorios.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Relatorios;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// Runs a program and returns its standard output; fails the test on a non-zero exit.
QByteArray executa(const QString& programa, const QStringList& args, bool* ok)
{
    QProcess p;
    p.start(programa, args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        qWarning() << programa << args << p.readAllStandardError();
    return p.readAllStandardOutput();
}

bool tem(const QString& programa)
{
    return !QStandardPaths::findExecutable(programa).isEmpty();
}

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreveScript(const QString& arquivo, const QByteArray& corpo)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + corpo);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Rows of a table as a reader sees them: the cells of each <tr> with <td>.
const char* const kLeHtml = R"(
import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(s):
        super().__init__(); s.linhas=[]; s.celula=None; s.tags=set()
    def handle_starttag(s, t, a):
        s.tags.add(t)
        if t=='tr': s.linhas.append([])
        if t=='td': s.celula=''
        if t=='br' and s.celula is not None: s.celula+='\n'
    def handle_endtag(s, t):
        if t=='td': s.linhas[-1].append(s.celula); s.celula=None
    def handle_data(s, d):
        if s.celula is not None: s.celula+=d
p=P(); p.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'linhas':[l for l in p.linhas if l], 'tags':sorted(p.tags)}))
)";

// Cells of the first sheet: numbers, texts, and times as milliseconds.
const char* const kLeXlsx = R"(
import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
r = []
for row in ws.iter_rows():
    l = []
    for c in row:
        v = c.value
        if isinstance(v, datetime.time):
            l.append(['tempo', ((v.hour*60+v.minute)*60+v.second)*1000 + round(v.microsecond/1000), c.number_format])
        elif isinstance(v, datetime.timedelta):
            l.append(['tempo', round(v.total_seconds()*1000), c.number_format])
        elif isinstance(v, datetime.datetime):
            l.append(['data', v.strftime('%d/%m/%Y'), c.number_format])
        elif isinstance(v, (int, float)):
            l.append(['numero', v, c.number_format])
        elif v is None:
            l.append(['vazio', None, ''])
        else:
            l.append(['texto', v, ''])
    r.append(l)
print(json.dumps(r))
)";

qint64 msDe(const QString& t)
{
    const QStringList p = t.split(QRegularExpression(QStringLiteral("[:.]")));
    if (p.size() != 4)
        return -1;
    return ((p.at(0).toLongLong() * 60 + p.at(1).toLongLong()) * 60 + p.at(2).toLongLong()) * 1000 + p.at(3).toLongLong();
}

} // namespace

class TestSaidasRelatorios : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteDM> m_amb;
    Preparado m_p;
    std::unique_ptr<Impresso> m_impresso;
    QTemporaryDir m_dir;
    QString m_textoPdf;

    QString arquivo(const QString& nome) const
    {
        const QByteArray guarda = qgetenv("TREVOLK_GUARDA_SAIDAS");
        return guarda.isEmpty() ? m_dir.filePath(nome) : QString::fromLocal8Bit(guarda) + QLatin1Char('/') + nome;
    }

    // The line of a text that holds a row: the driver's name and the total time.
    static QString linhaCom(const QString& texto, const LinhaImpressa& linha)
    {
        // "José Ávila 1" is not the line of "José Ávila 10".
        const QRegularExpression re(QRegularExpression::escape(linha.textos.at(1)) + QStringLiteral("(?!\\d)"));
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        for (const QString& l : linhas) {
            if (l.contains(re) && l.contains(linha.textos.at(6)))
                return l;
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_amb = std::make_unique<AmbienteDM>();
        TDM& dm = *m_amb->dm;
        const ResultadoTeste::Final f(dm.db, 12);
        dm.TEventos.setSqlEAbre("select * from eventos");
        dm.TBaterias.setSqlEAbre("select * from baterias where idevento=?", {f.evento});
        dm.QPilotosBateria.setSqlEAbre("select * from cpilotosbateria where idbateria=?", {f.bateria});
        const Catalogo::Montado m =
            Catalogo::Monta(Catalogo::Relatorio::ResultadoFinal, Catalogo::SelecaoAtual(dm), dm.QAux);
        QVERIFY(m.ok);
        Quadro q;
        q.empresa = QStringLiteral("Kartódromo Teste");
        q.evento = QStringLiteral("Copa São João");
        q.titulo = m.titulo;
        q.geradoEm = QDate(2006, 12, 25);
        m_p = Prepara(m.layout, m.linhas, m.contexto, q);
        m_impresso = ImpressoDe(m_p, m.titulo);
        QCOMPARE(m_p.impressas.size(), 12);

        if (!tem("pdftotext"))
            QSKIP("pdftotext (poppler-utils) não está instalado");
        QCOMPARE(m_impresso->salva(Formato::Pdf, arquivo("final.pdf")), QString());
        bool ok = false;
        m_textoPdf = QString::fromUtf8(executa("pdftotext", {"-layout", arquivo("final.pdf"), "-"}, &ok));
        QVERIFY(ok);
    }

    // Every printed figure of every row is on the driver's line of the PDF.
    void pdfTemOsNumerosDoRelatorio()
    {
        QVERIFY(m_textoPdf.contains("Kartódromo Teste"));
        QVERIFY(m_textoPdf.contains("Resultado Final"));
        for (const LinhaImpressa& l : m_p.impressas) {
            const QString linha = linhaCom(m_textoPdf, l);
            QVERIFY2(!linha.isEmpty(), qPrintable(l.textos.at(1)));
            for (const QString& t : l.textos)
                QVERIFY2(linha.contains(t), qPrintable(linha + " / " + t));
        }
    }

    void rtfLidoPeloUnrtf()
    {
        if (!tem("unrtf"))
            QSKIP("unrtf não está instalado");
        QCOMPARE(m_impresso->salva(Formato::Rtf, arquivo("final.rtf")), QString());
        bool ok = false;
        // unrtf writes the document's own code page (1252).
        const QString texto = QString::fromLatin1(executa("unrtf", {"--text", arquivo("final.rtf")}, &ok));
        QVERIFY(ok);
        QVERIFY(texto.contains("Kartódromo Teste"));
        QVERIFY(texto.contains("Copa São João"));
        // The page footer, which a text conversion leaves out.
        const QByteArray fonte = le(arquivo("final.rtf"));
        QVERIFY(fonte.contains("{\\footer"));
        QVERIFY(fonte.contains("Trevolk - Sistema de Cronometragem"));
        for (const LinhaImpressa& l : m_p.impressas) {
            for (const QString& t : l.textos)
                QVERIFY2(texto.contains(t), qPrintable(t));
        }
    }

    void htmlLidoPorUmParserSemScriptsNemArquivosExternos()
    {
        if (!QFile::exists(kPython))
            QSKIP("python3 não está instalado");
        QCOMPARE(m_impresso->salva(Formato::Html, arquivo("final.html")), QString());
        const QString html = QString::fromUtf8(le(arquivo("final.html")));
        for (const char* proibido : {"<script", "src=", "href=", "@import", "url("})
            QVERIFY2(!html.contains(QLatin1String(proibido)), proibido);
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(html.contains("name=\"viewport\""));
        bool ok = false;
        const QJsonObject lido =
            QJsonDocument::fromJson(executa(kPython, {"-c", kLeHtml, arquivo("final.html")}, &ok)).object();
        QVERIFY(ok);
        const QJsonArray linhas = lido.value("linhas").toArray();
        QCOMPARE(linhas.size(), m_p.impressas.size());
        for (int i = 0; i < linhas.size(); ++i) {
            QStringList celulas;
            for (const QJsonValue& c : linhas.at(i).toArray())
                celulas << c.toString();
            QCOMPARE(celulas, m_p.impressas.at(i).textos);
        }
    }

    void planilhaComNumerosETemposDeVerdade()
    {
        if (!QFile::exists(kPython))
            QSKIP("python3 não está instalado");
        QCOMPARE(m_impresso->salva(Formato::Xlsx, arquivo("final.xlsx")), QString());
        bool ok = false;
        const QJsonArray linhas =
            QJsonDocument::fromJson(executa(kPython, {"-c", kLeXlsx, arquivo("final.xlsx")}, &ok)).array();
        if (!ok)
            QSKIP("python3-openpyxl não está instalado");
        QCOMPARE(linhas.size(), m_p.impressas.size() + 1);
        QStringList cabecalho;
        for (const QJsonValue& c : linhas.at(0).toArray())
            cabecalho << c.toArray().at(1).toString();
        QCOMPARE(cabecalho, QStringList({"Pos.", "Piloto", "Número", "Cidade", "Voltas", "Melhor tempo", "Tempo total",
                                         "Diferença", "Média horária"}));
        for (int i = 0; i < m_p.impressas.size(); ++i) {
            const QStringList& t = m_p.impressas.at(i).textos;
            const Linha& bruta = m_p.linhas.at(i);
            const QJsonArray c = linhas.at(i + 1).toArray();
            QCOMPARE(c.at(0).toArray().at(0).toString(), QStringLiteral("numero"));
            QCOMPARE(c.at(0).toArray().at(1).toInteger(), t.at(0).toLongLong());
            QCOMPARE(c.at(1).toArray().at(1).toString(), t.at(1));
            QCOMPARE(c.at(3).toArray().at(1).toString(), t.at(3));
            QCOMPARE(c.at(4).toArray().at(1).toInteger(), bruta.value("voltas").toLongLong());
            for (int k : {5, 6}) {
                QCOMPARE(c.at(k).toArray().at(0).toString(), QStringLiteral("tempo"));
                QCOMPARE(c.at(k).toArray().at(1).toInteger(), msDe(t.at(k)));
                QCOMPARE(c.at(k).toArray().at(2).toString(), QStringLiteral("hh:mm:ss.000"));
            }
            QCOMPARE(c.at(6).toArray().at(1).toInteger(), bruta.value("tempototal").toLongLong());
            if (t.at(7).contains("VOLTA"))
                QCOMPARE(c.at(7).toArray().at(1).toString(), t.at(7));
            else
                QCOMPARE(c.at(7).toArray().at(1).toInteger(), msDe(t.at(7)));
            const double media = QString(t.at(8)).remove(" Km/h").remove('.').replace(',', '.').toDouble();
            QCOMPARE(c.at(8).toArray().at(0).toString(), QStringLiteral("numero"));
            QCOMPARE(c.at(8).toArray().at(1).toDouble(), media);
        }
    }

    void csvComPontoEVirgulaEDecimaisComVirgula()
    {
        QCOMPARE(m_impresso->salva(Formato::Csv, arquivo("final.csv")), QString());
        QByteArray bytes = le(arquivo("final.csv"));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), m_p.impressas.size() + 1);
        QCOMPARE(linhas.at(0), QStringLiteral("Pos.;Piloto;Número;Cidade;Voltas;Melhor tempo;Tempo total;Diferença;"
                                              "Média horária"));
        for (int i = 0; i < m_p.impressas.size(); ++i) {
            QStringList esperado = m_p.impressas.at(i).textos;
            esperado[8] = QString(esperado[8]).remove(" Km/h").remove('.');
            QCOMPARE(linhas.at(i + 1).split(';'), esperado);
            QVERIFY(esperado[8].contains(','));
        }
    }

    void matricialEmCp850ComSaltoDePagina()
    {
        OpcoesSaida o;
        QCOMPARE(o.codificacao, QStringLiteral("CP850"));
        QCOMPARE(m_impresso->salva(Formato::Txt, arquivo("final.txt"), o), QString());
        const QByteArray bytes = le(arquivo("final.txt"));
        QVERIFY(bytes.contains("Jos\x82 \xB5vila"));  // é and Á of code page 850
        QCOMPARE(int(bytes.count('\f')), int(m_p.paginas.size()));
        if (!QFile::exists(kPython))
            QSKIP("python3 não está instalado");
        bool ok = false;
        const QString texto = QString::fromUtf8(executa(
            kPython, {"-c", "import sys; sys.stdout.write(open(sys.argv[1], 'rb').read().decode('cp850'))",
                      arquivo("final.txt")},
            &ok));
        QVERIFY(ok);
        for (const QString& l : texto.split("\r\n"))
            QVERIFY2(QString(l).remove('\f').size() <= 132, qPrintable(l));
        QVERIFY(texto.contains("Página 1 de 1"));
        for (const LinhaImpressa& l : m_p.impressas) {
            const QString linha = linhaCom(texto, l);
            for (const QString& t : l.textos)
                QVERIFY2(linha.contains(t), qPrintable(linha + " / " + t));
        }
    }

    // A file that cannot be written is reported, and nothing is left behind.
    void gravacaoQueFalhaDizPorQue_data()
    {
        QTest::addColumn<int>("formato");
        for (Formato f : {Formato::Pdf, Formato::Rtf, Formato::Html, Formato::Xlsx, Formato::Txt, Formato::Csv})
            QTest::newRow(qPrintable(ExtensaoFormato(f))) << int(f);
    }
    void gravacaoQueFalhaDizPorQue()
    {
        QFETCH(int, formato);
        const QString destino = arquivo("nao-existe/relatorio." + ExtensaoFormato(Formato(formato)));
        const QString erro = m_impresso->salva(Formato(formato), destino);
        QVERIFY2(erro.startsWith("Não foi possível gravar o arquivo"), qPrintable(erro));
        QVERIFY(!QFile::exists(destino));
    }

    void janelaMostraOErroDeGravacao()
    {
        TFrmRelatorios frm;
        Modal::instala([](QDialog*) {});  // the preview is closed at once
        frm.Mostra(ImpressoDe(m_p, QStringLiteral("Resultado Final")));
        Modal::instala({});
        QString filtro;
        DialogoSalvar::instala([&](const QString&, const QString&, const QString& f) {
            filtro = f;
            return arquivo("nao-existe/x.xlsx");
        });
        QVERIFY(!frm.salvaComo(Formato::Xlsx));
        DialogoSalvar::instala({});
        QCOMPARE(filtro, QStringLiteral("Planilha Excel (*.xlsx)"));
        QCOMPARE(m_amb->mensagens.textos().size(), 1);
        QVERIFY(m_amb->mensagens.textos().first().startsWith("Não foi possível gravar o arquivo"));
    }

    // The fixed-width text goes raw to the chosen printer through `lp`.
    void matricialVaiCruParaOSpooler()
    {
        QTemporaryDir bin;
        escreveScript(bin.filePath("lp"), "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                          "cat > \"$(dirname \"$0\")/dados\"\n");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        const QString erro = Envio::ImprimeBruto("Epson-LX300", m_impresso->bytes(Formato::Txt, {}), "Resultado Final");
        qputenv("PATH", path);
        QCOMPARE(erro, QString());
        QCOMPARE(QString::fromUtf8(le(bin.filePath("args"))).split('\n', Qt::SkipEmptyParts),
                 QStringList({"-dEpson-LX300", "-o", "raw", "-tResultado Final"}));
        QCOMPARE(le(bin.filePath("dados")), m_impresso->bytes(Formato::Txt, {}));
    }

    void enviarPorEmail_data()
    {
        QTest::addColumn<QByteArray>("script");  // empty: no xdg-email at all
        QTest::addColumn<QString>("erro");
        QTest::newRow("anexa o PDF") << QByteArray("printf '%s\\n' \"$@\" > \"%ARGS%\"\n") << QString();
        QTest::newRow("sem programa de e-mail") << QByteArray("exit 3\n")
                                                << "Esta área de trabalho não tem um programa de e-mail configurado";
        QTest::newRow("sem xdg-email") << QByteArray()
                                       << "Esta área de trabalho não tem um programa de e-mail configurado";
    }
    void enviarPorEmail()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, erro);
        QTemporaryDir bin;
        if (!script.isEmpty())
            escreveScript(bin.filePath("xdg-email"), script.replace("%ARGS%", bin.filePath("args").toLocal8Bit()));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        QString anexo;
        const QString r = Envio::EnviaPorEmail(*m_impresso, &anexo);
        qputenv("PATH", path);
        if (erro.isEmpty()) {
            QCOMPARE(r, QString());
            const QStringList args = QString::fromUtf8(le(bin.filePath("args"))).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(args, QStringList({"--subject", "Resultado Final", "--attach", anexo}));
            QVERIFY(le(anexo).startsWith("%PDF"));
        } else {
            QVERIFY2(r.startsWith(erro), qPrintable(r));
        }
    }
};

QTEST_MAIN(TestSaidasRelatorios)
#include "tst_saidas_relatorios.moc"
