// The users list and the user-edit window: new, change, delete, their
// checks and messages, the level gates, renaming and re-levelling oneself,
// and the main window's users menu after the list closes.

#include "ShellTeste.h"

#include "ui/common/Grade.h"
#include "ui/shell/TFrmCadUsu.h"
#include "ui/shell/TFrmUsuarios.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace ShellTeste;
using Mensagens::Tipo;

namespace {
// One row of the usuarios table as the tests compare it: the stored name and the numeric level,
// not the caption the list shows.
struct Linha {
    QString nome;
    int nivel;
};

// Reads the table straight from the database rather than through the dataset, ordered by id, so
// index positions follow insertion order: the seeded Ana, Bia and Caio come first and a newly
// added user comes last.
QList<Linha> linhas(Database& db)
{
    QList<Linha> l;
    QSqlQuery q = db.executa(QStringLiteral("select nome, nivel from usuarios order by id"));
    while (q.next())
        l.append({q.value(0).toString(), q.value(1).toInt()});
    return l;
}

// Returns the stored password column for one id; tests check it only through Senhas::Confere
// against the plain text, never by direct comparison.
QString senhaGuardada(Database& db, qint64 id)
{
    return db.valor(QStringLiteral("select senha from usuarios where id=?"), {id}).toString();
}
} // namespace

