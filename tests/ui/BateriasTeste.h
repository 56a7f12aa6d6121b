#pragma once
// Rows of a meeting for the heat and inscription tests: events, heats,
// drivers, brands, vehicles, categories and inscriptions, inserted with bound
// values. The data part is shared with the core tests; the window part (a
// signed-in user, the registration windows and a stand-in for the user in
// modal windows) is compiled only in the window tests.

#include "core/common/Formatos.h"
#include "core/data/Database.h"

#include <QDate>
#include <QSqlQuery>

namespace BateriasTeste {

inline qint64 insere(Database& db, const QString& sql, const QVariantList& valores)
{
    return db.executa(sql, valores).lastInsertId().toLongLong();
}

inline qint64 evento(Database& db, const QString& descricao, const QDate& inicio = QDate(2006, 12, 25))
{
    return insere(db,
                  QStringLiteral("insert into eventos (descricao, datainicio, datafinal) values (?, ?, ?)"),
                  {descricao, ParaDataHora(inicio), ParaDataHora(inicio)});
}

inline qint64 bateria(Database& db, qint64 idevento, const QString& descricao,
                      const QDateTime& inicio = QDateTime(QDate(2006, 12, 25), QTime(14, 30)),
                      double duracaotempo = 10, double duracaovoltas = 2, qint64 tempominimo = 0)
{
    return insere(
        db,
        QStringLiteral("insert into baterias (idevento, descricao, inicioprogramado, duracaotempo, "
                       "duracaovoltas, tamanhopista, tempominimo) values (?, ?, ?, ?, ?, ?, ?)"),
        {idevento, descricao, ParaDataHora(inicio), duracaotempo, duracaovoltas, 1000.0, tempominimo});
}

inline qint64 piloto(Database& db, const QString& nome, const QDate& nascimento = QDate(1980, 5, 10))
{
    return insere(db, QStringLiteral("insert into pilotos (nome, nascimento, cidade) values (?, ?, ?)"),
                  {nome, ParaDataHora(nascimento), QStringLiteral("Curitiba")});
}

inline qint64 marca(Database& db, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into marcas (descricao) values (?)"), {descricao});
}

inline qint64 veiculo(Database& db, qint64 idmarca, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into veiculos (idmarca, descricao, categoria) values (?, ?, ?)"),
                  {idmarca, descricao, QStringLiteral("Kart")});
}

inline qint64 categoria(Database& db, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into categorias (descricao) values (?)"), {descricao});
}

inline qint64 campeonato(Database& db, const QString& descricao)
{
    return insere(db, QStringLiteral("insert into campeonatos (descricao) values (?)"), {descricao});
}

inline qint64 inscricao(Database& db, qint64 idbateria, qint64 idpiloto, qint64 idveiculo,
                        const QString& numero, qint64 posicaolargada, const QVariant& idcategoria = {},
                        const QString& equipe = QString())
{
    return insere(
        db,
        QStringLiteral("insert into pilotosbateria (idbateria, idpiloto, idveiculo, idcategoria, numero, "
                       "equipe, posicaolargada) values (?, ?, ?, ?, ?, ?, ?)"),
        {idbateria, idpiloto, idveiculo, idcategoria, numero, equipe, posicaolargada});
}

inline qint64 passagem(Database& db, const QVariant& idpilotobateria, qint64 volta)
{
    return insere(db,
                  QStringLiteral("insert into tempos (data, idpilotobateria, volta, tempo, tipo) "
                                 "values (?, ?, ?, ?, 0)"),
                  {Agora(), idpilotobateria, volta, 60000});
}

inline int conta(Database& db, const QString& sql, const QVariantList& valores = {})
{
    return db.valor(sql, valores).toInt();
}

} // namespace BateriasTeste

#ifdef QT_WIDGETS_LIB

#include "core/shell/Sessao.h"
#include "support/TestSupport.h"
#include "ui/common/Modal.h"
#include "ui/registrations/JanelasCadastros.h"
#include "ui/shell/Janelas.h"

#include <QDialog>
#include <QHash>
#include <functional>

namespace BateriasTeste {

// A connected data module, a signed-in user and the registration windows.
// Every window shown through Modal::exibe is handed to the action registered
// for its class (what the user does in it); a window the action leaves open
// is closed as with Esc. `abertas` lists the classes shown, in order.
struct AmbienteJanelas {
    explicit AmbienteJanelas(int nivel = Sessao::AcessoTotal)
    {
        Sessao::Entra(QStringLiteral("operador"), nivel, QStringLiteral("pista"));
        for (const char* classe : {"TFrmBaterias", "TFrmCadBaterias", "TFrmCadPilotoBateria",
                                   "TFrmCampeonatos", "TFrmCadCampeonato", "TFrmLocPiloto", "TFrmLocBateria",
                                   "TFrmPilotos", "TFrmCadPilotos", "TFrmVeiculos", "TFrmCadVeiculos",
                                   "TFrmCategorias", "TFrmCadCategorias", "TFrmMarcas", "TFrmCadMarcas"}) {
            if (QWidget* w = CriaJanelaCadastros(QString::fromLatin1(classe)))
                Janelas::registra(w);
        }
        Modal::instala([this](QDialog* d) {
            const QString classe = QString::fromLatin1(d->metaObject()->className());
            abertas << classe;
            if (const auto acao = acoes.value(classe))
                acao(d);
        });
    }
    ~AmbienteJanelas()
    {
        Modal::instala({});
        Janelas::destroiTodas();
        Sessao::Sai();
    }
    AmbienteJanelas(const AmbienteJanelas&) = delete;
    AmbienteJanelas& operator=(const AmbienteJanelas&) = delete;

    Database& db() { return amb.dm->db; }
    TDM& dm() { return *amb.dm; }
    Mensagens::MensagensRoteiro& mensagens() { return amb.mensagens; }

    AmbienteDM amb;
    QHash<QString, std::function<void(QDialog*)>> acoes;
    QStringList abertas;
};

} // namespace BateriasTeste

#endif
