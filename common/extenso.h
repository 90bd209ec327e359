#pragma once

#include <QString>

// The words of a group of three digits (hundreds, tens, units): "121" -> "Cento e Vinte Um".
QString CentenaPorExtenso(const QString &centena);

// An amount from 0 to 999.999,99 in Portuguese words, in reais and centavos, exactly as the
// receipts print it. Outside that range it tells the user and returns an empty text.
QString ValorPorExtenso(double valor);
