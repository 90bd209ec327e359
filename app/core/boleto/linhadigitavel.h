#pragma once

#include <QString>

// The digitable line of a boleto, the barcode rearranged for typing: three fields of the bank,
// currency and free field, each closed by its modulo 10 digit, the general check digit, and
// the due date factor with the amount.
class LinhaDigitavel
{
public:
    // The 47 digits; empty for anything but the barcode's 44 digits.
    static QString digitos(const QString &codigoDeBarras);

    // As the boleto prints it: "00190.00009 01238.798977 77700.168188 3 37690000013500".
    static QString formatada(const QString &codigoDeBarras);
};
