/*
 * Reads and makes receipt numbers. maior takes the last row of a dataset sorted on PAGINA, and
 * valor turns that text into a number. proximo adds one and pads the result to largura digits with
 * completa.
 */
#include "numeroderecibo.h"

#include "dataset.h"

#include <algorithm>

QString NumeroDeRecibo::maior(Dataset &cobrancas)
{
    // The last row of the PAGINA order, read where it stands: the store keeps the order built,
    // so that the next time reads one row.
    const QString ordem = cobrancas.indexFieldNames();
    const QString pagina = QStringLiteral("PAGINA");
    // The sort compares text, so its last row is the highest number only while the stored numbers
    // share one width, which completa keeps. The previous order is put back after the read, so the
    // caller's view does not change.
    cobrancas.setIndexFieldNames(pagina);
    const QString maior = cobrancas.isEmpty()
        ? QString()
        : cobrancas.value(cobrancas.rowCount() - 1, cobrancas.fieldIndex(pagina)).toString();
    cobrancas.setIndexFieldNames(ordem);
    return maior;
}

QString NumeroDeRecibo::completa(const QString &numero)
{
    return numero.rightJustified(largura, QLatin1Char('0'));
}

std::optional<qint64> NumeroDeRecibo::valor(const QString &numero)
{
    if (numero.isEmpty())
        return 0;
    // toLongLong alone would accept a sign, as in "+5", so every character must also be a digit.
    const bool digitos = std::all_of(numero.cbegin(), numero.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    const qint64 n = numero.toLongLong(&ok);
    // ok is false for digits too many for qint64 (twenty nines, say), which then count as no
    // number.
    if (!digitos || !ok)
        return std::nullopt;
    return n;
}

QString NumeroDeRecibo::naoNumerico(const QString &maior)
{
    return QStringLiteral("O maior Nº de Recibo gravado (%1) não é um número: o próximo não pode ser "
                          "calculado.")
        .arg(maior);
}

std::optional<QString> NumeroDeRecibo::proximo(const QString &maior)
{
    const std::optional<qint64> n = valor(maior);
    if (!n)
        return std::nullopt;
    // "000041" gives 41, then "42", then "000042"; an empty maior gives 0, then "000001".
    return completa(QString::number(*n + 1));
}
