#pragma once

#include "cobranca.h"

#include <QDate>
#include <QString>
#include <QStringList>

// A bill with something left to pay, as the matching sees it: the bill's values, what it had
// when read (so that its marking can tell whether another user changed it meanwhile) and its
// client's name and CNPJ/CPF.
struct CobrancaEmAberto
{
    Cobranca cobranca;     // key, receipt number, items and what was paid
    QDate liquidadaEm;     // DT_LIQUIDA as read; null when none
    QString razaoSocial;   // the client's RAZAOSOC
    QString cnpjCpf;       // the client's CGC, as stored (with or without punctuation)
    QStringList nossosNumeros;  // the bill's boletos' nosso número (none until boletos exist)

    // What is left to pay, in cents.
    qint64 centavosAPagar() const;
};
