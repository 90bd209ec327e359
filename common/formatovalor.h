#pragma once

#include <QString>

// Formats an amount with a picture pattern in the Brazilian way (point between thousands,
// decimal comma), as the windows and reports show money:
//   "#,###,##0.00"  1234.5 -> "1.234,50"      "0.00" -> "1234,50"      "#0.0" -> "1234,5"
//   " ,0.00;- ,0.00"  -3 -> "- 3,00"  (sections: positive;negative;zero)
// '0' is a digit always shown, '#' a digit shown when significant, ',' asks for thousands
// separators, '.' places the decimal comma; other characters are copied. Half a unit of the
// last decimal rounds away from zero, judged on the decimal text of the amount.
QString FormataValor(double valor, const QString &padrao);

// An amount in whole cents, rounded half away from zero as FormataValor rounds it: what the
// screen and the receipts show of it. Paid-or-not is decided on cents, so that 0,10 + 0,20
// paid with 0,30 is paid, and amounts are added in cents, so that a total is the sum of the
// amounts as they print.
qint64 EmCentavos(double valor);
// The amount rounded half up to the cent: how a computed amount is stored.
double AoCentavo(double valor);

// Reads an amount typed the Brazilian way ("1.234,50", "150", "10,5"); ok is false for
// anything else.
double LeValor(const QString &texto, bool *ok = nullptr);

// Reads a number typed with a decimal comma and no thousands points ("2,75", "-10"): ok is
// false for a blank text, for one with a point ("1.000" is no thousand here) and for
// anything else that is no number.
double LeNumeroDecimal(const QString &texto, bool *ok = nullptr);

// What the user is told of a text that is no number.
QString MensagemNaoNumerico(const QString &texto);
