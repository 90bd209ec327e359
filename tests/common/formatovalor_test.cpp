/*
 * Runs table-driven checks of FormataValor against pattern strings and of LeValor against text
 * written the Brazilian way, one loop per table. In the patterns, '.' and ',' are markers, while
 * the expected output uses the Brazilian separators. A ';' splits a pattern into the section used
 * for positive numbers and the one used for negatives.
 */
#include "formatovalor.h"

#include <gtest/gtest.h>

TEST(FormataValor, PadroesDoSistema)
{
    struct Caso { double valor; const char *padrao; const char *esperado; };
    // For example, -3 with " ,0.00;- ,0.00" takes the section after ';' and gives "- 3,00", while
    // 0 and 1234.5 take the first section, which keeps its leading space.
    const Caso casos[] = {
        {1234567.891, "#,###,##0.00", "1.234.567,89"},
        {0, "#,###,##0.00", "0,00"},
        {150, "#,###,##0.00", "150,00"},
        {-1234.5, "#,###,##0.00", "-1.234,50"},
        {1234.5, "0.00", "1234,50"},
        {0.5, "#0.00", "0,50"},
        {165, "#0.0", "165,0"},
        {12345.678, "##,##0.00", "12.345,68"},
        {123456.7, "###,##0.00", "123.456,70"},
        {1234.5, " ,0.00;- ,0.00", " 1.234,50"},
        {-3, " ,0.00;- ,0.00", "- 3,00"},
        {0, " ,0.00;- ,0.00", " 0,00"},
        {1234.56, "000000.00", "001234,56"},
        {2.675, "0.00", "2,68"},           // half a cent up, as the amount reads
        {-0.001, "0.00", "0,00"},          // rounds to zero: no sign
        {9.995, "#,###,##0.00", "10,00"},  // the carry reaches the integer digits
        {1.5, "#.##", "1,5"},
    };
    // Printing the value and the pattern after a failure names the case that failed, since all
    // cases share one test.
    for (const Caso &c : casos)
        EXPECT_EQ(FormataValor(c.valor, c.padrao), QString::fromUtf8(c.esperado))
            << c.valor << " com " << c.padrao;
}

TEST(LeValor, FormatoBrasileiro)
{
    struct Caso { const char *texto; bool ok; double valor; };
    const Caso casos[] = {{"1.234,50", true, 1234.5}, {"150", true, 150},  {"10,5", true, 10.5},
                          {" 7,25 ", true, 7.25},     {"abc", false, 0},   {"", false, 0},
                          {"1,2,3", false, 0}};
    for (const Caso &c : casos) {
        // ok starts as the opposite of the expected flag, so the check below passes only if
        // LeValor actually writes it.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(LeValor(c.texto, &ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
}
