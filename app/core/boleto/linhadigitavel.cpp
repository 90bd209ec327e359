/*
 * Rearranges a 44-digit barcode into the 47-digit digitable line, closing each of three fields
 * with a modulo 10 digit, and groups that line for printing.
 */
#include "linhadigitavel.h"

#include "digitosverificadores.h"

#include <QRegularExpression>

namespace {

QString comDigito(const QString &campo)
{
    return campo + QChar(u'0' + DigitosVerificadores::modulo10(campo));
}

} // namespace

QString LinhaDigitavel::digitos(const QString &codigoDeBarras)
{
    static const QRegularExpression quarentaEQuatro(QStringLiteral("^\\d{44}$"));
    if (!quarentaEQuatro.match(codigoDeBarras).hasMatch())
        return {};
    // The free field starts at index 19, after the bank, currency, general digit, factor and
    // amount (3 + 1 + 1 + 4 + 10).
    const QString campoLivre = codigoDeBarras.mid(19);
    return comDigito(codigoDeBarras.left(4) + campoLivre.left(5))
        + comDigito(campoLivre.mid(5, 10))
        + comDigito(campoLivre.mid(15, 10))
        + codigoDeBarras.at(4)
        + codigoDeBarras.mid(5, 14);
}

QString LinhaDigitavel::formatada(const QString &codigoDeBarras)
{
    const QString linha = digitos(codigoDeBarras);
    if (linha.isEmpty())
        return {};
    // Groups of 5, 5, 5, 6, 5, 6, 1 and 14 cover all 47 digits.
    return linha.left(5) + u'.' + linha.mid(5, 5) + u' '
        + linha.mid(10, 5) + u'.' + linha.mid(15, 6) + u' '
        + linha.mid(21, 5) + u'.' + linha.mid(26, 6) + u' '
        + linha.at(32) + u' ' + linha.mid(33);
}
