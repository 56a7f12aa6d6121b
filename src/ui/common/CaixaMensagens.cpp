#include "ui/common/CaixaMensagens.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Mensagens;

Resposta CaixaMensagens::mostra(Tipo tipo, Botoes botoes, const QString& texto)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(texto);
    switch (tipo) {
    case Tipo::Informacao:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Informação"));
        break;
    case Tipo::Aviso:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Aviso"));
        break;
    case Tipo::Erro:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Erro"));
        break;
    case Tipo::Confirmacao:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirmação"));
        break;
    }
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    QPushButton* sim = nullptr;
    QPushButton* nao = nullptr;
    switch (botoes) {
    case Botoes::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case Botoes::OkCancela:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancela = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(cancela);
        break;
    case Botoes::SimNao:
        sim = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        nao = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        box.setDefaultButton(sim);
        box.setEscapeButton(nao);
        break;
    }
    box.exec();
    const auto* clicado = box.clickedButton();
    if (clicado == sim)
        return Resposta::Sim;
    if (clicado == nao)
        return Resposta::Nao;
    if (clicado == cancela)
        return Resposta::Cancela;
    return botoes == Botoes::SimNao ? Resposta::Nao : Resposta::Ok;
}
