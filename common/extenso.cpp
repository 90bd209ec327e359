/*
 * Turns amounts into the Portuguese words printed on receipts. CentenaPorExtenso names one group
 * of three digits using four word tables indexed by a digit from 0 to 9; index 0 is an empty word,
 * so a zero digit adds nothing. ValorPorExtenso formats the amount as a fixed nine-character text
 * and cuts it into thousands, hundreds and centavos groups. It names each group through
 * CentenaPorExtenso, then joins them with "Mil", "Real"/"Reais", "Centavo"/"Centavos" and
 * punctuation.
 */
#include "extenso.h"

#include "dialogs.h"
#include "fFunc.h"
#include "formatovalor.h"

#include <QCoreApplication>

namespace {

const char16_t *const unidades[] = {u"", u"Um", u"Dois", u"Tres", u"Quatro", u"Cinco",
                                    u"Seis", u"Sete", u"Oito", u"Nove"};
// Read only when the tens digit is 1 and the units digit is not 0, so its empty entry at index 0
// is never used.
const char16_t *const dezADezenove[] = {u"", u"Onze", u"Doze", u"Treze", u"Quatorze",
                                        u"Quinze", u"Dezesseis", u"Dezessete", u"Dezoito",
                                        u"Dezenove"};
const char16_t *const dezenas[] = {u"", u"Dez", u"Vinte", u"Trinta", u"Quarenta",
                                   u"Cinquenta", u"Sessenta", u"Setenta", u"Oitenta",
                                   u"Noventa"};
const char16_t *const centenas[] = {u"", u"Cento", u"Duzentos", u"Trezentos",
                                    u"Quatrocentos", u"Quinhentos", u"Seiscentos",
                                    u"Setecentos", u"Oitocentos", u"Novecentos"};

// The caller passes a text of at least three decimal digits; each one is used directly as a table
// index.
int digito(const QString &texto, int i)
{
    return texto.at(i).digitValue();
}

} // namespace

QString CentenaPorExtenso(const QString &centena)
{
    const int h = digito(centena, 0);
    const int t = digito(centena, 1);
    const int u = digito(centena, 2);

    QString palavraCentena;
    QString palavraDezena;
    QString palavraUnidade;
    // Eleven to nineteen are single words, so the tens word stays empty; ten itself (units 0)
    // takes the else branch and gives "Dez".
    if (t == 1 && u != 0) {
        palavraUnidade = QString::fromUtf16(dezADezenove[u]);
    } else {
        palavraDezena = QString::fromUtf16(dezenas[t]);
        palavraUnidade = QString::fromUtf16(unidades[u]);
    }
    // "Cem" is used only for exactly 100: "100" gives "Cem", while "105" gives "Cento e Cinco".
    if (h == 1 && palavraDezena.isEmpty() && palavraUnidade.isEmpty())
        palavraCentena = QStringLiteral("Cem");
    else
        palavraCentena = QString::fromUtf16(centenas[h]);

    QString resultado = palavraCentena;
    // " e " follows the hundreds word only when something comes after it, so "300" gives
    // "Trezentos" and "121" gives "Cento e Vinte Um".
    if (!palavraCentena.isEmpty() && (!palavraDezena.isEmpty() || !palavraUnidade.isEmpty()))
        resultado += QStringLiteral(" e ");
    resultado += palavraDezena;
    // Tens and units are joined by a blank, never by " e ".
    if (!palavraDezena.isEmpty() && !palavraUnidade.isEmpty())
        resultado += QLatin1Char(' ');
    return resultado + palavraUnidade;
}

QString ValorPorExtenso(double valor)
{
    if (valor > 999999.99 || valor < 0) {
        Dialogs::current().message(
            Dialogs::Icon::None,
            TituloSistema.isEmpty() ? QCoreApplication::applicationName() : TituloSistema,
            QStringLiteral("O valor está fora do intervalo permitido."
                           "O número deve ser maior ou igual a zero e menor que 999.999,99."
                           " Se não for corrigido o número não será escrito por extenso."));
        return {};
    }
    // Zero returns an empty text without showing the range message.
    if (valor == 0)
        return {};

    // For example, 1234.56 gives "001234.56", with groups "001", "234" and "56"; position 6 is
    // skipped whatever separator FormataValor writes there.
    const QString s = FormataValor(valor, QStringLiteral("000000.00"));

    const QString milhares = s.mid(0, 3);
    const QString grupoCentenas = s.mid(3, 3);
    const QString grupoCentavos = s.mid(7, 2);
    const QString M = CentenaPorExtenso(milhares);
    const QString C = CentenaPorExtenso(grupoCentenas);
    // The centavos get a leading 0 to make three digits, so "50" is named as "050" and "00" gives
    // an empty K.
    const QString K = CentenaPorExtenso(QLatin1Char('0') + grupoCentavos);

    // When the hundreds group is "000", the thousands carry the currency word: 1000 gives "Um Mil
    // Reais"; otherwise "Mil, " leads into the hundreds.
    QString r = M;
    if (!M.isEmpty())
        r += grupoCentenas == QLatin1String("000") ? QStringLiteral(" Mil Reais")
                                                   : QStringLiteral(" Mil, ");
    // A blank is added before the hundreds words when the group is 001 to 009 with thousands
    // present, or when there are no centavos.
    if (!C.isEmpty()
        && ((grupoCentenas.left(2) == QLatin1String("00") && !M.isEmpty()
             && grupoCentenas.at(2) != QLatin1Char('0'))
            || K.isEmpty()))
        r += QLatin1Char(' ');
    r += C;
    // The singular "Real" is used only for exactly one real with no thousands. A hundreds group of
    // "000" adds no word here.
    if (M.isEmpty() && grupoCentenas == QLatin1String("001"))
        r += QStringLiteral(" Real");
    else if (grupoCentenas != QLatin1String("000"))
        r += QStringLiteral(" Reais");

    if (K.isEmpty())
        return r + QLatin1Char('.');
    // Below one real only the centavos remain: 0.50 gives "Cinquenta Centavos.".
    if (M.isEmpty() && C.isEmpty())
        r = K;
    else
        r += QStringLiteral(", ") + K;
    return r + (grupoCentavos == QLatin1String("01") ? QStringLiteral(" Centavo.")
                                                     : QStringLiteral(" Centavos."));
}
