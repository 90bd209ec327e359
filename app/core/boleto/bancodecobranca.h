#pragma once

#include "boleto.h"
#include "contadecobranca.h"

#include <QList>
#include <QString>
#include <QStringList>

// A boleto's nosso número as the bank identifies the title.
struct NossoNumero
{
    QString impresso;       // as the boleto prints it, with the bank's separators
    QString paraRemessa;    // the digits the remessa's segment P carries (with the check digit
                            // where the bank's layout has one), before the layout's filler
};

// One bank's rules for registered boletos, all in one row: the sizes of the account's fields,
// the wallets it accepts, and how its nosso número and the barcode's free field are built.
// The table of the five banks is in bancodecobranca.cpp.
struct BancoDeCobranca
{
    enum class Digito {
        Livre,          // one digit or none, as the bank wrote it; the bank checks it
        Modulo11ComX,   // required: modulo 11, weights 9 down to 2, 10 written as X
    };

    QString codigo;                 // "001"
    QString nome;
    int digitosDaAgencia = 4;
    Digito digitoDaAgencia = Digito::Livre;
    int maximoDeDigitosDaConta = 12;
    Digito digitoDaConta = Digito::Livre;
    QStringList carteiras;          // the wallets accepted, as the remessa writes them
    QList<int> tamanhosDoConvenio;  // the sizes the bank gives its codes in
    QString oQueEOConvenio;         // how the user should read the field, for the message

    // A field of the account only some banks have, of a fixed number of digits.
    struct CampoProprio
    {
        QString ContaDeCobranca::*campo;
        QString nome;               // as the message names it
        int digitos;
    };
    QList<CampoProprio> camposProprios;

    // How many digits the account's sequence may take (BB's depends on the convênio's size).
    int (*digitosDaSequencia)(const ContaDeCobranca &conta);
    // The nosso número of a sequence; anoDeEmissao only matters to Sicredi.
    NossoNumero (*nossoNumero)(const ContaDeCobranca &conta, qint64 sequencia, int anoDeEmissao);
    // The barcode's 25 digits the bank defines, for a boleto of an account whose checks pass.
    QString (*campoLivre)(const ContaDeCobranca &conta, const Boleto &boleto);

    // The largest sequence the account may issue.
    qint64 maiorSequencia(const ContaDeCobranca &conta) const;

    // The bank of that code; nullptr where no boleto of that bank is issued.
    static const BancoDeCobranca *doCodigo(const QString &codigo);
    static const QList<BancoDeCobranca> &todos();

    // BB's modulo 11 digit of agencies, accounts and nosso números: '0' to '9' or 'X'.
    static QChar digitoBancoDoBrasil(const QString &digitos);
};
