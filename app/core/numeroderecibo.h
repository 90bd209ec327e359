#pragma once

#include <QString>
#include <optional>

class Dataset;

// The receipt number of a bill (PAGINA): digits, filled with zeros on the left to six. A new
// bill takes one more than the highest stored number.
class NumeroDeRecibo
{
public:
    static constexpr int largura = 6;

    // The highest receipt number among the bills a view holds, compared as stored text;
    // empty when it holds none. The view keeps its order.
    static QString maior(Dataset &cobrancas);
    // The number filled with zeros on the left to largura; a wider one is left as it is.
    static QString completa(const QString &numero);
    // The value of a stored number: none stored (empty) is 0; empty when it is not a number
    // (anything but digits), and then no next number can be made.
    static std::optional<qint64> valor(const QString &numero);
    // The number after the highest stored one, filled; after "999999" it takes a seventh
    // digit, which the column refuses rather than cuts. Empty when the highest is no number.
    static std::optional<QString> proximo(const QString &maior);
    // What is told when the highest stored number (maior) is no number.
    static QString naoNumerico(const QString &maior);
};
