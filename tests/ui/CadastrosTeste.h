#pragma once
// Fixtures of the registration window tests: a connected data module with a
// signed-in user, the registration windows created and registered as at
// start, and a script that plays the user in the windows shown modally.

#include "core/common/Globais.h"
#include "core/shell/Sessao.h"
#include "support/TestSupport.h"
#include "ui/common/Grade.h"
#include "ui/common/Modal.h"
#include "ui/registrations/JanelasCadastros.h"
#include "ui/shell/Janelas.h"

#include <QApplication>
#include <QLineEdit>
#include <QQueue>
#include <QtTest>
#include <functional>

namespace CadastrosTeste {

inline const QStringList& ClassesCadastros()
{
    static const QStringList classes{"TFrmMarcas",      "TFrmCadMarcas",     "TFrmVeiculos",   "TFrmCadVeiculos",
                                     "TFrmCategorias",  "TFrmCadCategorias", "TFrmCampeonatos", "TFrmCadCampeonato",
                                     "TFrmLocPiloto",   "TFrmLocBateria",    "TFrmEventos",    "TFrmCadEventos",
                                     "TFrmPilotos",     "TFrmCadPilotos"};
    return classes;
}

// The data module on a new database, a user of level `nivel` signed in and
// the registration windows registered by class name.
struct Ambiente {
    explicit Ambiente(int nivel = Sessao::AcessoTotal)
    {
        Sessao::Entra(QStringLiteral("teste"), nivel, QStringLiteral("terminal"));
        for (const QString& c : ClassesCadastros())
            Janelas::registra(CriaJanelaCadastros(c));
    }
    ~Ambiente()
    {
        Janelas::destroiTodas();
        Sessao::Sai();
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    template <class T> T* janela() { return Janelas::obtem<T>(); }
    Database& db() { return dm.dm->db; }
    Mensagens::MensagensRoteiro& mensagens() { return dm.mensagens; }
    qint64 insere(const QString& sql, const QVariantList& valores)
    {
        return db().executa(sql, valores).lastInsertId().toLongLong();
    }
    int conta(const QString& sql, const QVariantList& valores = {}) { return db().valor(sql, valores).toInt(); }

    // Driver "Ana" inscribed with a Honda "CG" in heat "Final" of event `evento`,
    // with one lap recorded: what the cascade warnings speak of.
    qint64 inscricaoComVolta(qint64 evento)
    {
        const qint64 b = insere("insert into baterias (idevento, descricao) values (?, ?)", {evento, "Final"});
        const qint64 p = insere("insert into pilotos (nome) values (?)", {"Ana"});
        const qint64 m = insere("insert into marcas (descricao) values (?)", {"Honda"});
        const qint64 v = insere("insert into veiculos (idmarca, descricao) values (?, ?)", {m, "CG"});
        const qint64 pb = insere("insert into pilotosbateria (idbateria, idpiloto, idveiculo, numero) values (?, ?, ?, ?)",
                                 {b, p, v, "7"});
        insere("insert into tempos (idpilotobateria, volta, tempo, tipo) values (?, 1, 60000, 0)", {pb});
        return pb;
    }

    AmbienteDM dm;
};

// Shows a window as the user sees it: shown and active, so the focus moves.
inline bool Ativa(QWidget* w)
{
    if (!w->isVisible())
        w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Plays the user in the windows shown modally: each window shown takes the
// next action queued for it, is made active first, and is closed (Esc) when
// the action leaves it open.
class RoteiroModal {
public:
    RoteiroModal()
    {
        m_anterior = Modal::instala([this](QDialog* d) { executa(d); });
    }
    ~RoteiroModal() { Modal::instala(m_anterior); }
    RoteiroModal(const RoteiroModal&) = delete;
    RoteiroModal& operator=(const RoteiroModal&) = delete;

    // The next window shown modally must be of class `classe` and runs `acao`.
    void quando(const QString& classe, std::function<void(QDialog*)> acao)
    {
        m_acoes.enqueue({classe, std::move(acao)});
    }
    // Class names of the windows shown, in order.
    QStringList exibidas;
    bool pendente() const { return !m_acoes.isEmpty(); }

private:
    void executa(QDialog* d)
    {
        const QString classe = QString::fromLatin1(d->metaObject()->className());
        exibidas << classe;
        QWidget* anterior = QApplication::activeWindow();
        Ativa(d);
        if (!m_acoes.isEmpty() && m_acoes.head().first == classe)
            m_acoes.dequeue().second(d);
        if (d->isVisible())
            d->reject();
        if (anterior && anterior->isVisible())
            Ativa(anterior);
    }

    QQueue<QPair<QString, std::function<void(QDialog*)>>> m_acoes;
    Modal::Gancho m_anterior;
};

// Types `texto` key by key, accented letters included (QTest::keyClicks takes
// ASCII only).
inline void Teclas(QWidget* campo, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(campo, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types `texto` into a field that takes the focus first.
inline void Digita(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    Teclas(campo, texto);
}

// Replaces the text of a line edit as typing would (selects all, types).
inline void Redigita(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    else
        Teclas(campo, texto);
}

// Texts of a column of a dataset, in list order.
inline QStringList Coluna(const Dataset& ds, const QString& coluna)
{
    QStringList r;
    for (int i = 0; i < ds.rowCount(); ++i)
        r << ds.valor(i, coluna).toString();
    return r;
}

} // namespace CadastrosTeste
