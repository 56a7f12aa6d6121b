#include "ui/documents/Termo.h"

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "core/documents/Rtf.h"
#include "core/documents/TermoImpresso.h"
#include "core/documents/Termos.h"
#include "core/registrations/Pilotos.h"
#include "ui/reports/TFrmRelatorios.h"
#include "ui/shell/Janelas.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace Termo {

namespace {

// The filled document of the current inscription, or an empty text after a
// refused step (its message already shown).
QString documento(Tipo tipo)
{
    TDM& dm = DM();
    if (!dm.TBaterias.isOpen() || dm.TBaterias.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Não existem baterias cadastradas para o evento selecionado!"));
        return {};
    }
    if (!dm.QPilotosBateria.isOpen() || dm.QPilotosBateria.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Não existem pilotos cadastrados para a bateria selecionada!"));
        return {};
    }
    AbrePilotos(dm.TPilotos);
    if (!dm.TPilotos.locate(QStringLiteral("id"), dm.QPilotosBateria.field(QStringLiteral("idpiloto")))) {
        Mensagens::informacao(QStringLiteral("Dados do piloto não localizados!"));
        return {};
    }
    Termos::AbreModelosDoTipo(dm.QAux, int(tipo));
    if (dm.QAux.isEmpty()) {
        Mensagens::informacao(QStringLiteral("Modelo não localizados!"));
        return {};
    }
    const QString modelo = Termos::NormalizaLinhas(dm.QAux.asString(QStringLiteral("modelo")));
    return Termos::NormalizaLinhas(Termos::AlteraTexto(modelo, Termos::ContextoAtual(dm), dm.db));
}

} // namespace

void Pagina(QTextDocument& doc, const QSizeF& pagina) { PaginaTermo(doc, pagina); }

void Desenha(const QString& rtf, QPrinter* impressora)
{
    impressora->setFullPage(true);
    impressora->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(impressora);
    if (!painter.isActive())
        return;
    ImpressoDeTermo(rtf, QString())->desenha(painter, *impressora);
}

void Imprime(Tipo tipo)
{
    const QString rtf = documento(tipo);
    if (rtf.isEmpty())
        return;
    // The same preview as the reports: print, save in every output that
    // makes sense for a document, and send.
    TFrmRelatorios* janela = Janelas::obtem<TFrmRelatorios>();
    std::unique_ptr<TFrmRelatorios> propria;
    if (!janela) {
        propria = std::make_unique<TFrmRelatorios>();
        janela = propria.get();
    }
    janela->Mostra(ImpressoDeTermo(rtf, tipo == Menor ? QStringLiteral("TERMO DE RESPONSABILIDADE - MENOR DE IDADE")
                                                      : QStringLiteral("TERMO DE RESPONSABILIDADE")));
}

void OfereceAposInscricao()
{
    if (!Mensagens::confirma(QStringLiteral("Emitir termo de responsabilidade?")))
        return;
    const QVariant idade = DM().QPilotosBateria.field(QStringLiteral("idade"));
    Imprime(!idade.isNull() && idade.toInt() < 18 ? Menor : Adulto);
}

} // namespace Termo
