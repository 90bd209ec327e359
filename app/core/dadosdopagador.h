#pragma once

#include <QString>

// The checks of the payer's data that a registered boleto needs (CLIENTES.CEP, EMAIL), with
// the messages that name the field. An empty field passes: it is simply not filled in.
class DadosDoPagador
{
public:
    // Eight digits, typed with the hyphen after the fifth or without it.
    static bool cepValido(const QString &cep);
    // The CEP as stored: its digits alone ("01310-100" -> "01310100").
    static QString cepSoDigitos(const QString &cep);
    // One @ with something before it, a domain with a dot between two names, no blanks.
    static bool emailValido(const QString &email);

    static QString mensagemCep();
    static QString mensagemEmail();
};
