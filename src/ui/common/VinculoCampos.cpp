#include "ui/common/VinculoCampos.h"

#include "core/common/Formatos.h"
#include "core/common/Mensagens.h"
#include "core/data/TDM.h"
#include "ui/common/CampoMascara.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

void FocaCampo(QWidget* campo)
{
    if (!campo)
        return;
    // Outermost tab first, so every page on the way is shown.
    QList<QPair<QTabWidget*, QWidget*>> abas;
    for (QWidget* w = campo; w && !w->isWindow(); w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pilha)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(pilha->parentWidget()))
            abas.prepend({tabs, w});
    }
    for (const auto& [tabs, pagina] : abas)
        tabs->setCurrentWidget(pagina);
    campo->setFocus(Qt::OtherFocusReason);
    if (auto* le = qobject_cast<QLineEdit*>(campo); le && le->inputMask().isEmpty())
        le->selectAll();
}

namespace {
bool vazioOuNulo(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().isEmpty(); }

QString textoDoCampo(const QLineEdit* le)
{
    if (auto* m = qobject_cast<const CampoMascara*>(le))
        return m->valor();
    return le->text();
}

QVariant nuloSeVazio(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

QString textoReal(double v)
{
    QString t = QString::number(v, 'g', 15);
    t.replace(u'.', u',');
    return t;
}
} // namespace

VinculoCampos::VinculoCampos(QObject* parent)
    : QObject(parent)
{
}

void VinculoCampos::adiciona(const Vinculo& v)
{
    m_vinculos.append(v);
    v.campo->installEventFilter(this);
}

const VinculoCampos::Vinculo* VinculoCampos::vinculoDe(const QObject* campo) const
{
    for (const Vinculo& v : m_vinculos)
        if (v.campo == campo)
            return &v;
    return nullptr;
}

QWidget* VinculoCampos::campo(const QString& coluna) const
{
    for (const Vinculo& v : m_vinculos)
        if (v.coluna == coluna.toLower())
            return v.campo;
    return nullptr;
}

void VinculoCampos::escreve(const QString& coluna, const QVariant& valor)
{
    if (m_carregando || !m_dataset || !m_dataset->emEdicao())
        return;
    const QVariant atual = m_dataset->field(coluna);
    if (vazioOuNulo(atual) && vazioOuNulo(valor))
        return;
    if (!vazioOuNulo(atual) && !vazioOuNulo(valor) && atual == valor)
        return;
    m_dataset->setField(coluna, valor);
}

void VinculoCampos::texto(QLineEdit* campo, const QString& coluna, Caixa caixa)
{
    Vinculo v(campo, coluna, Tipo::Texto);
    v.caixa = caixa;
    adiciona(v);
    connect(campo, &QLineEdit::textEdited, this, [this, campo, caixa, c = v.coluna] {
        if (caixa == Caixa::Maiusculas) {
            const QString maiusculo = campo->text().toUpper();
            if (maiusculo != campo->text()) {
                const int pos = campo->cursorPosition();
                campo->setText(maiusculo);
                campo->setCursorPosition(pos);
            }
        }
        escreve(c, nuloSeVazio(textoDoCampo(campo)));
    });
}

void VinculoCampos::data(CampoMascara* campo, const QString& coluna, RegraData regra, const QString& formato)
{
    Vinculo v(campo, coluna, Tipo::Data);
    v.regra = regra;
    v.formato = formato;
    adiciona(v);
}

void VinculoCampos::inteiro(QLineEdit* campo, const QString& coluna)
{
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), campo));
    adiciona(Vinculo(campo, coluna, Tipo::Inteiro));
    connect(campo, &QLineEdit::textEdited, this, [this, campo, c = coluna.toLower()] {
        bool ok = false;
        const qlonglong n = campo->text().toLongLong(&ok);
        escreve(c, ok ? QVariant(n) : QVariant());
    });
}

void VinculoCampos::real(QLineEdit* campo, const QString& coluna)
{
    campo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,12}([,.]\\d{0,6})?")), campo));
    adiciona(Vinculo(campo, coluna, Tipo::Real));
    connect(campo, &QLineEdit::textEdited, this, [this, campo, c = coluna.toLower()] {
        QString t = campo->text();
        t.replace(u',', u'.');
        bool ok = false;
        const double n = t.toDouble(&ok);
        escreve(c, ok ? QVariant(n) : QVariant());
    });
}

void VinculoCampos::memo(QPlainTextEdit* campo, const QString& coluna, int maximo)
{
    Vinculo v(campo, coluna, Tipo::Memo);
    v.maximo = maximo;
    adiciona(v);
    connect(campo, &QPlainTextEdit::textChanged, this, [this, campo, maximo, c = v.coluna] {
        if (m_carregando)
            return;
        QString t = campo->toPlainText();
        if (maximo > 0 && t.size() > maximo) {
            t.truncate(maximo);
            const QSignalBlocker bloqueio(campo);
            campo->setPlainText(t);
            campo->moveCursor(QTextCursor::End);
        }
        escreve(c, nuloSeVazio(t));
    });
}

