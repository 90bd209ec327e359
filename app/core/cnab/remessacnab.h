#pragma once

#include "boleto.h"
#include "contadecobranca.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One title of a remessa: the boleto, and its nosso número as the bank wants it in segment P
// (with the bank's own digits, as the boleto's rules make it).
struct TituloDaRemessa
{
    Boleto boleto;
    QString nossoNumero;
};

// Everything a remessa file is made of: the same data give the same bytes, so a lost file is
// written again with its number and titles.
struct DadosDaRemessa
{
    ContaDeCobranca conta;
    Beneficiario beneficiario;  // the office
    int numero = 0;             // the remessa's sequence (NSA)
    QDateTime geradaEm;
    QList<TituloDaRemessa> titulos;
};

// The remessa in CNAB 240 for the account's bank: one lot of cobrança, segments P and Q for
// each title and R where the account charges a fine.
//
// Interest goes as code 1 (valor por dia) for every bank: the account's % a month pro rata,
// amount × % ÷ 30, rounded to the cent, from the day after the due date; with no interest, the
// bank's code for none. The fine goes in segment R as code 2 (percentual), from the day after
// the due date. The title's "uso da empresa" carries the bill's key (ChaveDaCobranca).
class RemessaCnab
{
public:
    // The file: 240 characters a line, CRLF after every line, upper-case ASCII. Throws
    // ErroDeCnab for a bank not served, a remessa without titles or data too long for its field.
    static QByteArray escreve(const DadosDaRemessa &dados);

    // The name the bank expects the file by; for a bank that names none, "CB" + day + month
    // + the remessa's number in two digits + ".REM".
    static QString nomeDoArquivo(const DadosDaRemessa &dados);

    // The interest a day in cents, as segment P writes it.
    static qint64 jurosPorDia(qint64 centavos, double percentualAoMes);
};
