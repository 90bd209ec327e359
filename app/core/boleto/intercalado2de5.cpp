/*
 * Turns a digit string into the widths of its bars and spaces. Each digit's five elements are
 * looked up in a ten-row table, and the elements of a pair's first digit alternate with those of
 * its second.
 */
#include "intercalado2de5.h"

namespace {

// The five elements of each digit, 'w' wide and 'n' narrow.
constexpr const char *padroes[] = {
    "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
};

} // namespace

QList<int> Intercalado2de5::larguras(const QString &digitos, int razao)
{
    if (digitos.isEmpty() || digitos.size() % 2 != 0)
        return {};
    for (const QChar c : digitos) {
        if (c < u'0' || c > u'9')
            return {};
    }
    auto largura = [razao](char elemento) { return elemento == 'w' ? razao : 1; };
    QList<int> resultado{1, 1, 1, 1};
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        // Indexed by the digit's value, which the loop above limits to 0 through 9.
        const char *barras = padroes[digitos[i].unicode() - u'0'];
        const char *espacos = padroes[digitos[i + 1].unicode() - u'0'];
        for (int j = 0; j < 5; ++j) {
            resultado.append(largura(barras[j]));
            resultado.append(largura(espacos[j]));
        }
    }
    resultado << razao << 1 << 1;
    return resultado;
}
