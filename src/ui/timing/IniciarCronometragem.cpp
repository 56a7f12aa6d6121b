#include "ui/timing/IniciarCronometragem.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/timing/Cronometragem.h"
#include "ui/common/Modal.h"
#include "ui/shell/Janelas.h"
#include "ui/timing/TFrmDisplay.h"
#include "ui/timing/TFrmDisplay2.h"

#include <QGuiApplication>
#include <QScreen>

void IniciarCronometragem()
{
    TDM& dm = DM();
    const AberturaCronometragem abertura = VerificaAbertura(dm.TBaterias, dm.QPilotosBateria);
    if (abertura != AberturaCronometragem::Abre) {
        Mensagens::informacao(MensagemAbertura(abertura));
        return;
    }
    // The spectator display first, without waiting; then the timing window.
    if (AbreDisplaySecundario(dm.config.DisplaySecundario, int(QGuiApplication::screens().size()))) {
        if (auto* display2 = Janelas::obtem<TFrmDisplay2>())
            display2->Exibe();
    }
    if (auto* display = Janelas::obtem<TFrmDisplay>())
        Modal::exibe(display);
}
