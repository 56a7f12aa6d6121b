#pragma once
// Inscriptions of drivers in heats: the start position proposed for a new one,
// the checks of "Salvar" in their order, adding the same driver to another heat
// of the event, and the statements of the driver's inscriptions in the event.
//
// Within one heat each driver, each race number, each transponder and each
// start position other than 0 occurs at most once.

#include "core/data/Database.h"
#include "core/data/Dataset.h"

#include <QString>
#include <QVariant>

namespace Inscricao {

// One more than the highest start position in use in the heat; 1 in a heat
// without inscriptions (gaps are not filled).
qint64 ProximaPosicaoLargada(Database& db, qint64 idbateria);

// A whole number typed in the start-position field; null when empty or not a whole number.
QVariant LeInteiro(const QString& texto);

enum class Campo { Nenhum, Ordem, Piloto, Veiculo, Numero, Transponder };

// What the inscription editor holds when "Salvar" is chosen.
struct Dados {
    qint64 id = 0; // 0 or less while the inscription is new
    qint64 idbateria = 0;
    QVariant posicaolargada;
    QVariant idpiloto;
    QVariant idveiculo;
    QString numero;
    QString transponder; // as typed; empty when the car has none
};

struct Checagem {
    Campo campo = Campo::Nenhum; // field that takes the focus on a refusal
    QString mensagem;            // the refusal's text (information, OK)
    bool ok() const { return campo == Campo::Nenhum; }
};

// The checks of "Salvar", stopping at the first that fails: start position 0
// or more, a driver, a vehicle, a number, the start position free in the heat
// (0 never collides), the driver not yet in the heat, the number free in the
// heat, the transponder (when given) a whole number from 1 to 4294967295 and
// free in the heat. The inscription's own id is left out when it is not new.
// The category is optional and not checked.
Checagem Checa(Database& db, const Dados& dados);

// The transponder a typed text names: null for an empty text, and for a text
// that is no whole number from 1 to 4294967295 (the decoders' range).
QVariant LeTransponder(const QString& texto);

// The transponder of the driver's most recent inscription that has one (null
// when none): proposed for a new inscription of the driver.
QVariant TransponderAnterior(Database& db, qint64 idpiloto);

// The driver's inscriptions in the heats of an event, by heat description
// (bound values: the driver's id, the event's id).
QString SqlInscricoesDoPiloto();
// The same columns and no row, for a new inscription.
QString SqlNenhumaInscricao();
// Opens `inscricoes` on the driver's inscriptions in the heats of event
// `idevento` (SqlInscricoesDoPiloto). Throws DbError.
void AbreInscricoesDoPiloto(Dataset& inscricoes, const QVariant& idpiloto, const QVariant& idevento);
// Opens `inscricoes` with the same columns and no row (SqlNenhumaInscricao).
// Throws DbError.
void AbreSemInscricoes(Dataset& inscricoes);

// Refusal of "Adicionar" while the inscription in the editor is new.
QString TextoAdicionarSemSalvar();
// Confirmation of removing the driver from a heat of the driver's grid.
QString TextoConfirmaExclusao(const QString& bateria);

// The inscription in the editor, as it stands, copied to another heat.
struct Origem {
    QVariant idpiloto;
    QVariant idveiculo;
    QVariant numero;
    QVariant equipe;
    QVariant transponder;
};

struct Adicao {
    qint64 id = 0;    // the new inscription
    QString mensagem; // refusal (information, OK); empty on success
    bool ok() const { return mensagem.isEmpty(); }
};

// Inscribes the driver of `origem` in the heat `idbateria` with the same
// vehicle, number and team and no category, at the heat's next start
// position. Refused when the driver is already in that heat. The number is
// copied without the uniqueness check of "Salvar"; the transponder only when
// no other car of that heat carries it.
Adicao Adiciona(Database& db, const Origem& origem, qint64 idbateria);

// Removes one inscription; its passings go with it.
void Exclui(Database& db, qint64 id);

// Opens `inscricao` (the inscriptions table's dataset) on inscription `id`,
// or with no row for a new one. Throws DbError.
void Abre(Dataset& inscricao, const QVariant& id);
void AbreVazia(Dataset& inscricao);

// The choices of the inscription window: every vehicle and every category
// by description. Throws DbError.
void AbreVeiculos(Dataset& veiculos);
void AbreCategorias(Dataset& categorias);
// Whether inscription `id` is still stored. Throws DbError.
bool Existe(Database& db, const QVariant& id);
// The driver's name of inscription `id` (empty when none). Throws DbError.
QString NomePiloto(Database& db, const QVariant& id);

} // namespace Inscricao
