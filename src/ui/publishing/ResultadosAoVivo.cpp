#include "ui/publishing/ResultadosAoVivo.h"

#include "core/common/Programa.h"
#include "core/data/TDM.h"
#include "core/publishing/CodigoQR.h"
#include "core/publishing/ConfigPublicacao.h"
#include "core/publishing/Publicador.h"
#include "ui/timing/CorridaDasJanelas.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>

namespace {

QPointer<ResultadosAoVivo> g_instancia;

QImage imagemQR(const CodigoQR& c, int escala)
{
    const int margem = 2;
    QImage img((c.lado + 2 * margem) * escala, (c.lado + 2 * margem) * escala, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < c.lado; ++y)
        for (int x = 0; x < c.lado; ++x)
            if (c.escuro(x, y))
                p.fillRect((x + margem) * escala, (y + margem) * escala, escala, escala, Qt::black);
    return img;
}

} // namespace

ResultadosAoVivo::ResultadosAoVivo(QStatusBar* barra, QObject* parent)
    : QObject(parent)
    , m_rotulo(new QLabel(barra))
    , m_codigo(new QLabel(barra))
{
    m_rotulo->setObjectName(QStringLiteral("resultadosAoVivoRotulo"));
    m_codigo->setObjectName(QStringLiteral("resultadosAoVivoQR"));
    m_rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    barra->addPermanentWidget(m_rotulo);
    barra->addPermanentWidget(m_codigo);
    m_rotulo->hide();
    m_codigo->hide();
    g_instancia = this;
}

ResultadosAoVivo::~ResultadosAoVivo() = default;

ResultadosAoVivo* ResultadosAoVivo::instancia()
{
    return g_instancia.data();
}

void ResultadosAoVivo::aplica()
{
    const ConfigPublicacao c = ConfigPublicacao::Ler(PastaPrograma());
    if (!c.ativo) {
        m_publicador.reset();
        m_endereco.clear();
        m_rotulo->hide();
        m_codigo->hide();
        return;
    }
    if (!m_publicador)
        m_publicador = std::make_unique<Publicador>(CorridaDasJanelas(DM()), Publicador::Modo::Desktop);
    if (!m_publicador->ativo() || m_publicador->porta() != c.porta) {
        m_publicador->para();
        QString erro;
        if (!m_publicador->inicia(ServidorAoVivo::Alcance::Rede, quint16(c.porta), &erro)) {
            m_endereco.clear();
            m_rotulo->setText(QStringLiteral("Resultados ao vivo: porta %1 indisponível").arg(c.porta));
            m_rotulo->setToolTip(erro);
            m_rotulo->show();
            m_codigo->hide();
            return;
        }
    }
    m_endereco = UrlResultados(EnderecoRedeLocal(), m_publicador->porta());
    m_rotulo->setText(QStringLiteral("Resultados ao vivo: ") + m_endereco);
    m_rotulo->setToolTip(QString());
    const CodigoQR qr = GeraCodigoQR(m_endereco);
    if (qr.lado > 0) {
        m_codigo->setPixmap(QPixmap::fromImage(imagemQR(qr, 1)));
        // A larger code to point a phone at, in the tool tip.
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        imagemQR(qr, 6).save(&b, "PNG");
        m_codigo->setToolTip(QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) +
                             QStringLiteral("\">"));
        m_codigo->show();
    } else {
        m_codigo->hide();
    }
    m_rotulo->show();
}

GrupoResultadosAoVivo::GrupoResultadosAoVivo(QWidget* parent)
    : QGroupBox(QStringLiteral(" Resultados ao vivo "), parent)
    , m_ativo(new QCheckBox(QStringLiteral("Publicar os resultados na rede local"), this))
    , m_porta(new QSpinBox(this))
{
    setObjectName(QStringLiteral("resultadosAoVivoGrupo"));
    m_porta->setRange(1, 65535);
    m_porta->setValue(ConfigPublicacao::kPortaPadrao);
    auto* l = new QHBoxLayout(this);
    l->addWidget(m_ativo);
    l->addStretch();
    l->addWidget(new QLabel(QStringLiteral("Porta:"), this));
    l->addWidget(m_porta);
    connect(m_ativo, &QCheckBox::toggled, m_porta, &QWidget::setEnabled);
}

void GrupoResultadosAoVivo::carrega()
{
    const ConfigPublicacao c = ConfigPublicacao::Ler(PastaPrograma());
    m_ativo->setChecked(c.ativo);
    m_porta->setValue(c.porta);
    m_porta->setEnabled(c.ativo);
}

void GrupoResultadosAoVivo::grava()
{
    ConfigPublicacao c;
    c.ativo = m_ativo->isChecked();
    c.porta = m_porta->value();
    // A file that cannot be written is not reported, as with the other settings.
    c.Gravar(PastaPrograma());
    if (ResultadosAoVivo* r = ResultadosAoVivo::instancia())
        r->aplica();
}
