#pragma once
// Check-digit validation and formatting of Brazilian taxpayer numbers (CPF for
// people, CNPJ for companies), as typed into the company data of the setup
// window. Every character that is not a digit is ignored; a CNPJ uses the first
// 14 digits and a CPF the first 11, further digits are ignored. Of the numbers
// made of one repeated digit only the all-zero one is refused.

#include <QString>

bool CnpjValido(const QString& texto);
bool CpfValido(const QString& texto);

// "11.222.333/0001-81" from the first 14 digits; the text as given when it
// has fewer than 14 digits.
QString FormataCnpj(const QString& texto);
// "123.456.789-09" from the first 11 digits; the text as given when it has
// fewer than 11 digits.
QString FormataCpf(const QString& texto);
// A valid CNPJ in CNPJ format, else a valid CPF in CPF format, else the text
// unchanged. A text of 14 or more digits that fails as a CNPJ is still tried as
// a CPF on its first 11 digits.
QString FormataCpfCnpj(const QString& texto);
