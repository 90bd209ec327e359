#include "cobranca.h"

#include "formatovalor.h"

const std::array<const char *, 8> Cobranca::colunasDosItens = {
    "VR_HONO", "VR_XEROXCO", "VR_XEROXAU", "VR_FIRMA", "VR_HISTO1", "VR_HISTO2", "VR_HISTO3", "VR_HISTO4"};

// Added in whole cents, each amount as it prints: an item stored with a fraction of a cent
// (a readjustment of old) counts as the receipt shows it.
double Cobranca::total() const
{
    qint64 soma = 0;
    for (double item : itens)
        soma += EmCentavos(item);
    return double(soma) / 100.0;
}

double Cobranca::aPagar() const
{
    return double(EmCentavos(total()) - EmCentavos(pago)) / 100.0;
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
    return double(EmCentavos(total) - EmCentavos(honorarios)) / 100.0;
}
