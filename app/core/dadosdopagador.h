#pragma once

#include <QString>

// The checks of the payer's data that a registered boleto needs (CLIENTES.CEP, EMAIL), with
// the messages that name the field. An empty field passes: it is simply not filled in.
class DadosDoPagador
{
public:
    // Eight digits, with the hyphen after the fifth or without it (the field's mask stores
    // the digits alone).
    static bool cepValido(const QString &cep);
    // One @ with something before it, a domain with a dot between two names, no blanks.
    static bool emailValido(const QString &email);

    static QString mensagemCep();
    static QString mensagemEmail();
};
