#include "ui/common/CampoMascara.h"

namespace {
// Letters of Qt's input masks that stand for a typed character.
bool ehPosicaoDeDado(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb").contains(c); }
} // namespace

CampoMascara::CampoMascara(const QString& mascara, QWidget* parent, QChar branco)
    : QLineEdit(parent)
    , m_mascara(mascara)
    , m_branco(branco)
{
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == u'\\') {
            ++i; // the escaped character is a literal
            m_dado.append(false);
        } else if (c == u'<' || c == u'>' || c == u'!' || c == u'[' || c == u']' || c == u'{' || c == u'}') {
            continue; // case modifiers take no position
        } else {
            m_dado.append(ehPosicaoDeDado(c));
        }
    }
    setInputMask(mascara + u';' + branco);
}

bool CampoMascara::vazio() const
{
    const QString t = displayText();
    for (qsizetype i = 0; i < t.size() && i < m_dado.size(); ++i) {
        if (m_dado.at(i) && t.at(i) != m_branco && !t.at(i).isSpace())
            return false;
    }
    return true;
}

QString CampoMascara::valor() const
{
    if (vazio())
        return {};
    QString t = displayText();
    if (m_branco != u' ') {
        for (qsizetype i = 0; i < t.size() && i < m_dado.size(); ++i) {
            if (m_dado.at(i) && t.at(i) == m_branco)
                t[i] = u' ';
        }
    }
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

void CampoMascara::defineValor(const QString& texto)
{
    if (texto.isEmpty()) {
        clear();
        return;
    }
    QString t = texto;
    if (m_branco != u' ') {
        for (qsizetype i = 0; i < t.size() && i < m_dado.size(); ++i) {
            if (m_dado.at(i) && t.at(i) == u' ')
                t[i] = m_branco;
        }
    }
    setText(t);
}
