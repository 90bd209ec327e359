#pragma once

#include "lancamento.h"

#include <QList>
#include <QString>

// A bank account's statement as its file says it: the account and every transaction line in
// the file's order.
struct ExtratoBancario
{
    QString banco;        // BANKID ("001", "341", ...); empty when the file names none
    QString agencia;      // BRANCHID; empty when the file names none
    QString conta;        // ACCTID
    QString tipoDeConta;  // ACCTTYPE ("CHECKING", "SAVINGS", ...)
    QString moeda;        // CURDEF ("BRL")
    QList<Lancamento> lancamentos;

    // The credits that are payments, in the file's order: a positive amount, and not one of
    // the balance lines some banks put among the transactions ("SALDO ANTERIOR", "SALDO DO
    // DIA", "S A L D O", ...).
    QList<Lancamento> creditos() const;
    // Whether the line is a balance line rather than money that moved.
    static bool linhaDeSaldo(const Lancamento &lancamento);

    // The account as one text, the same for every statement of it: "banco/agência/conta",
    // blanks left out. What a credit taken is remembered by, with its id, date and amount.
    QString identificacao() const;
};
