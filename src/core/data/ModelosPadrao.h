#pragma once
// The liability-term templates a new database comes with: RTF documents whose
// placeholders ("<NomePiloto>", ...) are filled when a term is printed. The
// organiser may reword them later in the template editor.

#include <QString>

// Values of modelos.tipo.
enum TipoModelo : int {
    ModeloTermoResponsabilidade = 1,      // adult driver
    ModeloTermoResponsabilidadeMenor = 2, // minor, signed by the parent or guardian
};

// The name stored in modelos.descricao for a template type; empty for an
// unknown type.
QString DescricaoModelo(int tipo);

// The RTF source of the two terms: ANSI (code page 1252) RTF written in pure
// ASCII, accented letters as \'xx escapes, placeholders as plain text.
QString ModeloTermoAdulto();
QString ModeloTermoMenor();

// The RTF source of the template of a type; empty for an unknown type.
QString ModeloPadrao(int tipo);
