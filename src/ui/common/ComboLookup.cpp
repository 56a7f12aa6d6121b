#include "ui/common/ComboLookup.h"

#include "ui/common/BarraFerramentas.h"
#include "ui/common/Comandos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

ComboLookup::ComboLookup(Dataset* dataset, const QString& campoTexto, QWidget* parent, const QString& campoChave)
    : QComboBox(parent)
    , m_dataset(dataset)
    , m_campoTexto(campoTexto.toLower())
    , m_campoChave(campoChave.toLower())
{
    setEditable(false);
    setMaxVisibleItems(15);
    connect(m_dataset, &Dataset::recarregado, this, &ComboLookup::recarrega);
    connect(m_dataset, &Dataset::linhaInserida, this, &ComboLookup::recarrega);
    connect(m_dataset, &Dataset::linhaRemovida, this, &ComboLookup::recarrega);
    connect(m_dataset, &Dataset::linhaMudou, this, &ComboLookup::recarrega);
    connect(this, &QComboBox::currentIndexChanged, this, &ComboLookup::aoMudarIndice);
    view()->installEventFilter(this);
    // "Cadastrar": F1 in the box and the button next to it.
    m_comandos = new Comandos(this);
    m_cadastrarAcao = m_comandos->novo(QStringLiteral("Cadastrar"), QString(), {Qt::Key_F1});
    connect(m_cadastrarAcao, &QAction::triggered, this, &ComboLookup::cadastrar);
    recarrega();
}

bool ComboLookup::eventFilter(QObject* obj, QEvent* e)
{
    // The open list takes Enter as a shortcut override (and closes), or as a
    // key press where no override came first.
    if (obj == view() && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            m_avancaAoFechar = true;
    }
    return QComboBox::eventFilter(obj, e);
}

void ComboLookup::showPopup()
{
    m_avancaAoFechar = false;
    QComboBox::showPopup();
}

void ComboLookup::hidePopup()
{
    QComboBox::hidePopup();
    if (m_avancaAoFechar) {
        m_avancaAoFechar = false;
        // Once the entry is taken and the focus is back in the box.
        QTimer::singleShot(0, this, [this] {
            if (window()->focusWidget() == this)
                focusNextChild();
        });
    }
}

QVariant ComboLookup::chave() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

bool ComboLookup::selecionaChave(const QVariant& chave)
{
    int indice = -1;
    if (chave.isValid() && !chave.isNull()) {
        for (int i = 0; i < count(); ++i) {
            if (itemData(i).toLongLong() == chave.toLongLong()) {
                indice = i;
                break;
            }
        }
    }
    m_interno = true;
    setCurrentIndex(indice);
    m_interno = false;
    return indice >= 0;
}

void ComboLookup::limpa() { selecionaChave(QVariant()); }

void ComboLookup::recarrega()
{
    const QVariant atual = chave();
    m_interno = true;
    clear();
    for (int i = 0; i < m_dataset->rowCount(); ++i)
        addItem(m_dataset->valor(i, m_campoTexto).toString(), m_dataset->valor(i, m_campoChave));
    m_interno = false;
    selecionaChave(atual);
}

void ComboLookup::aoMudarIndice(int indice)
{
    if (m_interno)
        return;
    const QVariant k = indice < 0 ? QVariant() : itemData(indice);
    if (m_moveDataset && !k.isNull()) {
        m_interno = true;
        m_dataset->locate(m_campoChave, k);
        m_interno = false;
    }
    Q_EMIT escolheu(k);
}

void ComboLookup::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier && m_comandos->dispara(e->key())) {
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && e->modifiers() == Qt::NoModifier) {
        if (currentIndex() >= 0)
            setCurrentIndex(-1);
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

QToolButton* ComboLookup::criaBotaoCadastrar(QWidget* parent)
{
    QToolButton* b = NovoBotao(m_cadastrarAcao, style()->standardIcon(QStyle::SP_FileIcon), parent);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
