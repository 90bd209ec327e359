#pragma once

#include "campocnab.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// One kind of line of a CNAB file (a header, a segment, a trailer): its fields in the order of
// their positions, 1 to the line's end.
struct RegistroCnab
{
    static constexpr int kTamanhoDaLinha = 240;

    QString nome;
    QList<CampoCnab> campos;

    // The same record with a bank's fields laid over it: every field of the base that one of
    // the new ones touches gives way to them.
    RegistroCnab sobreposto(const QList<CampoCnab> &novos) const;

    // Empty when the fields cover 1 to 240 once each and every constant fills its field
    // exactly; otherwise what is wrong, for the tests of the tables.
    QString defeitoDeCobertura() const;

    const CampoCnab *campo(const QString &nome) const;

    // The line, 240 characters: each field from the value of its name (a missing value is
    // written as zeros, blanks or a zero date, by the field's kind).
    QString escreve(const QHash<QString, QVariant> &valores) const;

    // The named field's text as the line has it, untouched; null when the record has no such
    // field (the bank does not send it).
    QString texto(const QString &linha, const QString &nomeDoCampo) const;
};
