#pragma once

#include <QString>
#include <array>

// A bill as a value: its key, its receipt number and the amounts the billing rules read.
struct Cobranca
{
    QString codCli;  // COD_CLI, MES, ANO: the key
    QString mes;
    QString ano;
    QString pagina;  // the receipt number

    // VR_HONO, VR_XEROXCO, VR_XEROXAU, VR_FIRMA, VR_HISTO1 to VR_HISTO4, in that order; a null
    // amount is 0.
    std::array<double, 8> itens{};
    double pago = 0.0;  // VR_PAGO

    // The stored columns of the eight items, in the order of itens.
    static const std::array<const char *, 8> colunasDosItens;

    // The eight items added in their order, each to the cent as it prints.
    double total() const;
    // What is left to pay: the total less what was paid, to the cent.
    double aPagar() const;
    // Paid when what was paid reaches the charges, both taken to the cent as they are shown,
    // so that a bill paid with the amount on the screen is paid.
    bool pagoAoCentavo() const;
    // Everything charged but the fees.
    double outrasCobrancas() const;
    // The same over a list: its total less its fees, to the cent.
    static double outrasCobrancas(double total, double honorarios);
};
