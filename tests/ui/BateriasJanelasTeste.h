#pragma once
// The window part of the heat and inscription tests: a connected data
// module, a signed-in user, the registration windows and a stand-in for the
// user in modal windows (the rows come from support/BateriasTeste.h).

#include "core/shell/Sessao.h"
#include "support/BateriasTeste.h"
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
