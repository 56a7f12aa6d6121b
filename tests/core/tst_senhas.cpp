// Password hashes: only a salted slow hash is stored, a sign-in verifies
// against it, and the apostrophe is never part of a password.

#include "core/shell/Senhas.h"

#include <QtTest>

class TestSenhas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hashConfereSoComASenhaCerta_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::newRow("simples") << QStringLiteral("abc123");
        QTest::newRow("acentos") << QStringLiteral("çãoÉ ñ");
        QTest::newRow("dez caracteres") << QStringLiteral("0123456789");
        QTest::newRow("um caractere") << QStringLiteral("x");
    }
    void hashConfereSoComASenhaCerta()
    {
        QFETCH(QString, senha);
        const QString hash = Senhas::Gera(senha);
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        if (senha.size() > 3) // a short text may turn up in the encoded salt by chance
            QVERIFY(!hash.contains(senha));
        QVERIFY(Senhas::Confere(senha, hash));
        QVERIFY(!Senhas::Confere(senha + QLatin1Char(' '), hash));
        if (senha.toUpper() != senha)
            QVERIFY(!Senhas::Confere(senha.toUpper(), hash));
        QVERIFY(!Senhas::Confere(QString(), hash));
    }

    // Two users with the same password do not share a stored text.
    void cadaHashTemSeuSal()
    {
        const QString a = Senhas::Gera(QStringLiteral("igual"));
        const QString b = Senhas::Gera(QStringLiteral("igual"));
        QVERIFY(a != b);
        QVERIFY(Senhas::Confere(QStringLiteral("igual"), a));
        QVERIFY(Senhas::Confere(QStringLiteral("igual"), b));
    }

    // Whatever else sits in the column never lets anybody in.
    void textoQueNaoEhHashNuncaConfere_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::newRow("vazio") << QString();
        QTest::newRow("a propria senha") << QStringLiteral("segredo");
        QTest::newRow("hash cortado") << Senhas::Gera(QStringLiteral("segredo")).left(40);
        QTest::newRow("lixo longo") << QString(500, QLatin1Char('$'));
    }
    void textoQueNaoEhHashNuncaConfere()
    {
        QFETCH(QString, guardado);
        QVERIFY(!Senhas::Confere(QStringLiteral("segredo"), guardado));
    }

    void apostrofoRecusado()
    {
        QVERIFY(!Senhas::CaractereAceito(QLatin1Char('\'')));
        QVERIFY(Senhas::CaractereAceito(QLatin1Char('"')));
        QVERIFY(Senhas::CaractereAceito(QLatin1Char('a')));
        QVERIFY(Senhas::CaractereAceito(QChar(0x00E7)));
    }
};

QTEST_APPLESS_MAIN(TestSenhas)
#include "tst_senhas.moc"
