/*
 * Sums a bill's eight item amounts and derives from the total what is left to pay, whether the
 * payment covers the total when both are taken in cents, and the part of the total other than the
 * first item.
 */
#include "cobranca.h"

#include "formatovalor.h"

const std::array<const char *, 8> Cobranca::colunasDosItens = {
    "VR_HONO", "VR_XEROXCO", "VR_XEROXAU", "VR_FIRMA", "VR_HISTO1", "VR_HISTO2", "VR_HISTO3", "VR_HISTO4"};

double Cobranca::total() const
{
    double soma = 0.0;
    for (double item : itens)
        soma += item;
    return soma;
}

double Cobranca::aPagar() const
{
    return total() - pago;
}

bool Cobranca::pagoAoCentavo() const
{
    return EmCentavos(pago) >= EmCentavos(total());
}

double Cobranca::outrasCobrancas() const
{
    return outrasCobrancas(total(), itens[0]);
}

double Cobranca::outrasCobrancas(double total, double honorarios)
{
    return total - honorarios;
}
