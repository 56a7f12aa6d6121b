#pragma once
// A one-line field with an entry mask (telephones, dates, CPF, CEP...). The
// mask is written in Qt's input-mask letters: '9' a digit that may be left
// blank, '0' a digit that must be typed; other characters are literals that
// stay in the text. A stored value keeps the literals in place, so
// "(11) 3456 7890" is stored as shown.

#include <QLineEdit>

class CampoMascara : public QLineEdit {
    Q_OBJECT
public:
    inline static const QString Telefone = QStringLiteral("(99) 9999 9999");
    inline static const QString Data = QStringLiteral("99/99/9999");
    inline static const QString DataHora = QStringLiteral("99/99/9999 99:99");
    inline static const QString Cpf = QStringLiteral("999.999.999-99");
    inline static const QString Cep = QStringLiteral("99.999-999");
    inline static const QString MinutosSegundos = QStringLiteral("99:99");

    // Blank positions are shown as `branco` (a space by default).
    explicit CampoMascara(const QString& mascara, QWidget* parent = nullptr, QChar branco = u' ');

    QString mascara() const { return m_mascara; }
    QChar branco() const { return m_branco; }

    // The text as stored: literals kept in place, blank positions as spaces,
    // trailing blanks dropped; an empty text when nothing but literals and
    // blanks is in the field.
    QString valor() const;
    // Shows a stored text; an empty one shows the bare mask.
    void defineValor(const QString& texto);
    // True when no character was typed into the field.
    bool vazio() const;
    // The text exactly as shown, blanks included ("  /  /    ").
    QString textoCompleto() const { return displayText(); }

private:
    QString m_mascara;
    QChar m_branco;
    QVector<bool> m_dado; // per shown position: true for a typed position, false for a literal
};
