#pragma once

#include <QList>
#include <QString>

// The boleto's barcode symbology, Interleaved 2 of 5: each pair of digits in five bars (the
// first digit) and five spaces (the second) between them, two of each five wide; a start of
// four narrow elements and a stop of a wide bar, a narrow space and a narrow bar.
class Intercalado2de5
{
public:
    // The widths in narrow units of the bars and spaces in turn, a bar first, wide ones razao
    // units; empty for an odd number of digits or anything but digits. Quiet zones are the
    // drawer's.
    static QList<int> larguras(const QString &digitos, int razao = 3);
};
