#pragma once

#include "cobranca.h"

#include <array>

class Dataset;
class Record;

// The columns of a bill in a dataset, found once by name, and the reading of a row into a
// Cobranca. A column the dataset lacks reads as null.
class CamposCobranca
{
public:
    explicit CamposCobranca(const Dataset &dados);

    // The amounts only: what the rules over many rows (filters, calculated fields) read.
    Cobranca valores(const Record &r) const;
    // The amounts, the key and the receipt number.
    Cobranca cobranca(const Record &r) const;

private:
    std::array<int, 8> m_itens;
    int m_pago;
    int m_codCli;
    int m_mes;
    int m_ano;
    int m_pagina;
};
