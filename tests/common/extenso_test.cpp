/*
 * Tests ValorPorExtenso, which writes a money amount as Portuguese words in reais and centavos,
 * and CentenaPorExtenso, which writes one group of three digits. The expected strings fix the
 * output character for character, spacing and punctuation included. Amounts are rounded to the
 * centavo. Values outside the range raise one warning box through the scripted dialogs and return
 * empty text; values inside it must raise none.
 */
#include "extenso.h"
#include "scripteddialogs.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Extenso, ValoresTrabalhados)
{
    struct Caso { double valor; const char *esperado; };
    // Each case pins the whole sentence, leading blanks and doubled blanks included, so any change
    // to the wording shows here.
    const Caso casos[] = {
        {0.01, "Um Centavo."},
        {0.50, "Cinquenta Centavos."},
        {1.00, " Um Real."},
        {1.01, "Um Real, Um Centavo."},
        {2.50, "Dois Reais, Cinquenta Centavos."},
        {21.00, " Vinte Um Reais."},
        {35.00, " Trinta Cinco Reais."},
        {100.00, " Cem Reais."},
        {121.00, " Cento e Vinte Um Reais."},
        {999.99, "Novecentos e Noventa Nove Reais, Noventa Nove Centavos."},
        {1000.00, "Um Mil Reais."},
        {1000.50, "Um Mil Reais, Cinquenta Centavos."},
        {1005.00, "Um Mil,  Cinco Reais."},
        {1005.10, "Um Mil,  Cinco Reais, Dez Centavos."},
        {1234.56, "Um Mil, Duzentos e Trinta Quatro Reais, Cinquenta Seis Centavos."},
        {2500.00, "Dois Mil,  Quinhentos Reais."},
        {2500.50, "Dois Mil, Quinhentos Reais, Cinquenta Centavos."},
        {21000.01, "Vinte Um Mil Reais, Um Centavo."},
        {100000.00, "Cem Mil Reais."},
        {999999.99, "Novecentos e Noventa Nove Mil, Novecentos e Noventa Nove Reais, Noventa Nove Centavos."},
        {113.13, "Cento e Treze Reais, Treze Centavos."},
        {1001.00, "Um Mil,  Um Reais."},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValorPorExtenso(c.valor), QString::fromUtf8(c.esperado)) << c.valor;
    // No amount in the table may raise a box; ScriptedDialogs collects every box a call raises.
    EXPECT_TRUE(ScriptedDialogs::instance().isEmpty());
}

TEST(Extenso, CentenaPorExtenso)
{
    struct Caso { const char *digitos; const char *esperado; };
    // The argument is three digit characters, hundreds first; "000" gives empty text and leading
    // zeros drop out ("003" gives "Tres").
    const Caso casos[] = {{"021", "Vinte Um"},        {"121", "Cento e Vinte Um"},
                          {"100", "Cem"},             {"110", "Cento e Dez"},
                          {"111", "Cento e Onze"},    {"000", ""},
                          {"010", "Dez"},             {"305", "Trezentos e Cinco"},
                          {"003", "Tres"},            {"019", "Dezenove"}};
    for (const Caso &c : casos)
        EXPECT_EQ(CentenaPorExtenso(c.digitos), QString::fromUtf8(c.esperado)) << c.digitos;
}

TEST(Extenso, ZeroEArredondamento)
{
    EXPECT_EQ(ValorPorExtenso(0.0), "");
    EXPECT_EQ(ValorPorExtenso(0.004), ".");              // below half a centavo
    EXPECT_EQ(ValorPorExtenso(0.005), "Um Centavo.");    // half a centavo goes up
    // Neither 2.675 nor 0.1 + 0.2 has an exact binary form; these cases fix the centavos they end
    // up as, 68 and 30.
    EXPECT_EQ(ValorPorExtenso(2.675), "Dois Reais, Sessenta Oito Centavos.");
    EXPECT_EQ(ValorPorExtenso(0.1 + 0.2), "Trinta Centavos.");
    EXPECT_TRUE(ScriptedDialogs::instance().isEmpty());
}

TEST(Extenso, ForaDoIntervaloAvisaEDevolveVazio)
{
    auto &dialogs = ScriptedDialogs::instance();
    const QString aviso = "O valor está fora do intervalo permitido."
                          "O número deve ser maior ou igual a zero e menor que 999.999,99."
                          " Se não for corrigido o número não será escrito por extenso.";
    // The next double above 999999.99 is already out, so 999999.99 itself is the largest accepted
    // amount; negatives are out too.
    for (double valor : {std::nextafter(999999.99, 1e7), 1000000.0, -0.01}) {
        EXPECT_EQ(ValorPorExtenso(valor), "") << valor;
        // takeBoxes empties the list, so each value must raise exactly one box of its own, with no
        // icon and this exact text.
        const auto boxes = dialogs.takeBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, aviso);
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::None);
    }
}
