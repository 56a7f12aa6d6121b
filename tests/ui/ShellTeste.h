#pragma once
// Fixtures of the shell window tests: users with hashed passwords, the main
// window and the shell windows on a connected data module, and a way to act
// on a modal window while the handler that showed it waits.

#include "core/data/Plataforma.h"
#include "core/shell/Finalizacao.h"
#include "core/shell/Senhas.h"
#include "core/shell/Sessao.h"
#include "core/shell/Teclado.h"
#include "support/TestSupport.h"
#include "ui/shell/Inicio.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/JanelasShell.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TFrmSetup.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <memory>

namespace ShellTeste {

// The slow hash is made once per password and test program.
inline QString hashDe(const QString& senha)
{
    static QHash<QString, QString> feitos;
    auto it = feitos.find(senha);
    if (it == feitos.end())
        it = feitos.insert(senha, Senhas::Gera(senha));
    return it.value();
}

inline qint64 insereUsuario(Database& db, const QString& nome, const QString& senha, int nivel)
{
    return db.executa(QStringLiteral("insert into usuarios (nome, senha, nivel) values (?, ?, ?)"),
                      {nome, hashDe(senha), nivel})
        .lastInsertId()
        .toLongLong();
}

// Waits (through the event loop the modal window runs) for a modal window of
// class T, hands it to `acao` and closes it when `acao` left it open. While
// the returned object lives it keeps watching (ten seconds at most); `abriu`
// tells whether the window appeared.
class EsperaModal {
public:
    bool abriu = false;

    template <class T> static std::unique_ptr<EsperaModal> de(std::function<void(T*)> acao)
    {
        auto espera = std::make_unique<EsperaModal>();
        EsperaModal* e = espera.get();
        QObject::connect(&e->m_timer, &QTimer::timeout, [e, acao] {
            auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!janela) {
                if (++e->m_tentativas > 2000)
                    e->m_timer.stop();
                return;
            }
            e->m_timer.stop();
            e->abriu = true;
            acao(janela);
            if (janela->isVisible())
                janela->reject();
        });
        e->m_timer.start(5);
        return espera;
    }

private:
    QTimer m_timer;
    int m_tentativas = 0;
};

template <class T> std::unique_ptr<EsperaModal> aoAbrir(std::function<void(T*)> acao)
{
    return EsperaModal::de<T>(std::move(acao));
}

// A connected data module with three users and the main window and shell
// windows registered, as after start-up. Ending the program is only counted.
struct AmbienteShell {
    explicit AmbienteShell(bool comUsuarios = true)
    {
        // The sign-in window's date picker sets a fake clock that only
        // remembers the dates and, like a user who may not, changes nothing.
        Plataforma::InstalaAjusteData([this](const QDate& d) {
            datasAjustadas << d;
            return false;
        });
        Finalizacao::Reinicia();
        Finalizacao::DefineAcao([this](int) { ++finalizacoes; });
        Sessao::Sai();
        TFrmSetup::ContaMonitores() = [] { return 1; };
        InstalaGanchosDM(*amb.dm);
        if (comUsuarios) {
            ana = insereUsuario(amb.dm->db, QStringLiteral("Ana"), QStringLiteral("abc"), Sessao::AcessoTotal);
            bia = insereUsuario(amb.dm->db, QStringLiteral("Bia"), QStringLiteral("123"), Sessao::SomenteLeitura);
            caio = insereUsuario(amb.dm->db, QStringLiteral("Caio"), QStringLiteral("xyz"), Sessao::LeituraEGravacao);
        }
        principal = new TForm1;
        Janelas::registra(principal);
        for (const char* classe : {"TFrmSetup", "TFrmCadUsu", "TFrmUsuarios", "TFrmSenha", "TFrmEvolucao", "TFrmSobre"})
            Janelas::registra(CriaJanelaShell(QString::fromLatin1(classe)));
        amb.mensagens.registros.clear();
    }

    ~AmbienteShell()
    {
        Janelas::destroiTodas();
        Sessao::Sai();
        Finalizacao::DefineAcao({});
        Finalizacao::Reinicia();
        Teclado::DefineConsultaCapsLock({});
        TFrmSetup::EscolheBanco() = {};
        TFrmSetup::EscolhePasta() = {};
        TFrmSetup::ContaMonitores() = {};
        Plataforma::InstalaAjusteData({});
    }

    AmbienteShell(const AmbienteShell&) = delete;
    AmbienteShell& operator=(const AmbienteShell&) = delete;

    // The name entry of a user in the users drop-down menu.
    QAction* entrada(const QString& nome) const
    {
        for (QAction* a : principal->EntradasUsuarios())
            if (a->data().toString() == nome)
                return a;
        return nullptr;
    }

    // Signs a user in without the sign-in window.
    void entra(const QString& nome, qint64 id, int nivel)
    {
        Sessao::Entra(nome, nivel, QStringLiteral("pc-teste"), id);
        principal->UsuarioEntrou();
    }

    Mensagens::MensagensRoteiro& mensagens() { return amb.mensagens; }
    Database& db() { return amb.dm->db; }

    AmbienteDM amb;
    TForm1* principal = nullptr;
    int finalizacoes = 0;
    QList<QDate> datasAjustadas; // what the date picker asked of the clock
    qint64 ana = -1;
    qint64 bia = -1;
    qint64 caio = -1;
};

} // namespace ShellTeste
