// The decoder protocol: CRC, frames, escapes and the stream reader, including
// hostile bytes.

#include "core/decoder/Protocolo.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Decodificador;

namespace {

// A PASSING (number 7, transponder 1234567, clock 1700000000123456) worked out
// by hand from the protocol's CRC description.
const QByteArray PassagemConhecida =
    QByteArray::fromHex("8e022100e19600000100010407000000030487d61200040840222018240a06008f");

PassagemDecodificador passagem(quint32 numero, quint32 transponder, quint64 rtc)
{
    PassagemDecodificador p;
    p.numero = numero;
    p.transponder = transponder;
    p.rtc = rtc;
    return p;
}

// Three frames; the second carries bytes that must be escaped.
QByteArray fluxoDeTres()
{
    return MontaQuadro(RegistroPassagem(passagem(1, 100, 5000000)))
        + MontaQuadro(RegistroPassagem(passagem(2, 0x8E8D8F8A, 0x8F8E8D8C8B8A0000ULL)))
        + MontaQuadro(RegistroPassagem(passagem(3, 102, 7000000)));
}

QStringList descreve(const QList<Leitura>& lidas)
{
    QStringList linhas;
    for (const Leitura& l : lidas)
        linhas << (l.registro ? DescreveRegistro(*l.registro) : QStringLiteral("ERRO"));
    return linhas;
}

} // namespace

