// Filling the liability-term templates.

#include "core/common/Formatos.h"
#include "core/documents/Termos.h"
#include "support/TestSupport.h"

#include <QSqlRecord>
#include <QtTest>

class TestTermos : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    Termos::Contexto m_ctx;

    qint64 insere(const char* sql, const QVariantList& v)
    {
        return m_banco->db.executa(QString::fromUtf8(sql), v).lastInsertId().toLongLong();
    }

private Q_SLOTS:
    void init()
    {
        m_banco = std::make_unique<BancoTeste>();
        const qint64 evento = insere("insert into eventos (descricao, cidade, uf, datainicio) values (?, ?, ?, ?)",
                                     {"Copa Serra", "Curitiba", "PR", ParaDataHora(QDate(2026, 12, 12))});
        const qint64 marca = insere("insert into marcas (descricao) values ('Birel')", {});
        const qint64 veiculo = insere("insert into veiculos (idmarca, descricao) values (?, 'Kart')", {marca});
        const qint64 piloto = insere("insert into pilotos (nome, cpf) values (?, ?)", {"José", "123.456.789-09"});
        int n = 0;
        for (const char* numero : {"7", "12", "7"}) {
            const qint64 bat = insere("insert into baterias (idevento, descricao, inicioprogramado) values (?, ?, ?)",
                                      {evento, QStringLiteral("Bateria %1").arg(++n),
                                       ParaDataHora(QDateTime(QDate(2026, 12, 13), QTime(9, 30)))});
            insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero) values (?, ?, ?, ?)",
                   {bat, piloto, veiculo, QString::fromLatin1(numero)});
        }
        QSqlQuery q = m_banco->db.executa("select * from cpilotosbateria where numero='12'");
        q.next();
        for (int i = 0; i < q.record().count(); ++i)
            m_ctx.inscricao.insert(q.record().fieldName(i), q.value(i));
        m_ctx.piloto = {{"id", piloto}, {"nome", "José"}, {"cpf", "123.456.789-09"}, {"email", QVariant()}};
        m_ctx.bateria = {{"descricao", "Bateria 2"},
                         {"inicioprogramado", ParaDataHora(QDateTime(QDate(2026, 12, 13), QTime(9, 30)))}};
        m_ctx.evento = {{"id", evento}, {"descricao", "Copa Serra"}, {"cidade", "Curitiba"}, {"uf", "PR"},
                        {"datainicio", ParaDataHora(QDate(2026, 12, 12))}};
        m_ctx.idPiloto = piloto;
        m_ctx.idEvento = evento;
    }
    void cleanup() { m_banco.reset(); }

    void preencheOsMarcadores_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("três vezes") << "<NomePiloto>, <NomePiloto> e <NomePiloto>"
                                    << "Jos\\u233?, Jos\\u233? e Jos\\u233?";
        QTest::newRow("datas e hora") << "<InicioEvento> <DataBateria> <HoraBateria>" << "12/12/2026 13/12/2026 09:30";
        QTest::newRow("numerais") << "<NumeralPiloto> / <NumeraisPiloto>" << "12 / 7, 7, 12";
        QTest::newRow("baterias") << "<BateriasPiloto>" << "Bateria 1, Bateria 2, Bateria 3";
        QTest::newRow("vazio some") << "[<EmailPiloto>][<FimEvento>][<CategoriaPiloto>]" << "[][][]";
        QTest::newRow("caixa diferente fica") << "<nomepiloto>" << "<nomepiloto>";
        QTest::newRow("evento") << "<CidadeEvento>-<UFEvento>: <DescricaoEvento>" << "Curitiba-PR: Copa Serra";
    }
    void preencheOsMarcadores()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, esperado);
        QCOMPARE(Termos::AlteraTexto(modelo, m_ctx, m_banco->db), esperado);
    }

    void valorComOProprioMarcadorEntraUmaVez()
    {
        m_ctx.piloto["nome"] = "Ana <NomePiloto>";
        QCOMPARE(Termos::AlteraTexto("<NomePiloto>!", m_ctx, m_banco->db), QStringLiteral("Ana <NomePiloto>!"));
    }

    // A value is inserted as it is: placeholders inside it are not filled.
    void valoresComMarcadoresDeOutros_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("marcadores posteriores") << "<CPFPiloto> <NomeResponsavelPiloto>"
                                                << "Eu, <CPFPiloto> <NomeResponsavelPiloto>, CPF 123.456.789-09.";
        QTest::newRow("lista") << "<NumeraisPiloto>" << "Eu, <NumeraisPiloto>, CPF 123.456.789-09.";
        QTest::newRow("marcador anterior") << "<CategoriaPiloto>" << "Eu, <CategoriaPiloto>, CPF 123.456.789-09.";
    }
    void valoresComMarcadoresDeOutros()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        m_ctx.piloto["nome"] = nome;
        m_ctx.piloto["nomeresponsavel"] = "Maria";
        QCOMPARE(Termos::AlteraTexto("Eu, <NomePiloto>, CPF <CPFPiloto>.", m_ctx, m_banco->db), esperado);
    }

    void bateriaSemHorarioProgramado()
    {
        m_ctx.bateria["inicioprogramado"] = QVariant();
        QCOMPARE(Termos::AlteraTexto("<DataBateria>|<HoraBateria>", m_ctx, m_banco->db), QStringLiteral("|"));
    }

    void valoresNaoQuebramORtf()
    {
        QCOMPARE(Termos::TextoRtf("Equipe {A}\\B"), QStringLiteral("Equipe \\{A\\}\\\\B"));
        QCOMPARE(Termos::TextoRtf("linha1\r\nlinha2"), QStringLiteral("linha1\\line linha2"));
    }

    void linhasTerminamEmCrLf()
    {
        QCOMPARE(Termos::NormalizaLinhas("a\nb\r\nc"), QStringLiteral("a\r\nb\r\nc\r\n"));
        QCOMPARE(Termos::NormalizaLinhas("a\r\n\r\n"), QStringLiteral("a\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTermos)
#include "tst_termos.moc"
