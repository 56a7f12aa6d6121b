#include "ui/data/TFrmAlteraBanco.h"

#include "core/common/Mensagens.h"
#include "core/common/Programa.h"
#include "core/data/AlteraBanco.h"
#include "core/data/TDM.h"
#include "core/maintenance/ExecucaoBackup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TFrmAlteraBanco::TFrmAlteraBanco(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_rotulo(new QLabel(this))
    , m_barra(new QProgressBar(this))
    , m_timer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Alterações do banco de dados..."));
    setModal(true);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setFamilies({QStringLiteral("Courier New"), fixa.family()});
    m_rotulo->setFont(fixa);
    m_rotulo->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QString(53, QLatin1Char('m'))) + 8);
    m_barra->setObjectName(QStringLiteral("barra"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rotulo);
    layout->addWidget(m_barra);
    setFixedSize(sizeHint());
    m_timer->setSingleShot(true);
    m_timer->setInterval(1500);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        ExecutaScript();
    });
}

void TFrmAlteraBanco::Executa(Database& db)
{
    m_db = &db;
    m_arquivo = PastaPrograma() + QStringLiteral("trevolk.sql");
    m_concluido = false;
    exec();
}

void TFrmAlteraBanco::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Mensagens::informacao(QStringLiteral("Algumas alterações no banco de dados são necessárias!"));
    m_timer->start();
}

void TFrmAlteraBanco::ExecutaScript()
{
    if (!m_db)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AlteraBanco::Opcoes opcoes;
    const QString banco = m_db->caminho();
    const QString arquivoBackup = Backup::NomeBackupAntesDoScript(DM().config, PastaPrograma(), QDateTime::currentDateTime());
    opcoes.backup = [banco, arquivoBackup](QString* arquivo, QString* erro) {
        *arquivo = arquivoBackup;
        return Backup::BackupAntesDoScript(banco, arquivoBackup, erro);
    };
    opcoes.registro = PastaPrograma() + QStringLiteral("trevolk.sql.log");
    opcoes.progresso = [this](int linha, int total, const QString& rotulo) {
        m_barra->setMaximum(total);
        m_barra->setValue(linha);
        if (!rotulo.isEmpty()) {
            m_rotulo->setText(rotulo);
            m_rotulo->repaint();
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString resumo;
    bool bem = false;
    try {
        const AlteraBanco::Resultado r = AlteraBanco::ExecutaArquivo(*m_db, m_arquivo, opcoes);
        resumo = AlteraBanco::Resumo(r);
        bem = r.confirmado && r.falhas.isEmpty();
    } catch (const DbError& e) {
        // An unreadable script: say so, leave it in place, go on.
        resumo = e.mensagem();
    }
    QApplication::restoreOverrideCursor();
    m_concluido = true;
    accept();
    if (bem)
        Mensagens::informacao(resumo);
    else
        Mensagens::aviso(resumo);
}

void TFrmAlteraBanco::reject()
{
    if (m_concluido)
        QDialog::reject();
}

void TFrmAlteraBanco::closeEvent(QCloseEvent* e)
{
    if (!m_concluido)
        e->ignore();
    else
        QDialog::closeEvent(e);
}
