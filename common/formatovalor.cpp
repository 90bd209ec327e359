/*
 * Formats amounts with picture patterns and reads amounts typed the Brazilian way. FormataValor
 * splits the pattern into sections. leSecao reads one into its prefix, suffix and digit counts.
 * digitosArredondados rounds on the amount's decimal text, and formataSecao writes the integers
 * with thousands points and the decimals after a comma. EmCentavos uses the same rounding near
 * half a cent, so cents agree with what prints.
 */
#include "formatovalor.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

// One section of a pattern: the text before and after its markers, the integer and decimal digits
// always shown, the most decimals shown, and whether thousands are grouped.
struct Secao {
    QString prefixo;
    QString sufixo;
    int minimoInteiros = 0;
    int minimoDecimais = 0;
    int maximoDecimais = 0;
    bool milhares = false;
};

bool ehMarcador(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')
        || c == QLatin1Char('.');
}

// The markers run from the first marker character to the last. "R$ #,##0.00 " gives prefix "R$ ",
// suffix " ", thousands on, one integer digit and two decimals at least and at most.
Secao leSecao(const QString &padrao)
{
    Secao secao;
    qsizetype inicio = 0;
    while (inicio < padrao.size() && !ehMarcador(padrao.at(inicio)))
        ++inicio;
    qsizetype fim = padrao.size();
    while (fim > inicio && !ehMarcador(padrao.at(fim - 1)))
        --fim;
    secao.prefixo = padrao.left(inicio);
    secao.sufixo = padrao.mid(fim);

    bool decimais = false;
    for (QChar c : padrao.mid(inicio, fim - inicio)) {
        if (c == QLatin1Char('.')) {
            decimais = true;
        } else if (c == QLatin1Char(',')) {
            // A comma after the point groups nothing.
            secao.milhares = secao.milhares || !decimais;
        } else if (decimais) {
            // Each decimal marker raises the maximum, and a '0' lifts the minimum to its own
            // place: "0.0#" always shows one decimal and at most two.
            ++secao.maximoDecimais;
            if (c == QLatin1Char('0'))
                secao.minimoDecimais = secao.maximoDecimais;
        } else if (c == QLatin1Char('0')) {
            ++secao.minimoInteiros;
        }
    }
    return secao;
}

// The digits of |valor| rounded half up to `casas` decimals, read from its decimal text so
// that 2.675 (stored as 2.67499999...) rounds as it reads.
QString digitosArredondados(double valor, int casas)
{
    const QString texto = QString::number(std::abs(valor), 'f', 9);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    QString digitos = texto.left(ponto) + texto.mid(ponto + 1, casas);
    // The digit after the kept places decides. With two places, 2.675 reads "2.675000000", giving
    // digits "267" and next '5', so "268"; 9.995 gives "999", which carries to "1000".
    if (texto.at(ponto + 1 + casas) >= QLatin1Char('5')) {
        qsizetype i = digitos.size() - 1;
        for (; i >= 0 && digitos.at(i) == QLatin1Char('9'); --i)
            digitos[i] = QLatin1Char('0');
        if (i < 0)
            digitos.prepend(QLatin1Char('1'));
        else
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
    }
    return digitos;
}

QString formataSecao(double valor, const Secao &secao)
{
    const QString digitos = digitosArredondados(valor, secao.maximoDecimais);
    // The split comes after rounding so that a carry lands in the integers: "1000" with two
    // decimals is "10" and "00".
    QString inteiros = digitos.left(digitos.size() - secao.maximoDecimais);
    QString decimais = digitos.right(secao.maximoDecimais);

    while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0')))
        inteiros.remove(0, 1);
    // A zero integer part is dropped only when no '0' stands before the point, so "#.00" writes
    // 0.5 as ",50".
    if (inteiros == QLatin1String("0") && secao.minimoInteiros == 0)
        inteiros.clear();
    inteiros = inteiros.rightJustified(secao.minimoInteiros, QLatin1Char('0'));
    if (secao.milhares) {
        // A point goes every three digits from the right: "1234567" becomes "1.234.567".
        for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3)
            inteiros.insert(i, QLatin1Char('.'));
    }
    // Trailing zeros beyond the minimum drop: with "#0.0#", 1.5 is "1,5", not "1,50".
    while (decimais.size() > secao.minimoDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);

    QString numero = inteiros;
    if (!decimais.isEmpty())
        numero += QLatin1Char(',') + decimais;
    return secao.prefixo + numero + secao.sufixo;
}

// With "0.00", -0.004 rounds to "000", so it is written as zero with no minus sign.
bool arredondaAZero(double valor, const Secao &secao)
{
    const QString digitos = digitosArredondados(valor, secao.maximoDecimais);
    return digitos.count(QLatin1Char('0')) == digitos.size();
}

} // namespace

QString FormataValor(double valor, const QString &padrao)
{
    // The sections are positive;negative;zero; a missing or empty negative or zero section falls
    // back to the positive one.
    const QStringList secoes = padrao.split(QLatin1Char(';'));
    const Secao positiva = leSecao(secoes.at(0));
    if (valor < 0 && !arredondaAZero(valor, positiva)) {
        // A negative section writes its own sign; without one the minus comes first.
        if (secoes.size() > 1 && !secoes.at(1).isEmpty())
            return formataSecao(valor, leSecao(secoes.at(1)));
        return QLatin1Char('-') + formataSecao(valor, positiva);
    }
    // Whether the amount is zero is judged with the positive section's decimals, and the zero
    // section is given 0, so its own digits show only zeros.
    if (secoes.size() > 2 && !secoes.at(2).isEmpty() && arredondaAZero(valor, positiva))
        return formataSecao(0, leSecao(secoes.at(2)));
    return formataSecao(valor, positiva);
}

double LeValor(const QString &texto, bool *ok)
{
    // Group points are accepted here, so "1.234,50" reads as 1234.5; a rejected text returns 0
    // with ok false.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    bool lido = false;
    const double valor = brasil.toDouble(texto.trimmed(), &lido);
    if (ok)
        *ok = lido;
    return lido ? valor : 0.0;
}

qint64 EmCentavos(double valor)
{
    // Away from half a cent the product decides at once; near it, the decimal text does,
    // as the screens round it, so that 202.005 (stored as 202.00499999...) is 202,01.
    const double centavos = std::abs(valor) * 100.0;
    // For 202.005 the product is within 1e-6 of a half, so the text "202.005000000" decides and
    // gives 20201; for 1.234 the product 123.4 rounds at once to 123.
    const double fracao = centavos - std::floor(centavos);
    const qint64 inteiros = std::abs(fracao - 0.5) > 1e-6 ? std::llround(centavos)
                                                          : digitosArredondados(valor, 2).toLongLong();
    return valor < 0 ? -inteiros : inteiros;
}

double AoCentavo(double valor)
{
    // Going through whole cents gives the same rounding as EmCentavos.
    return double(EmCentavos(valor)) / 100.0;
}

double LeNumeroDecimal(const QString &texto, bool *ok)
{
    static const QLocale brasil = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        // With group separators rejected, "1.000" fails instead of reading as a thousand.
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool lido = false;
    const double valor = brasil.toDouble(texto.trimmed(), &lido);
    if (ok)
        *ok = lido;
    return lido ? valor : 0.0;
}

QString MensagemNaoNumerico(const QString &texto)
{
    return QStringLiteral("'%1' não é um valor numérico válido").arg(texto);
}
