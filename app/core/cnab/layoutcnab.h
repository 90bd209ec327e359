#pragma once

#include "registrocnab.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One bank's CNAB 240 for cobrança: FEBRABAN's records with the bank's fields laid over them,
// and the few choices the bank makes outside the lines. A new bank is one more table in
// layoutcnab.cpp, never code of its own.
struct LayoutCnab
{
    QString banco;             // "001", "104", ...
    QString nomeDoBanco;       // as the file header names it
    RegistroCnab headerDeArquivo;
    RegistroCnab headerDeLote;
    RegistroCnab segmentoP;    // the title
    RegistroCnab segmentoQ;    // its payer
    RegistroCnab segmentoR;    // the fine, when the account charges one
    RegistroCnab trailerDeLote;
    RegistroCnab trailerDeArquivo;
    RegistroCnab segmentoT;    // the retorno's occurrence of a title
    RegistroCnab segmentoU;    // its amounts and dates

    // Segment P's code of the wallet (position 58) for the account's wallet; "1" (cobrança
    // simples) for a wallet not listed.
    QHash<QString, QString> codigoDaCarteira;
    // Segment P's interest code when the account charges none.
    QString codigoSemJuros = QStringLiteral("3");
    // The remessa's file name: {DD} day, {MM} month, {M} month as one character (1-9, O, N,
    // D), {SEQ2} the remessa's number in two digits, {CONV5} the convênio in five.
    QString nomeDoArquivo = QStringLiteral("CB{DD}{MM}{SEQ2}.REM");

    QList<const RegistroCnab *> registros() const;

    // The layout of a bank's code; nullptr for a bank not served.
    static const LayoutCnab *doBanco(const QString &banco);
    static QStringList bancos();
};
