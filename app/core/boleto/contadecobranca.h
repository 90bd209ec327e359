#pragma once

#include <QString>
#include <QStringList>

// An account the office collects through by registered boleto: the bank's data for it as the
// bank gave them, and the office's own counters and charges.
struct ContaDeCobranca
{
    int id = 0;                 // the row's key
    QString banco;              // the bank's code: "001", "104", "033", "756" or "748"
    QString agencia;            // digits only, as the bank writes them
    QString digitoAgencia;      // empty where the bank has none
    QString conta;
    QString digitoConta;        // empty where the bank has none
    QString carteira;           // the wallet ("17", "1", "101", ...)
    QString variacaoCarteira;   // Banco do Brasil: the wallet's variation ("019"); empty elsewhere
    QString convenio;           // the code the bank gives the office (convênio / código do beneficiário)
    QString posto;              // Sicredi: the cooperative's branch (posto), 2 digits; empty elsewhere
    QString codigoDeTransmissao;  // Santander: the code its remessa names the office by; empty elsewhere
    qint64 proximoNossoNumero = 1;  // the sequence of the next boleto, before the bank's own digits
    int proximaRemessa = 1;         // the number of the next remessa file
    double multaPercentual = 0.0;   // fine, % of the amount, charged once after the due date
    double jurosPercentualAoMes = 0.0;  // interest, % a month, pro rata by day
    QStringList instrucoes;     // up to three lines printed on the boleto
};
