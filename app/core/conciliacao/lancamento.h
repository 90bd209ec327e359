#pragma once

#include <QDate>
#include <QString>

// One line of what a bank says moved in an account: a transaction of a statement, or (later)
// an occurrence of a boleto return file. Whoever reads a source fills it; the matching and the
// marking of payments read nothing else of the source.
struct Lancamento
{
    QString id;            // the source's own id of the line (FITID)
    QString tipo;          // TRNTYPE as written ("CREDIT", "DEBIT", "OTHER", ...)
    QDate data;            // the local date it was posted (DTPOSTED in the file's own offset)
    qint64 centavos = 0;   // the amount in cents: positive for a credit, negative for a debit
    QString nome;          // NAME (or PAYEE's NAME)
    QString memo;          // MEMO
    QString refnum;        // REFNUM
    QString checknum;      // CHECKNUM

    bool operator==(const Lancamento &) const = default;
};
