#include "core/common/CpfCnpj.h"

#include <initializer_list>

namespace {

QString SoDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    return digitos;
}

// One check digit: 11 minus the remainder of the weighted sum by 11, or 0 when
// that gives 10 or 11. The weights apply to the first digits of `numero`.
int DigitoVerificador(const QString& numero, std::initializer_list<int> pesos)
{
    int soma = 0;
    int i = 0;
    for (const int peso : pesos)
        soma += (numero.at(i++).unicode() - u'0') * peso;
    const int digito = 11 - soma % 11;
    return digito >= 10 ? 0 : digito;
}

bool DigitoConfere(const QString& numero, int posicao, int digito)
{
    return numero.at(posicao).unicode() - u'0' == digito;
}

bool SoZeros(const QString& numero)
{
    for (const QChar c : numero) {
        if (c != u'0')
            return false;
    }
    return true;
}

// The first `tamanho` digits of the text, or an empty text when there are fewer.
QString Numero(const QString& texto, int tamanho)
{
    const QString digitos = SoDigitos(texto);
    return digitos.size() < tamanho ? QString() : digitos.left(tamanho);
}

} // namespace

bool CnpjValido(const QString& texto)
{
    const QString n = Numero(texto, 14);
    if (n.isEmpty() || SoZeros(n))
        return false;
    return DigitoConfere(n, 12, DigitoVerificador(n, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
        && DigitoConfere(n, 13, DigitoVerificador(n, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool CpfValido(const QString& texto)
{
    const QString n = Numero(texto, 11);
    if (n.isEmpty() || SoZeros(n))
        return false;
    return DigitoConfere(n, 9, DigitoVerificador(n, {10, 9, 8, 7, 6, 5, 4, 3, 2}))
        && DigitoConfere(n, 10, DigitoVerificador(n, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

QString FormataCnpj(const QString& texto)
{
    const QString n = Numero(texto, 14);
    if (n.isEmpty())
        return texto;
    return n.left(2) + u'.' + n.mid(2, 3) + u'.' + n.mid(5, 3) + u'/' + n.mid(8, 4) + u'-' + n.mid(12, 2);
}

QString FormataCpf(const QString& texto)
{
    const QString n = Numero(texto, 11);
    if (n.isEmpty())
        return texto;
    return n.left(3) + u'.' + n.mid(3, 3) + u'.' + n.mid(6, 3) + u'-' + n.mid(9, 2);
}

QString FormataCpfCnpj(const QString& texto)
{
    if (CnpjValido(texto))
        return FormataCnpj(texto);
    if (CpfValido(texto))
        return FormataCpf(texto);
    return texto;
}
