#include "ui/maintenance/BackupPrincipal.h"

#include "core/data/TDM.h"
#include "core/maintenance/ExecucaoBackup.h"
#include "ui/common/Protegido.h"
#include "ui/maintenance/DialogoArquivo.h"
#include "ui/shell/Imagens.h"
#include "ui/shell/TForm1.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

int PosicaoSeta(int x, int larguraSeta, int larguraCaminho)
{
    const int proximo = x + 10;
    if (proximo + larguraSeta > larguraCaminho)
        return qMax(0, x - 50);
    return proximo;
}

Backup::Tela TelaBackup(TForm1& principal)
{
    QPointer<TForm1> f(&principal);
    Backup::Tela tela;
    tela.figuras = [f](bool restauracao) {
        if (!f)
            return;
        f->ImagemOrigem()->setPixmap(restauracao ? Imagens::Disquete() : Imagens::Computador());
        f->ImagemDestino()->setPixmap(restauracao ? Imagens::Computador() : Imagens::Disquete());
    };
    tela.painel = [f](bool visivel) {
        if (!f)
            return;
        QWidget* painel = f->PainelBackup();
        if (visivel) {
            f->BarraBackup()->setValue(0);
            f->ImagemSeta()->move(0, f->ImagemSeta()->y());
            painel->show();
            painel->raise();
            f->Timer2()->start();
        } else {
            f->Timer2()->stop();
            painel->hide();
        }
        QCoreApplication::processEvents();
    };
    tela.comandos = [f](bool habilitados) {
        if (!f)
            return;
        if (habilitados)
            f->AbilitaTudo();
        else
            f->DesabilitaParaBackup();
    };
    tela.cursor = [](bool ocupado) {
        if (ocupado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    // The window is repainted while the copy runs on its thread.
    tela.rotulo = [f](const QString& texto) {
        if (f)
            f->RotuloBackup()->setText(texto);
        QCoreApplication::processEvents();
    };
    tela.barra = [f](int percentual) {
        if (f)
            f->BarraBackup()->setValue(percentual);
        QCoreApplication::processEvents();
    };
    tela.escolheArquivo = [f] {
        const QString atual = DM().config.CaminhoBackup;
        const QString pasta = QFileInfo(atual).isAbsolute() ? QFileInfo(atual).absolutePath() : QString();
        return DialogoArquivo::abre(f, pasta, QStringLiteral("Arquivos de backup (*.bkp*)"));
    };
    return tela;
}

void InstalaBackup(TForm1& principal)
{
    QPointer<TForm1> f(&principal);
    QObject::connect(principal.Timer2(), &QTimer::timeout, &principal, [f] {
        QLabel* seta = f->ImagemSeta();
        const QWidget* caminho = seta->parentWidget();
        seta->move(PosicaoSeta(seta->x(), seta->width(), caminho ? caminho->width() : 0), seta->y());
    });

    TForm1::Acoes& acoes = TForm1::acoes();
    acoes.gerarBackup = [f] {
        if (f)
            Protegido([&] { Backup::GerarBackup(DM(), TelaBackup(*f)); });
    };
    acoes.restaurarBackup = [f] {
        if (f)
            Protegido([&] { Backup::RestaurarBackup(DM(), TelaBackup(*f)); });
    };
    // Nothing here may keep the program from closing.
    acoes.backupAutomatico = [f] {
        if (f)
            Protegido([&] { Backup::BackupAoSair(DM(), TelaBackup(*f)); });
    };
}