// Each slot builds its own AmbienteShell, signs a user in with a given level and drives the list
// or edit window directly, so no test depends on the state another one leaves behind.
class TestUsuarios : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list: two columns titled by their names, the level as its caption.
    void listaMostraNomeENivel()
    {
        AmbienteShell s;
        // An extra row whose level 9 lies outside the three radio choices, so the expected
        // captions also cover how the list shows an unexpected level.
        s.db().executa("insert into usuarios (nome, senha, nivel) values ('Velho', '', 9)");
        s.entra("Ana", s.ana, 2);
        auto* w = Janelas::obtem<TFrmUsuarios>();
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Usuarios"));
        const DatasetModel* m = w->grade()->modelo();
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("nome"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("nivel"));
        QStringList niveis;
        for (int i = 0; i < m->rowCount(); ++i)
            niveis << m->index(i, 1).data().toString();
        // Four captions for four rows: the three seeded users plus the level-9 row added above.
        QCOMPARE(niveis, QStringList({"Acesso total", "Somente leitura", "Leitura e gravação", "Acesso total"}));
        w->reject();
    }

    void novoUsuario()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        // The callback runs when the edit window opens modally from the list, so its checks and
        // clicks happen while the F1 key press below is still being handled.
        auto espera = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) {
            QVERIFY(w->Nome()->text().isEmpty());
            QVERIFY(w->Senha()->text().isEmpty());
            QCOMPARE(w->Senha()->maxLength(), 10);
            QCOMPARE(w->Senha()->echoMode(), QLineEdit::Password);
            w->Nome()->setText(QStringLiteral("  Davi  "));
            // Typed key by key, so the field's own input filtering applies; the apostrophe is
            // dropped and "d'avi" becomes "davi", which setText would not show.
            QTest::keyClicks(w->Senha(), QStringLiteral("d'avi"));
            QCOMPARE(w->Senha()->text(), QStringLiteral("davi"));
            w->Senha2()->setText(QStringLiteral("davi"));
            // Opt2 stands for level 1, as the saved row's nivel shows below.
            w->Opt2()->setChecked(true);
            w->ConfirmaClick();
            QVERIFY(!w->isVisible());
        });
        QTest::keyClick(lista->grade(), Qt::Key_F1);
        QVERIFY(espera->abriu);
        QCOMPARE(linhas(s.db()).size(), 4);
        // The name was entered as "  Davi  " and is stored trimmed.
        QCOMPARE(linhas(s.db()).last().nome, QStringLiteral("Davi"));
        QCOMPARE(linhas(s.db()).last().nivel, 1);
        // After saving, the dataset's current row is the new user, so its id finds the stored
        // password.
        const qint64 id = DM().QUsuarios.asInt("id");
        QVERIFY(Senhas::Confere(QStringLiteral("davi"), senhaGuardada(s.db(), id)));
        QCOMPARE(DM().QUsuarios.rowCount(), 4);
        // A successful save records no message at all.
        QVERIFY(s.mensagens().registros.isEmpty());

        // Closing the list rebuilds the names of the users menu, disabled
        // while somebody is signed in.
        lista->reject();
        QStringList nomes;
        for (QAction* a : s.principal->EntradasUsuarios()) {
            nomes << a->text();
            QVERIFY(!a->isEnabled());
        }
        QCOMPARE(nomes, QStringList({"Ana", "Bia", "Caio", "Davi"}));
    }

    // Each check: its message, the field with the focus, nothing saved.
    void checagensDoCadastro_data()
    {
        // Each row gives the three typed fields, the single expected message and the objectName of
        // the widget that must hold the focus afterwards.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("confirmacao");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // A name of one space counts as empty.
        QTest::newRow("sem nome") << " " << "a" << "a" << "Determine o nome!" << "Nome";
        QTest::newRow("sem senha") << "Davi" << "" << "" << "Determine a senha!" << "Senha";
        QTest::newRow("confirmacao diferente") << "Davi" << "abc" << "abd" << "A senha e sua confimação não são iguais!"
                                               << "Senha";
        // Relies on the seeded Bia having the password "123"; mesmoNomeOutraSenha shows that the
        // name on its own is not refused.
        QTest::newRow("mesmo nome e senha") << "Bia" << "123" << "123"
                                            << "Já existe um usuário cadastrado com o mesmo nome e a mesma senha!"
                                            << "Nome";
    }
    void checagensDoCadastro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, confirmacao);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* w = Janelas::obtem<TFrmCadUsu>();
        // The edit window works on the dataset's current record, so a new one is appended before
        // showing it, as the list's "Novo" would do.
        DM().QUsuarios.append();
        w->show();
        w->Nome()->setText(nome);
        w->Senha()->setText(senha);
        w->Senha2()->setText(confirmacao);
        w->ConfirmaClick();
        QCOMPARE(s.mensagens().textos(), QStringList({mensagem}));
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Informacao);
        QCOMPARE(w->focusWidget()->objectName(), foco);
        // A failed check keeps the window open for correction instead of closing it.
        QVERIFY(w->isVisible());
        w->reject();
        // Rejecting the window must cancel the appended record, leaving the dataset out of edit
        // mode and the table still at three rows.
        QVERIFY(!DM().QUsuarios.emEdicao());
        QCOMPARE(linhas(s.db()).size(), 3);
    }

    // Another password makes the same name acceptable.
    void mesmoNomeOutraSenha()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        auto espera = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) {
            w->Nome()->setText(QStringLiteral("Bia"));
            w->Senha()->setText(QStringLiteral("456"));
            w->Senha2()->setText(QStringLiteral("456"));
            w->ConfirmaClick();
        });
        lista->NovoClick();
        QVERIFY(espera->abriu);
        QVERIFY(s.mensagens().registros.isEmpty());
        // Both Bia rows now exist, one per password.
        QCOMPARE(s.db().valor("select count(*) from usuarios where nome='Bia'").toInt(), 2);
        lista->reject();
    }

    // Changing a user: the row's values in the window, passwords asked
    // again; a double click does the same as "Alterar".
    void alterarUsuario()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        auto espera = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) {
            QCOMPARE(w->Nome()->text(), QStringLiteral("Caio"));
            // Caio's level 1 selects Opt2; the password fields start empty, so a change always
            // asks for the password again.
            QVERIFY(w->Opt2()->isChecked());
            QVERIFY(w->Senha()->text().isEmpty());
            w->Opt1()->setChecked(true);
            w->Senha()->setText(QStringLiteral("nova"));
            w->Senha2()->setText(QStringLiteral("nova"));
            w->ConfirmaClick();
        });
        QVERIFY(QTest::qWaitForWindowExposed(lista));
        // Row 2 of the grid is Caio; the cell rectangle is only valid once the window has been
        // exposed, which the wait above ensures.
        const QRect celula = lista->grade()->visualRect(lista->grade()->model()->index(2, 0));
        QVERIFY(celula.isValid());
        // A double click: the first click selects the row, the second opens it.
        QTest::mouseClick(lista->grade()->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(lista->grade()->viewport(), Qt::LeftButton, {}, celula.center());
        QVERIFY(espera->abriu);
        // Opt1 saves level 0.
        QCOMPARE(linhas(s.db()).at(2).nivel, 0);
        QVERIFY(Senhas::Confere(QStringLiteral("nova"), senhaGuardada(s.db(), s.caio)));
        // Another user's row leaves the session alone.
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Ana"));
        QCOMPARE(Sessao::NivelUsuario(), 2);
        QCOMPARE(s.principal->Painel(0)->text(), QStringLiteral("USUÁRIO: Ana"));
        lista->reject();
    }

    // Renaming and lowering oneself takes effect at once.
    void renomeiaERebaixaASiMesmo()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        // Moves the dataset to the signed-in user's own row so that F2 edits it.
        DM().QUsuarios.locate("nome", "Ana");
        auto espera = aoAbrir<TFrmCadUsu>([](TFrmCadUsu* w) {
            // Ana's level 2 selects Opt3.
            QVERIFY(w->Opt3()->isChecked());
            w->Nome()->setText(QStringLiteral("Ana Maria"));
            w->Senha()->setText(QStringLiteral("abc"));
            w->Senha2()->setText(QStringLiteral("abc"));
            w->Opt1()->setChecked(true);
            w->ConfirmaClick();
        });
        QTest::keyClick(lista->grade(), Qt::Key_F2);
        QVERIFY(espera->abriu);
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Ana Maria"));
        QCOMPARE(Sessao::NivelUsuario(), 0);
        // The status panel and the logoff entry are updated on save, without signing in again.
        QCOMPARE(s.principal->Painel(0)->text(), QStringLiteral("Usuário: Ana Maria"));
        QCOMPARE(s.principal->EntradaLogoff()->text(), QStringLiteral("Efetuar logoff de Ana Maria"));

        // The next action that needs level 1 is refused.
        lista->NovoClick();
        QCOMPARE(s.mensagens().textos(), QStringList({"Você não tem acesso a este nível!"}));
        lista->reject();
    }

    void excluirUsuario()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        DM().QUsuarios.locate("nome", "Bia");
        // The recorded answer is given to the next confirmation; with "No" the Delete key leaves
        // all three rows in place.
        s.mensagens().responde(Mensagens::Resposta::Nao);
        QTest::keyClick(lista->grade(), Qt::Key_Delete);
        QCOMPARE(linhas(s.db()).size(), 3);
        s.mensagens().responde(Mensagens::Resposta::Sim);
        // F3 asks the same confirmation as Delete, so two identical messages are recorded, and
        // with "Yes" this time Bia's row goes.
        QTest::keyClick(lista->grade(), Qt::Key_F3);
        QCOMPARE(s.mensagens().textos(), QStringList(2, "Confirma a exclusão do registro selecionado?"));
        QCOMPARE(s.mensagens().registros.first().tipo, Tipo::Confirmacao);
        QStringList nomes;
        for (const Linha& l : linhas(s.db()))
            nomes << l.nome;
        QCOMPARE(nomes, QStringList({"Ana", "Caio"}));
        lista->reject();
    }

    void listaVazia()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        // Removes the rows behind the dataset's back, including the signed-in user's own row.
        s.db().executa("delete from usuarios");
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        // With no rows, changing and deleting each give an information message and open nothing.
        lista->AlterarClick();
        lista->ExcluirClick();
        QCOMPARE(s.mensagens().textos(), QStringList({"Não existem usuários a serem alterados!",
                                                      "Não existem usuários a serem excluídos!"}));
        lista->reject();
        // Deleting everyone, oneself included, leaves the session as it was.
        QCOMPARE(Sessao::Usuario(), QStringLiteral("Ana"));
        // Rebuilding the users menu from an empty table leaves it without any entries.
        QVERIFY(s.principal->EntradasUsuarios().isEmpty());
    }

    // "Somente leitura" may look at the list but not change it.
    void somenteLeituraNaoAltera()
    {
        AmbienteShell s;
        // Bia signs in at level 0, below what the list's edit actions require.
        s.entra("Bia", s.bia, 0);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        lista->NovoClick();
        lista->AlterarClick();
        lista->ExcluirClick();
        // Each of the three actions is refused with the same message, and none puts the dataset
        // into edit mode.
        QCOMPARE(s.mensagens().textos(), QStringList(3, "Você não tem acesso a este nível!"));
        QVERIFY(!DM().QUsuarios.emEdicao());
        lista->reject();
    }

    // Signed off while the list was open: the names stay usable for the next sign-in.
    void listaFechadaDepoisDoLogoff()
    {
        AmbienteShell s;
        s.entra("Ana", s.ana, 2);
        auto* lista = Janelas::obtem<TFrmUsuarios>();
        lista->show();
        // Signing off while the list is still open; the menu is rebuilt only when the list closes.
        s.principal->EntradaLogoff()->trigger();
        lista->reject();
        // The rebuilt entries follow the current sign-in state, so after the logoff they are
        // enabled rather than disabled as in novoUsuario.
        QCOMPARE(s.principal->EntradasUsuarios().size(), 3);
        for (QAction* a : s.principal->EntradasUsuarios())
            QVERIFY(a->isEnabled());
    }
};

QTEST_MAIN(TestUsuarios)
#include "tst_usuarios.moc"
