#pragma once

#include <QStringView>

// The two check-digit sums the banks build their digits on. Each bank maps the remainder to
// its digit in its own way, so the modulo 11 gives the remainder and the caller decides.
namespace DigitosVerificadores {

// Modulo 10 with weights 2 and 1 from the right, the digits of each product added (the
// digitable line's fields): 10 less the remainder, 0 for 10.
int modulo10(QStringView digitos);

// Remainder of the modulo 11 sum with weights 2 up to pesoMaximo from the right, starting
// again at 2.
int restoModulo11(QStringView digitos, int pesoMaximo = 9);

// 11 less the remainder, and 0 where that leaves 10 or 11: the common rule of Caixa, Santander,
// Sicoob and Sicredi.
int modulo11(QStringView digitos);

} // namespace DigitosVerificadores