class TstDecodificadorProtocolo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void crcDaVarianteDosDecodificadores()
    {
        QByteArray semCrc = PassagemConhecida;
        semCrc[4] = semCrc[5] = '\0';
        QCOMPARE(CrcDecodificador(semCrc), quint16(0x96E1));

        // Our builder writes exactly the known frame, and the reader takes it.
        Registro r;
        r.tipo = Passagem;
        r.acrescenta(CampoPassagem::Numero, 7, 4);
        r.acrescenta(CampoPassagem::Transponder, 1234567, 4);
        r.acrescenta(CampoPassagem::Rtc, 1700000000123456ULL, 8);
        QCOMPARE(MontaQuadro(r), PassagemConhecida);
        LeitorQuadros leitor;
        QCOMPARE(descreve(leitor.alimenta(PassagemConhecida)),
                 QStringList{QStringLiteral("PASSING 7 1234567 1700000000123456")});
    }

    void escapesIdaEVolta()
    {
        const PassagemDecodificador p = passagem(0x8D8E8F8A, 0x8E8E8E8E, 0x8F8F8F8F8D8D8D8DULL);
        const QByteArray quadro = MontaQuadro(RegistroPassagem(p));
        // Only the frame's own start and end travel unescaped.
        QCOMPARE(quadro.count(char(InicioQuadro)), 1);
        QCOMPARE(quadro.count(char(FimQuadro)), 1);
        LeitorQuadros leitor;
        const QList<Leitura> lidas = leitor.alimenta(quadro);
        QCOMPARE(lidas.size(), 1);
        const auto lida = LePassagem(*lidas[0].registro);
        QVERIFY(lida);
        QCOMPARE(lida->numero, p.numero);
        QCOMPARE(lida->transponder, p.transponder);
        QCOMPARE(lida->rtc, p.rtc);
    }

    // The same stream read in pieces of any size gives the same records.
    void pedacosDeQualquerTamanho_data()
    {
        QTest::addColumn<int>("pedaco");
        for (int n : {1, 2, 3, 7, 31, 1000})
            QTest::addRow("%d", n) << n;
    }
    void pedacosDeQualquerTamanho()
    {
        QFETCH(int, pedaco);
        const QByteArray fluxo = fluxoDeTres();
        LeitorQuadros leitor;
        QList<Leitura> lidas;
        for (qsizetype i = 0; i < fluxo.size(); i += pedaco)
            lidas += leitor.alimenta(QByteArrayView(fluxo).sliced(i, qMin<qsizetype>(pedaco, fluxo.size() - i)));
        QCOMPARE(descreve(lidas), (QStringList{QStringLiteral("PASSING 1 100 5000000"),
                                               QStringLiteral("PASSING 2 2391641994 10344361028892622848"),
                                               QStringLiteral("PASSING 3 102 7000000")}));
        QCOMPARE(leitor.pendentes(), 0);
    }

    // A damaged frame is refused with its reason and the next frame is read.
    void quadroRuimNaoPerdeSincronia_data()
    {
        QTest::addColumn<QByteArray>("ruim");
        QTest::addColumn<QString>("erro");
        const QByteArray bom = MontaQuadroSemEscape(RegistroPassagem(passagem(9, 900, 1)));

        QByteArray crc = bom;
        crc[crc.size() - 2] = char(crc[crc.size() - 2] ^ 0x01);
        QTest::newRow("crc") << Escapa(crc) << QStringLiteral("CRC");

        QByteArray comprimento = bom;
        comprimento[2] = char(comprimento[2] + 1);
        QTest::newRow("comprimento") << Escapa(comprimento) << QStringLiteral("comprimento");

        QTest::newRow("curto") << QByteArray::fromHex("8e02038f") << QStringLiteral("curto");

        // A field that claims more bytes than the frame has (length and CRC right).
        QByteArray campo = QByteArray::fromHex("8e020000000000000100" "0305aabb" "8f");
        campo[2] = char(campo.size());
        const quint16 c = CrcDecodificador(campo);
        campo[4] = char(c & 0xFF);
        campo[5] = char(c >> 8);
        QTest::newRow("campo truncado") << Escapa(campo) << QStringLiteral("campo truncado");

        QTest::newRow("sem fim") << Escapa(bom).chopped(1) << QStringLiteral("sem fim");
        QTest::newRow("escape no fim") << QByteArray::fromHex("8e02018d8f") << QStringLiteral("escape");
        QTest::newRow("lixo antes") << QByteArray("lixo\x8f\x01", 6) << QStringLiteral("fora de um quadro");
    }
    void quadroRuimNaoPerdeSincronia()
    {
        QFETCH(QByteArray, ruim);
        QFETCH(QString, erro);
        LeitorQuadros leitor;
        const QList<Leitura> lidas =
            leitor.alimenta(ruim + MontaQuadro(RegistroPassagem(passagem(10, 1000, 2))));
        QCOMPARE(lidas.size(), 2);
        QVERIFY(!lidas[0].registro);
        QVERIFY2(lidas[0].erro.contains(erro), qPrintable(lidas[0].erro));
        QCOMPARE(descreve({lidas[1]}), QStringList{QStringLiteral("PASSING 10 1000 2")});
    }

    // Unknown fields and record types are passed over; what is known is read.
    void desconhecidosIgnorados()
    {
        Registro r = RegistroPassagem(passagem(4, 44, 444));
        r.campos.prepend({0x77, QByteArray(200, 'x')});
        r.acrescentaTexto(0x99, "qualquer");
        Registro estranho;
        estranho.tipo = 0x0042;
        estranho.acrescenta(0x01, 5, 2);
        LeitorQuadros leitor;
        const QList<Leitura> lidas = leitor.alimenta(MontaQuadro(estranho) + MontaQuadro(r));
        QCOMPARE(descreve(lidas),
                 (QStringList{QStringLiteral("TIPO_0x0042 campos=1"), QStringLiteral("PASSING 4 44 444")}));
        QVERIFY(!LePassagem(*lidas[0].registro));
    }

    void descricaoDeCadaTipo_data()
    {
        QTest::addColumn<QByteArray>("quadro");
        QTest::addColumn<QString>("linha");
        Registro status;
        status.tipo = Status;
        status.acrescenta(CampoStatus::Ruido, 37, 2);
        QTest::newRow("status") << MontaQuadro(status) << QStringLiteral("STATUS ruido=37");
        Registro versao;
        versao.tipo = Versao;
        versao.acrescentaTexto(CampoVersao::Descricao, "Decoder");
        versao.acrescentaTexto(CampoVersao::Versao, "4.2");
        QTest::newRow("versao") << MontaQuadro(versao) << QStringLiteral("VERSION Decoder 4.2");
        QTest::newRow("resend") << MontaQuadro(PedidoReenvio(5, 9)) << QStringLiteral("RESEND 5 9");
        Registro hora = PedidoHora();
        hora.acrescenta(CampoHora::Rtc, 123456789, 8);
        QTest::newRow("get_time") << MontaQuadro(hora) << QStringLiteral("GET_TIME 123456789");
        Registro incompleta;
        incompleta.tipo = Passagem;
        incompleta.acrescenta(CampoPassagem::Numero, 1, 4);
        QTest::newRow("passing sem transponder") << MontaQuadro(incompleta)
                                                 << QStringLiteral("PASSING inválido: falta número, transponder ou hora");
    }
    void descricaoDeCadaTipo()
    {
        QFETCH(QByteArray, quadro);
        QFETCH(QString, linha);
        LeitorQuadros leitor;
        QCOMPARE(descreve(leitor.alimenta(quadro)), QStringList{linha});
    }

    // Random and mutated bytes in random pieces: no crash, bounded memory, and a
    // good frame after them is always read.
    void bytesHostis()
    {
        QRandomGenerator rng(20261213);
        const QByteArray base = fluxoDeTres();
        const QByteArray marco = MontaQuadro(RegistroPassagem(passagem(77, 7777, 777)));
        for (int rodada = 0; rodada < 3000; ++rodada) {
            QByteArray lixo;
            if (rodada % 2 == 0) {
                lixo.resize(rng.bounded(1, 400));
                for (char& c : lixo) // plenty of frame bytes among the noise
                    c = char(rng.bounded(4) == 0 ? 0x8A + rng.bounded(6) : rng.bounded(256));
            } else {
                lixo = base;
                for (int k = rng.bounded(1, 6); k > 0; --k)
                    lixo[rng.bounded(int(lixo.size()))] = char(rng.bounded(256));
                lixo.truncate(rng.bounded(1, int(lixo.size()) + 1));
            }
            LeitorQuadros leitor;
            const QByteArray fluxo = lixo + marco;
            QList<Leitura> lidas;
            for (qsizetype i = 0; i < fluxo.size();) {
                const qsizetype n = qMin<qsizetype>(rng.bounded(1, 64), fluxo.size() - i);
                lidas += leitor.alimenta(QByteArrayView(fluxo).sliced(i, n));
                i += n;
            }
            QVERIFY(!lidas.isEmpty());
            QCOMPARE(descreve({lidas.last()}), QStringList{QStringLiteral("PASSING 77 7777 777")});
            QCOMPARE(leitor.pendentes(), 0);
        }

        // A start never followed by an end cannot grow without bound.
        LeitorQuadros leitor;
        leitor.alimenta(QByteArray(1, char(InicioQuadro)));
        const QByteArray bloco(50000, 'a');
        for (int i = 0; i < 6; ++i)
            leitor.alimenta(bloco);
        QVERIFY(leitor.pendentes() <= LeitorQuadros::MaximoBruto);
    }
};

QTEST_GUILESS_MAIN(TstDecodificadorProtocolo)
#include "tst_decodificador_protocolo.moc"
