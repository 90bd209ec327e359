#pragma once

#include "boleto.h"
#include "contadecobranca.h"

#include <QDate>
#include <QString>

// The boleto's 44-digit barcode (FEBRABAN): bank (3), currency 9, general check digit, due
// date factor (4), amount in cents (10) and the bank's free field (25).
class CodigoDeBarras
{
public:
    // Days from 07/10/1997 to the due date, in a cycle from 1000 to 9999: it reached 9999 on
    // 21/02/2025 and started again at 1000 on 22/02/2025 (FEBRABAN). 0 for a date before the
    // first 1000 (03/07/2000) or an invalid one.
    static int fatorDeVencimento(const QDate &vencimento);

    // The general check digit over the 43 digits without it: modulo 11, weights 2 to 9 from the
    // right, 11 less the remainder, and 1 where that leaves 0, 10 or 11.
    static int digitoGeral(const QString &semODigito);

    // The 44 digits from their parts; empty where a part does not fit (a due date before
    // 03/07/2000, a negative amount or one past ten digits, a free field not of 25 digits).
    static QString monta(const QString &banco, const QDate &vencimento, qint64 centavos,
                         const QString &campoLivre);

    // The barcode of a boleto of the account; empty where the account fails its checks, the
    // boleto's sequence does not fit the bank's digits, it has no emission date, or its due
    // date or amount does not fit.
    static QString doBoleto(const ContaDeCobranca &conta, const Boleto &boleto);
};
