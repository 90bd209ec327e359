/*
 * Check-digit sums walk the digits from the right, multiplying each by a cycling weight. modulo10
 * adds the digits of two-digit products, restoModulo11 returns the raw remainder, and modulo11
 * maps that remainder by the common rule.
 */
#include "digitosverificadores.h"

namespace DigitosVerificadores {

int modulo10(QStringView digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = (digitos[i].unicode() - u'0') * peso;
        // A product of 14 adds as 1 + 4 = 5.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

int restoModulo11(QStringView digitos, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma % 11;
}

int modulo11(QStringView digitos)
{
    const int digito = 11 - restoModulo11(digitos);
    return digito > 9 ? 0 : digito;
}

} // namespace DigitosVerificadores
