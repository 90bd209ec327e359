/*
 * Gives what the bill has left to pay, in cents, through EmCentavos.
 */
#include "cobrancaemaberto.h"

#include "formatovalor.h"

qint64 CobrancaEmAberto::centavosAPagar() const
{
    return EmCentavos(cobranca.aPagar());
}
