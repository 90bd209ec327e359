// The PIX key kinds, each with its check, and the key as the payment code carries it.
#include "chavepix.h"

#include <gtest/gtest.h>

namespace {

using Tipo = ChavePix::Tipo;

TEST(ChavePix, AcceptsEachKindWrittenAsTheCodeCarriesIt)
{
    const struct {
        const char *digitada;
        Tipo tipo;
        const char *texto;
    } casos[] = {
        {"123.456.789-09", Tipo::Cpf, "12345678909"},
        {"12345678909", Tipo::Cpf, "12345678909"},
        {"11.222.333/0001-81", Tipo::Cnpj, "11222333000181"},
        {"12ABC34501DE35", Tipo::Cnpj, "12ABC34501DE35"},          // alphanumeric
        {"12.ABC.345/01DE-35", Tipo::Cnpj, "12ABC34501DE35"},
        {"+5561912345678", Tipo::Telefone, "+5561912345678"},
        {"+55 (11) 3232-0000", Tipo::Telefone, "+551132320000"},   // a fixed line: 8 digits
        {" Fulano.Silva@Exemplo.com.br ", Tipo::Email, "fulano.silva@exemplo.com.br"},
        {"123E4567-E89B-12D3-A456-426614174000", Tipo::Aleatoria, "123e4567-e89b-12d3-a456-426614174000"},
    };
    for (const auto &c : casos) {
        const ChavePix chave(QString::fromUtf8(c.digitada));
        EXPECT_EQ(chave.tipo(), c.tipo) << c.digitada << ": " << chave.problema().toStdString();
        EXPECT_EQ(chave.texto(), QString::fromLatin1(c.texto)) << c.digitada;
        EXPECT_TRUE(chave.problema().isEmpty()) << c.digitada;
    }
}

TEST(ChavePix, RefusesWrongKeysSayingWhy)
{
    const struct {
        const char *digitada;
        const char *motivo;  // a piece of the message
    } casos[] = {
        {"123.456.789-08", "CPF"},                // second check digit
        {"123.456.789-19", "CPF"},                // first check digit
        {"111.111.111-11", "CPF"},                // passes the arithmetic, is no CPF
        {"11.222.333/0001-82", "CNPJ"},
        {"12ABC34501DE36", "CNPJ"},
        {"00000000000000", "CNPJ"},
        {"+5501912345678", "+55"},                // no area code begins with 0
        {"+1 555 123 4567", "+55"},               // not a Brazilian phone
        {"+55619123456", "+55"},                  // too short
        {"61912345678x", "não é uma chave PIX"},
        // A mobile phone typed without +55 reads as a CPF: the message says how to write it.
        {"11987654321", "um telefone se escreve com +55 e o código de área (DDD), como +5511987654321."},
        {"01987654321", "como +5561912345678."},  // no phone: an example
        {"fulano@", "e-mail"},
        {"fulano@exemplo", "e-mail"},
        {"ful ano@exemplo.com", "e-mail"},
        {"123e4567-e89b-12d3-a456-42661417400", "não é uma chave PIX"},  // UUID one short
        {"", "vazia"},
    };
    for (const auto &c : casos) {
        const ChavePix chave(QString::fromUtf8(c.digitada));
        EXPECT_FALSE(chave.valida()) << c.digitada;
        EXPECT_TRUE(chave.texto().isEmpty()) << c.digitada;
        EXPECT_TRUE(chave.problema().contains(QString::fromUtf8(c.motivo))) << c.digitada << ": "
                                                                             << chave.problema().toStdString();
    }
    const QString longo = QString(70, QLatin1Char('a')) + QStringLiteral("@ex.com");  // 77 characters
    EXPECT_TRUE(ChavePix(longo).valida());
    EXPECT_FALSE(ChavePix(QLatin1Char('a') + longo).valida());
}

} // namespace
