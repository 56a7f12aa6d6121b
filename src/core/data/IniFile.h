#pragma once
// A small reader and writer for Windows initialisation files (trevolk.ini).
//
// It follows the Windows conventions rather than QSettings' INI dialect:
// section names and keys are compared without regard to case, backslashes are
// ordinary characters (a UNC path such as \\server\share\trevolk.dat is kept as
// written), values are trimmed of surrounding blanks and quotes are not
// interpreted. Lines starting with ';' are comments.
//
// Writing keeps the file as the user left it: other sections, other keys,
// comments and the order of the lines stay; an existing key is updated on its
// own line, a new key is added at the end of its section, and a missing section
// is added at the end of the file.

#include <QString>
#include <QStringList>

class IniFile
{
public:
    // Reads the file at once. A missing or unreadable file reads as empty, so
    // every lookup gives its default.
    explicit IniFile(QString path);

    QString path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // True when the value is a whole number other than 0; a value that is not a
    // whole number gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // Decimal integer; a missing or unreadable value gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value); // 1 or 0
    void writeInteger(const QString& section, const QString& key, int value);

    // Writes the file as UTF-8 with CR LF line ends, replacing it atomically.
    // On failure returns false and, when given, fills *error.
    bool save(QString* error = nullptr) const;

private:
    // Line index of the header of the first section with this name, or -1.
    int findSection(const QString& section) const;
    // Line index of the key inside the section starting at sectionLine, or -1.
    int findKey(int sectionLine, const QString& key) const;
    // Index of the line after the section's last line (the next header or the end).
    int sectionEnd(int sectionLine) const;
    // Looks the value up; returns false when the section or the key is absent.
    bool lookup(const QString& section, const QString& key, QString* value) const;

    QString m_path;
    QStringList m_lines; // the file's lines without their line ends
};
