#include "core/data/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A section header: '[' name ']' on a line of its own (blanks around allowed).
bool parseSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

// A key line: key '=' value, not a comment. Both parts come back trimmed.
bool parseKey(const QString& line, QString* key, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    if (key->isEmpty())
        return false;
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped),
// otherwise Latin-1, the usual encoding of files edited with Windows tools.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

// A value or key must stay on its own line.
QString singleLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text.trimmed();
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = decode(file.readAll());
    if (text.isEmpty())
        return;
    m_lines = text.split(u'\n');
    // A final line end does not start another line.
    if (m_lines.last().isEmpty())
        m_lines.removeLast();
    for (QString& line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

int IniFile::findSection(const QString& section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (parseSection(m_lines.at(i), &name) && sameName(name, section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    QString name;
    int i = sectionLine + 1;
    while (i < m_lines.size() && !parseSection(m_lines.at(i), &name))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    const int end = sectionEnd(sectionLine);
    QString name;
    for (int i = sectionLine + 1; i < end; ++i) {
        if (parseKey(m_lines.at(i), &name) && sameName(name, key))
            return i;
    }
    return -1;
}

bool IniFile::lookup(const QString& section, const QString& key, QString* value) const
{
    const int s = findSection(section);
    if (s < 0)
        return false;
    const int k = findKey(s, key);
    if (k < 0)
        return false;
    QString name;
    return parseKey(m_lines.at(k), &name, value);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    QString value;
    return lookup(section, key, &value) ? value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    QString text;
    if (!lookup(section, key, &text))
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString line = singleLine(key) + u'=' + singleLine(value);
    const int s = findSection(section);
    if (s < 0) {
        // A blank line keeps the new section apart from the previous one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + singleLine(section) + u']');
        m_lines.append(line);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    // After the section's last non-blank line, so the blank lines that separate
    // it from the next section stay where they are.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines.at(at - 1).trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::save(QString* error) const
{
    QString text;
    for (const QString& line : m_lines) {
        text += line;
        text += u"\r\n";
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
