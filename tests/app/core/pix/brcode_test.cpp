// The payment code worked out by hand from the BR Code layout (id, two-digit length, value)
// and its CRC taken independently, field by field.
#include "brcode.h"

#include <gtest/gtest.h>

namespace {

TEST(BrCode, Crc16IsCcittFalse)
{
    EXPECT_EQ(BrCode::crc16("123456789"), 0x29B1);  // the algorithm's published check value
    EXPECT_EQ(BrCode::crc16(""), 0xFFFF);
}

TEST(BrCode, PayloadsWorkedOutByHand)
{
    const struct {
        BrCode::Dados dados;
        const char *esperado;
    } casos[] = {
        // CPF key; 1234.5 with a point and two decimals; a name of exactly 25.
        {{"12345678909", 1234.5, "ESCRITORIO CONTABIL SILVA", "CAMPINAS", "000042"},
         "000201"
         "2633" "0014br.gov.bcb.pix" "011112345678909"
         "52040000" "5303986" "54071234.50" "5802BR"
         "5925ESCRITORIO CONTABIL SILVA" "6008CAMPINAS"
         "6210" "0506000042"
         "6304FF7A"},
        // Accents dropped; name cut at 25 and town at 15; one cent.
        {{"fulano@exemplo.com.br", 0.01, "João Conceição Contabilidade Ltda", "São João da Boa Vista", "000007"},
         "000201"
         "2643" "0014br.gov.bcb.pix" "0121fulano@exemplo.com.br"
         "52040000" "5303986" "54040.01" "5802BR"
         "5925Joao Conceicao Contabilid" "6015Sao Joao da Boa"
         "6210" "0506000007"
         "63049B42"},
        // Shortest name and town; no receipt number stands as "***".
        {{"+5561912345678", 10.0, "A", "B", ""},
         "000201"
         "2636" "0014br.gov.bcb.pix" "0114+5561912345678"
         "52040000" "5303986" "540510.00" "5802BR"
         "5901A" "6001B"
         "6207" "0503***"
         "6304439B"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BrCode::payload(c.dados), QString::fromLatin1(c.esperado)) << c.esperado;
}

TEST(BrCode, NoCodeWithoutKeyAmountToTheCentNameOrTown)
{
    const BrCode::Dados base{"12345678909", 10.0, "ESCRITORIO", "CAMPINAS", "000001"};
    ASSERT_FALSE(BrCode::payload(base).isEmpty());
    const struct {
        const char *caso;
        BrCode::Dados dados;
    } casos[] = {
        {"no key", {"", 10.0, "ESCRITORIO", "CAMPINAS", "000001"}},
        {"paid", {"12345678909", 0.0, "ESCRITORIO", "CAMPINAS", "000001"}},
        {"overpaid", {"12345678909", -5.0, "ESCRITORIO", "CAMPINAS", "000001"}},
        {"less than half a cent", {"12345678909", 0.004, "ESCRITORIO", "CAMPINAS", "000001"}},
        {"no name", {"12345678909", 10.0, "  ", "CAMPINAS", "000001"}},
        {"no town", {"12345678909", 10.0, "ESCRITORIO", "", "000001"}},
    };
    for (const auto &c : casos)
        EXPECT_TRUE(BrCode::payload(c.dados).isEmpty()) << c.caso;
    // Sums of amounts in binary fractions round to the cent, not below it.
    EXPECT_TRUE(BrCode::payload({"12345678909", 0.1 + 0.2, "E", "C", "1"}).contains("54040.30"));
    // Half a cent whose product with 100 falls just below it (1.005 * 100 is 100.4999...)
    // rounds up, as the receipt prints it.
    EXPECT_TRUE(BrCode::payload({"12345678909", 1.005, "E", "C", "1"}).contains("54041.01"));
}

TEST(BrCode, TextsKeepPrintableAsciiOnly)
{
    EXPECT_EQ(BrCode::semAcentos(QStringLiteral("  Açaí & Cia. Nº 1  "), 25), "Acai & Cia. No 1");
    EXPECT_EQ(BrCode::semAcentos(QStringLiteral("SÃO PAULO DO POTENGI"), 15), "SAO PAULO DO PO");
    EXPECT_EQ(BrCode::semAcentos(QStringLiteral("ABC      D"), 4), "ABC");  // no blank at the end after the cut
}

} // namespace
