#include "ui/maintenance/OnlinePrincipal.h"

#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "core/common/Versao.h"
#include "core/maintenance/Atualizacao.h"
#include "core/maintenance/Suporte.h"
#include "ui/common/Protegido.h"
#include "ui/shell/Janelas.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TFrmEvolucao.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <limits>
#include <memory>

Online::Progresso ProgressoEvolucao(TFrmEvolucao& janela)
{
    QPointer<TFrmEvolucao> j(&janela);
    // A QProgressBar counts in int: larger files are shown in scaled units.
    auto escala = std::make_shared<qint64>(1);
    Online::Progresso p;
    p.janela = [j](bool visivel) {
        if (!j)
            return;
        if (visivel) {
            j->Barra2()->setValue(0);
            j->Barra3()->setValue(0);
            j->show();
            j->raise();
        } else {
            j->hide();
        }
        QCoreApplication::processEvents();
    };
    p.texto = [j](const QString& texto) {
        if (j)
            j->Rotulo()->setText(texto);
        QCoreApplication::processEvents();
    };
    p.etapa = [j](int etapa) {
        if (j)
            j->Barra3()->setValue(etapa);
        QCoreApplication::processEvents();
    };
    p.maximo = [j, escala](qint64 maximo) {
        *escala = 1;
        while (maximo / *escala > std::numeric_limits<int>::max())
            *escala *= 1024;
        if (j)
            j->Barra2()->setRange(0, int(maximo / *escala));
    };
    p.transferido = [j, escala](qint64 feitos) {
        if (j)
            j->Barra2()->setValue(int(qMin<qint64>(feitos / *escala, j->Barra2()->maximum())));
        QCoreApplication::processEvents();
    };
    p.cursor = [](bool ocupado) {
        if (ocupado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    return p;
}

void InstalaOnline(TForm1& principal)
{
    Q_UNUSED(principal)
    TForm1::Acoes& acoes = TForm1::acoes();
    acoes.enviarBanco = [] {
        auto* janela = Janelas::obtem<TFrmEvolucao>();
        if (!janela)
            return;
        Protegido([&] {
            Online::EnviarBanco(DM(), Online::Enderecos::Ler(PastaPrograma()), ProgressoEvolucao(*janela));
        });
    };
    acoes.verificarVersoes = [] {
        auto* janela = Janelas::obtem<TFrmEvolucao>();
        if (!janela)
            return;
        // The update replaces the files of the folder the program runs from
        // and starts it again with the same arguments.
        Online::Programa programa;
        programa.arquivo = QCoreApplication::applicationFilePath();
        programa.pasta = QCoreApplication::applicationDirPath();
        programa.argumentos = QCoreApplication::arguments().mid(1);
        Protegido([&] {
            Online::VerificarNovasVersoes(Online::Enderecos::Ler(PastaPrograma()), LinhaVersao(), programa,
                                          ProgressoEvolucao(*janela));
        });
    };
}
