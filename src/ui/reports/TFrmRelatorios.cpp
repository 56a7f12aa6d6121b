#include "ui/reports/TFrmRelatorios.h"

#include "core/common/Mensagens.h"
#include "core/common/Programa.h"
#include "core/data/Configuracao.h"
#include "core/data/IniFile.h"
#include "core/data/TDM.h"
#include "core/reports/Empresa.h"
#include "core/reports/Envio.h"
#include "ui/common/Modal.h"
#include "ui/documents/DialogoSalvar.h"

#include <QAction>
#include <QDate>
#include <QInputDialog>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

using namespace Relatorios;

namespace {

QPageLayout::Orientation orientacaoDe(Orientacao o)
{
    return o == Orientacao::Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A file name made of the title's letters.
QString nomeSugerido(const QString& titulo, Formato formato)
{
    QString nome;
    for (const QChar c : titulo)
        nome += c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ? c : QLatin1Char(' ');
    nome = nome.simplified();
    if (nome.isEmpty())
        nome = QStringLiteral("Relatorio");
    return nome + QLatin1Char('.') + ExtensaoFormato(formato);
}

} // namespace

TFrmRelatorios::TFrmRelatorios(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Relatórios"));
}

TFrmRelatorios::~TFrmRelatorios() = default;

void TFrmRelatorios::DataSource1(QVector<Linha> linhas, Contexto contexto)
{
    m_linhas = std::move(linhas);
    m_contexto = contexto;
}

void TFrmRelatorios::PreparaPaginas(const Layout& layout, const QString& titulo)
{
    Quadro q;
    q.titulo = titulo;
    q.geradoEm = QDate::currentDate();
    if (TDM* dm = TDM::instancia(); dm && dm->db.aberto()) {
        q.empresa = NomeEmpresa(dm->db);
        if (dm->TEventos.isOpen() && dm->TEventos.linhaAtual() >= 0)
            q.evento = dm->TEventos.asString(QStringLiteral("descricao"));
    }
    m_preparado = Relatorios::Prepara(layout, m_linhas, m_contexto, q);
    m_impresso = ImpressoDe(m_preparado, titulo);
}

void TFrmRelatorios::Prepara(const Layout& layout, const QString& titulo)
{
    PreparaPaginas(layout, titulo);
    exibe();
}

void TFrmRelatorios::Mostra(std::unique_ptr<Impresso> impresso)
{
    m_preparado = Preparado();
    m_impresso = std::move(impresso);
    exibe();
}

void TFrmRelatorios::exibe()
{
    const QString titulo = m_impresso->titulo();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(orientacaoDe(m_impresso->orientacao()));
    impressora.setFullPage(true);
    impressora.setDocName(titulo);

    // In front of the list it was asked from, which stays where it was.
    QPrintPreviewDialog previa(&impressora, Modal::janelaDeOrigem(this));
    previa.setWindowTitle(titulo);
    connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { imprime(p); });
    if (QToolBar* barra = previa.findChild<QToolBar*>()) {
        barra->addSeparator();
        // Saving: one entry per output that makes sense for what is shown.
        auto* salvar = new QToolButton(barra);
        salvar->setText(QStringLiteral("Salvar"));
        salvar->setObjectName(QStringLiteral("salvar"));
        salvar->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(salvar);
        for (Formato f : m_impresso->formatos()) {
            if (f == Formato::Txt)
                continue;  // the dot-matrix entry saves the text
            QAction* a = menu->addAction(NomeFormato(f));
            a->setObjectName(QStringLiteral("salvar_") + ExtensaoFormato(f));
            connect(a, &QAction::triggered, this, [this, f, &previa] { salvaComo(f, &previa); });
        }
        salvar->setMenu(menu);
        barra->addWidget(salvar);
        if (m_impresso->formatos().contains(Formato::Txt)) {
            QAction* matricial = barra->addAction(NomeFormato(Formato::Txt));
            matricial->setObjectName(QStringLiteral("matricial"));
            connect(matricial, &QAction::triggered, this, [this, &previa] { escolheMatricial(&previa); });
        }
        QAction* enviar = barra->addAction(QStringLiteral("Enviar"));
        enviar->setObjectName(QStringLiteral("enviar"));
        connect(enviar, &QAction::triggered, this, [this] { envia(); });
    }
    Modal::exibe(&previa);
}

OpcoesSaida TFrmRelatorios::opcoes() const
{
    OpcoesSaida o;
    const IniFile ini(Configuracao::ArquivoIni(PastaPrograma()));
    o.codificacao = ini.readString(QStringLiteral("Config"), QStringLiteral("CodificacaoMatricial"),
                                   CodificacaoMatricialPadrao());
    return o;
}

bool TFrmRelatorios::salvaComo(Formato formato, QWidget* pai)
{
    if (!m_impresso)
        return false;
    const QString extensao = ExtensaoFormato(formato);
    const QString arquivo = DialogoSalvar::salva(pai ? pai : this, QStringLiteral("Salvar como"),
                                                 nomeSugerido(m_impresso->titulo(), formato),
                                                 QStringLiteral("%1 (*.%2)").arg(NomeFormato(formato), extensao),
                                                 extensao);
    if (arquivo.isEmpty())
        return false;
    const QString erro = m_impresso->salva(formato, arquivo, opcoes());
    if (!erro.isEmpty()) {
        Mensagens::erro(erro);
        return false;
    }
    return true;
}

QString TFrmRelatorios::opcaoArquivoTexto()
{
    return QStringLiteral("Salvar em arquivo texto (.txt)");
}

void TFrmRelatorios::escolheMatricial(QWidget* pai)
{
    QStringList opcoesLista = Envio::Impressoras();
    opcoesLista.append(opcaoArquivoTexto());
    bool ok = false;
    const QString escolha = QInputDialog::getItem(pai, NomeFormato(Formato::Txt), QStringLiteral("Imprimir em:"),
                                                  opcoesLista, 0, false, &ok);
    if (!ok || escolha.isEmpty())
        return;
    imprimeMatricial(escolha == opcaoArquivoTexto() ? QString() : escolha, pai);
}

bool TFrmRelatorios::imprimeMatricial(const QString& impressora, QWidget* pai)
{
    if (!m_impresso)
        return false;
    if (impressora.isEmpty())
        return salvaComo(Formato::Txt, pai);
    const QString erro = Envio::ImprimeBruto(impressora, m_impresso->bytes(Formato::Txt, opcoes()),
                                             m_impresso->titulo());
    if (!erro.isEmpty()) {
        Mensagens::erro(erro);
        return false;
    }
    return true;
}

bool TFrmRelatorios::envia()
{
    if (!m_impresso)
        return false;
    const QString erro = Envio::EnviaPorEmail(*m_impresso);
    if (!erro.isEmpty()) {
        Mensagens::erro(erro);
        return false;
    }
    return true;
}

bool TFrmRelatorios::salvaPdf(const QString& arquivo) const
{
    return m_impresso && SalvaPdf(*m_impresso, arquivo).isEmpty();
}

void TFrmRelatorios::imprime(QPrinter* impressora) const
{
    if (!m_impresso)
        return;
    QPainter painter;
    if (!painter.begin(impressora))
        return;
    m_impresso->desenha(painter, *impressora);
    painter.end();
}
