#pragma once

#include "contadecobranca.h"

#include <QStringList>

// The checks of a collection account before a boleto of it is issued: each field as its bank
// wants it (sizes, digits only, the check digits the bank lets us check, a wallet it accepts,
// the convênio's size), the sequence within the bank's digits, and the charges within limits.
class VerificacaoDaConta
{
public:
    // The fine is capped at 2 % for debts of consumers (Código de Defesa do Consumidor), but
    // offices bill companies too: beyond 10 % it is taken for a typing slip.
    static constexpr double multaMaxima = 10.0;
    // Interest above 10 % a month is taken for a typing slip as well.
    static constexpr double jurosMaximosAoMes = 10.0;

    // The problems, one message each naming its field ("Agência: deve ter 4 dígitos."); empty
    // when the account is fit to issue boletos.
    static QStringList problemas(const ContaDeCobranca &conta);
};
