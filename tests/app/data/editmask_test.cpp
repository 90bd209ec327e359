#include "editmask.h"

#include <gtest/gtest.h>

// One reading of the mask serves both ways: the text shown from what is stored, and what is
// stored from the text typed.
TEST(EditMaskTest, LiteralsLeftOutOfTheValueComeBackWhenShown)
{
    struct Case {
        QString notation;
        QString stored;
        QString shown;
    };
    const Case cases[] = {
        {"!>aa.aaa.aaa/aaaa-99;0;_", "11222333000181", "11.222.333/0001-81"},
        {"!>aa.aaa.aaa/aaaa-99;0;_", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {"(\\A)99-9;0", "123", "(A)12-3"},  // an escaped place is a literal
        {"!99/99/9999;1;_", "15/03/2024", "15/03/2024"},  // the value keeps its literals
    };
    for (const Case &c : cases) {
        const EditMask mask(c.notation);
        EXPECT_EQ(mask.withLiterals(c.stored), c.shown) << c.notation.toStdString();
        if (!mask.storesLiterals()) {
            EXPECT_EQ(mask.withoutLiterals(c.shown), c.stored) << c.notation.toStdString();
        }
    }
    // A text that does not fill the mask is shown as stored.
    EXPECT_EQ(EditMask("!>aa.aaa.aaa/aaaa-99;0;_").withLiterals("1234"), "1234");
    EXPECT_EQ(EditMask("!99/99/9999;1;_").blank(), QLatin1Char('_'));
    EXPECT_TRUE(EditMask("99;0").blank().isNull());
}