void VinculoCampos::opcoes(QComboBox* campo, const QString& coluna)
{
    adiciona(Vinculo(campo, coluna, Tipo::Opcoes));
    connect(campo, &QComboBox::currentIndexChanged, this, [this, campo, c = coluna.toLower()](int i) {
        escreve(c, i < 0 ? QVariant() : QVariant(campo->itemText(i)));
    });
}

void VinculoCampos::mostra(const Vinculo& v)
{
    if (!v.campo || !m_dataset)
        return;
    const QVariant valor = m_dataset->field(v.coluna);
    const bool nulo = valor.isNull() || !valor.isValid();
    switch (v.tipo) {
    case Tipo::Texto:
        if (auto* m = qobject_cast<CampoMascara*>(v.campo.data()))
            m->defineValor(nulo ? QString() : valor.toString());
        else
            static_cast<QLineEdit*>(v.campo.data())->setText(nulo ? QString() : valor.toString());
        break;
    case Tipo::Data:
        static_cast<CampoMascara*>(v.campo.data())
            ->defineValor(nulo ? QString() : FormataDataHora(v.formato, valor.toDouble()));
        break;
    case Tipo::Inteiro:
        static_cast<QLineEdit*>(v.campo.data())->setText(nulo ? QString() : QString::number(valor.toLongLong()));
        break;
    case Tipo::Real:
        static_cast<QLineEdit*>(v.campo.data())->setText(nulo ? QString() : textoReal(valor.toDouble()));
        break;
    case Tipo::Memo:
        static_cast<QPlainTextEdit*>(v.campo.data())->setPlainText(nulo ? QString() : valor.toString());
        break;
    case Tipo::Opcoes: {
        auto* cb = static_cast<QComboBox*>(v.campo.data());
        cb->setCurrentIndex(nulo ? -1 : cb->findText(valor.toString()));
        break;
    }
    }
}

void VinculoCampos::carrega()
{
    m_carregando = true;
    for (const Vinculo& v : m_vinculos)
        mostra(v);
    m_carregando = false;
}

bool VinculoCampos::gravaUm(const Vinculo& v)
{
    if (!v.campo || !m_dataset || !m_dataset->emEdicao())
        return true;
    switch (v.tipo) {
    case Tipo::Texto: {
        auto* le = static_cast<QLineEdit*>(v.campo.data());
        if (le->inputMask().isEmpty() && !le->isReadOnly() && le->text() != le->text().trimmed())
            le->setText(le->text().trimmed());
        escreve(v.coluna, nuloSeVazio(textoDoCampo(le)));
        return true;
    }
    case Tipo::Data: {
        auto* m = static_cast<CampoMascara*>(v.campo.data());
        if (m->vazio()) {
            escreve(v.coluna, QVariant());
        } else if (v.regra == RegraData::Tolerante) {
            TDM::DefineTextoData(*m_dataset, v.coluna, m->textoCompleto());
        } else {
            DataHora t = 0;
            if (!LeDataHora(m->valor(), &t))
                return false;
            escreve(v.coluna, t);
        }
        // The field shows what was stored: an emptied date shows the bare mask.
        m_carregando = true;
        mostra(v);
        m_carregando = false;
        return true;
    }
    case Tipo::Inteiro:
    case Tipo::Real: {
        auto* le = static_cast<QLineEdit*>(v.campo.data());
        Q_EMIT le->textEdited(le->text());
        return true;
    }
    case Tipo::Memo: {
        auto* pt = static_cast<QPlainTextEdit*>(v.campo.data());
        escreve(v.coluna, nuloSeVazio(pt->toPlainText()));
        return true;
    }
    case Tipo::Opcoes: {
        auto* cb = static_cast<QComboBox*>(v.campo.data());
        escreve(v.coluna, cb->currentIndex() < 0 ? QVariant() : QVariant(cb->currentText()));
        return true;
    }
    }
    return true;
}

void VinculoCampos::recusaData(const Vinculo& v)
{
    auto* m = static_cast<CampoMascara*>(v.campo.data());
    m_recusando = true;
    Mensagens::erro(QStringLiteral("'") + m->valor() + QStringLiteral("' não é uma data válida"));
    m_recusando = false;
    FocaCampo(m);
}

bool VinculoCampos::grava()
{
    for (const Vinculo& v : m_vinculos) {
        if (!gravaUm(v)) {
            recusaData(v);
            return false;
        }
    }
    return true;
}

bool VinculoCampos::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() != QEvent::FocusOut || m_recusando)
        return false;
    const Vinculo* v = vinculoDe(obj);
    if (!v || v->tipo != Tipo::Data || !v->campo)
        return false;
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !v->campo->window()->isVisible())
        return false;
    if (!gravaUm(*v)) {
        // The focus is moving right now: refuse once it has settled, then
        // bring it back to the field.
        QPointer<QWidget> campo = v->campo;
        const Vinculo copia = *v;
        QTimer::singleShot(0, this, [this, campo, copia] {
            if (campo && campo->window()->isVisible() && !m_recusando)
                recusaData(copia);
        });
    }
    return false;
}
