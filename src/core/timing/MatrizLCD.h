#pragma once
// The dot pattern of the LCD panels of the timing windows: a built-in 5 x 7
// font and the layout of one line of text over a fixed number of character
// cells. The panel widget only draws what this grid says.
//
// A line of n characters is a grid of 7 rows by n*5 + (n-1) columns: each
// character takes 5 columns and one separator column (always unlit) stands
// between two characters.

#include <QBitArray>
#include <QString>
#include <QVector>
#include <Qt>

#include <array>

namespace MatrizLCD {

inline constexpr int LarguraGlifo = 5;
inline constexpr int AlturaGlifo = 7;
// Columns taken by one character cell and the separator that follows it.
inline constexpr int PassoCaractere = LarguraGlifo + 1;

// One glyph: 7 rows from the top, each with 5 bits; bit 4 (0x10) is the
// leftmost column, bit 0 the rightmost.
using Glifo = std::array<quint8, AlturaGlifo>;

// The character whose glyph is drawn for `c`: lower case letters become
// upper case and accented letters (Á, Ã, Ç, ...) their base letter.
// Characters outside the font are returned unchanged.
char32_t Normaliza(char32_t c);
// True when the font has a glyph for `c` (after Normaliza).
bool TemGlifo(char32_t c);
// The glyph of `c`; all dots off for a space or a character outside the font.
Glifo GlifoDe(char32_t c);

// Columns of the grid of a line of `caracteres` characters (0 for none).
constexpr int Colunas(int caracteres) {
    return caracteres > 0 ? caracteres * PassoCaractere - 1 : 0;
}
// True for a column that lies between two characters.
constexpr bool EhSeparador(int coluna) {
    return coluna % PassoCaractere == LarguraGlifo;
}

// The text as it fills the cells: a text longer than `caracteres` keeps its
// first `caracteres` characters whatever the alignment; a shorter one is
// padded with spaces on the right (AlignLeft, the default), on the left
// (AlignRight) or on both sides (AlignHCenter, the odd space on the right).
// Characters are counted as code points, after composing combining accents
// with their letter.
QString Disposicao(const QString& texto, int caracteres, Qt::Alignment alinhamento = Qt::AlignLeft);

// The lit dots of the line: AlturaGlifo rows of Colunas(caracteres) bits,
// row 0 at the top, column 0 at the left.
QVector<QBitArray> Matriz(const QString& texto, int caracteres, Qt::Alignment alinhamento = Qt::AlignLeft);

} // namespace MatrizLCD
