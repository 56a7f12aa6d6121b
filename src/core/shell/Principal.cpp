#include "core/shell/Principal.h"

#include "core/common/Versao.h"

#include <QLocale>

namespace Principal {

QString Titulo() { return QStringLiteral("Trevolk - Sistema de Cronometragem"); }

QString TituloComVersao() { return Titulo() + QStringLiteral(" - ") + LinhaVersao(); }

namespace {
const QLocale& portugues()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}
} // namespace

QString TextoData(const QDate& data)
{
    return portugues().toUpper(portugues().toString(data, QStringLiteral("dddd ,dd/MMMM/yyyy")));
}

QString TextoHora(const QTime& hora) { return hora.toString(QStringLiteral("HH:mm")); }

QString MensagemResolucao(int largura)
{
    if (largura < 800)
        return QStringLiteral("Este sistema foi desenvolvido para resolução mínima de 800 X 600!");
    if (largura < 1024)
        return QStringLiteral("Este sistema terá melhor aparência com resulução de 1024 X 768!");
    return {};
}

QPoint PosicaoLogo(const QSize& janela, const QSize& logo)
{
    const int largura = qMin(logo.width(), janela.width());
    return {janela.width() / 2 - largura / 2, janela.height() / 2 - logo.height() / 2};
}

QPoint PosicaoCentralizada(const QSize& janela, const QSize& painel)
{
    return {janela.width() / 2 - painel.width() / 2, janela.height() / 2 - painel.height() / 2};
}

QString TextoLogoff() { return QStringLiteral("Efetuar logoff ..."); }

QString TextoLogoffDe(const QString& usuario) { return QStringLiteral("Efetuar logoff de ") + usuario; }

} // namespace Principal
