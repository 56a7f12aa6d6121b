#include "ui/shell/Inicio.h"

#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "ui/common/CaixaMensagens.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int Inicia(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevolk"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trevolk - Sistema de Cronometragem"));
    EscolhePastaPrograma(QApplication::arguments().mid(1), QApplication::applicationDirPath());
    QDir::setCurrent(PastaPrograma());

    CaixaMensagens caixa;
    Mensagens::instala(&caixa);

    TDM dm;
    dm.ganchos.cursorOcupado = [](bool ocupado) {
        if (ocupado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    dm.DataModuleCreate();

    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Trevolk - Sistema de Cronometragem"));
    janela.setCentralWidget(new QLabel(QStringLiteral("Trevolk"), &janela));
    janela.resize(800, 600);
    janela.show();
    const int codigo = QApplication::exec();
    dm.db.fecha();
    Mensagens::instala(nullptr);
    return codigo;
}
