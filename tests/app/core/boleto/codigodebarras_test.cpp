// Each bank's barcode, digitable line and nosso número held against worked examples that public
// boleto libraries publish (the source is named on each case), the general check digit through
// all its values, and the due date factor on both sides of FEBRABAN's restart of 22/02/2025.
#include "bancodecobranca.h"
#include "codigodebarras.h"
#include "linhadigitavel.h"

#include <gtest/gtest.h>

namespace {

// Builds an account from Latin-1 literals, so the tables below can stay plain C strings. The last
// argument goes to one field that depends on the bank code, and it defaults to empty.
ContaDeCobranca conta(const char *banco, const char *agencia, const char *digitoAgencia, const char *numero,
                      const char *digitoConta, const char *carteira, const char *convenio, const char *proprio = "")
{
    ContaDeCobranca c;
    c.banco = QString::fromLatin1(banco);
    c.agencia = QString::fromLatin1(agencia);
    c.digitoAgencia = QString::fromLatin1(digitoAgencia);
    c.conta = QString::fromLatin1(numero);
    c.digitoConta = QString::fromLatin1(digitoConta);
    c.carteira = QString::fromLatin1(carteira);
    c.convenio = QString::fromLatin1(convenio);
    // The field only its bank has: BB's wallet variation, Santander's transmission code, Sicredi's posto.
    const QString doBanco = QString::fromLatin1(proprio);
    // Only the codes 001, 033 and 748 read the last argument. For any other bank, Caixa's 104 and
    // Sicoob's 756 among them, the value is dropped, which is why the caixa and sicoob accounts
    // below pass none.
    if (c.banco == u"001")
        c.variacaoCarteira = doBanco;
    else if (c.banco == u"033")
        c.codigoDeTransmissao = doBanco;
    else if (c.banco == u"748")
        c.posto = doBanco;
    return c;
}

// Builds a title from the numbers the published examples give. Fields not set here keep the
// defaults of Boleto.
Boleto boleto(qint64 sequencia, QDate vencimento, qint64 centavos, QDate emissao = {})
{
    Boleto b;
    b.nossoNumero = sequencia;
    b.vencimento = vencimento;
    b.centavos = centavos;
    // An emission date left out becomes the due date, so every title has a valid emissao unless a
    // test clears it. The Sicredi barcode is empty without one, as the last test checks. Sicredi
    // cases 2 and 4 pass an emission 28 days after the due date.
    b.emissao = emissao.isValid() ? emissao : vencimento;
    return b;
}

// brcobranca's (Ruby) boleto tests, one file a bank, and caelum-stella's (Java)
// CaixaSIGCBTest.java.
const ContaDeCobranca bb7 = conta("001", "4042", "8", "61900", "0", "18", "1238798", "019");
// The same convênio-7 layout as bb7, with another agency, another account and carteira 17.
const ContaDeCobranca bb7c17 = conta("001", "3174", "7", "00011672", "6", "17", "1474166", "019");
// bb7, bb6 and bb4 differ only in the length of the convênio, and that length alone selects the
// free field. With bb6, convênio 123879, sequence 01234, agency 4042, account 00061900 and
// carteira 18 make the 25 digits (6+5+4+8+2). With bb4, convênio 1238 takes a 7-digit sequence,
// 0123456, in front of the same agency, account and carteira.
const ContaDeCobranca bb6 = conta("001", "4042", "8", "61900", "0", "18", "123879", "019");
const ContaDeCobranca bb4 = conta("001", "4042", "8", "61900", "0", "18", "1238", "019");
// Caixa's convênio is the six-digit código do beneficiário, with no digit of its own.
const ContaDeCobranca caixa = conta("104", "1825", "", "0000528", "", "1", "245274");
const ContaDeCobranca caixaStella = conta("104", "1234", "1", "4321", "3", "1", "005507");
// The 15-digit last argument becomes the Santander transmission code.
const ContaDeCobranca santander = conta("033", "0059", "", "013000123", "", "102", "1899775", "005900001300012");
const ContaDeCobranca sicoob = conta("756", "4327", "", "417270", "", "1", "229385");
// Sicredi's posto is 65. It differs from sicrediSemRegistro only in the carteira, 1 against 3.
const ContaDeCobranca sicredi = conta("748", "0710", "", "61900", "", "1", "00129", "65");
const ContaDeCobranca sicrediSemRegistro = conta("748", "0710", "", "61900", "", "3", "00129", "65");

// Each case builds the full 44-digit barcode and the 47-digit line from an account and a title. In
// the first case, 00193377100000135000000001238798777770016818 reads as bank 001, currency 9,
// general digit 3, factor 3771, amount 0000013500 and the 25-digit free field.
TEST(CodigoDeBarras, EachBanksPublishedExamples)
{
    // fonte names the source, and it is streamed into every failure message so that a failing case
    // can be told apart.
    const struct {
        const char *fonte;
        ContaDeCobranca conta;
        Boleto boleto;
        const char *codigo;     // nullptr where the source publishes only the line
        const char *linha;      // nullptr where it publishes only the barcode
    } casos[] = {
        {"brcobranca BB tests: convênio 7, nosso número 10",
         bb7, boleto(7777700168, QDate(2008, 2, 3), 13500),
         "00193377100000135000000001238798777770016818", "00190.00009 01238.798779 77700.168188 3 37710000013500"},
        {"brcobranca BB tests: same title, 723,56",
         bb7, boleto(7777700168, QDate(2008, 2, 3), 72356),
         "00195377100000723560000001238798777770016818", "00190.00009 01238.798779 77700.168188 5 37710000072356"},
        {"brcobranca BB tests: same, due two days before",
         bb7, boleto(7777700168, QDate(2008, 2, 1), 72356),
         "00194376900000723560000001238798777770016818", "00190.00009 01238.798779 77700.168188 4 37690000072356"},
        // Published for convênio 12387989 with nosso número 777700168: the same 17 digits as
        // convênio 1238798 with sequence 9777700168.
        {"brcobranca BB tests: convênio 8, nosso número 9",
         bb7, boleto(9777700168, QDate(2008, 2, 1), 13500),
         "00193376900000135000000001238798977770016818", "00190.00009 01238.798977 77700.168188 3 37690000013500"},
        {"brcobranca BB tests: convênio 7, carteira 17",
         bb7c17, boleto(328, QDate(2016, 7, 5), 224674),
         "00191684600002246740000001474166000000032817", "00190.00009 01474.166004 00000.328179 1 68460000224674"},
        {"brcobranca BB tests: convênio 6, nosso número 5",
         bb6, boleto(1234, QDate(2008, 2, 1), 13500),
         "00192376900000135001238790123440420006190018", "00191.23876 90123.440423 00061.900189 2 37690000013500"},
        {"brcobranca BB tests: convênio 4, nosso número 7",
         bb4, boleto(123456, QDate(2008, 2, 1), 13500),
         "00191376900000135001238012345640420006190018", "00191.23801 12345.640424 00061.900189 1 37690000013500"},
        {"caelum-stella CaixaSIGCBTest",
         caixaStella, boleto(19, QDate(2006, 8, 23), 32112),
         "10491324200000321120055077000100040000000190", nullptr},
        {"brcobranca Santander tests",
         santander, boleto(9000026, QDate(2011, 10, 9), 2500),
         "03399511500000025009189977500000900002690102", "03399.18997 77500.000904 00026.901025 9 51150000002500"},
        {"brcobranca Santander tests: second title",
         santander, boleto(9000272, QDate(2012, 9, 8), 5400),
         "03393545000000054009189977500000900027250102", "03399.18997 77500.000904 00272.501024 3 54500000005400"},
        {"brcobranca Sicoob tests: modalidade 01",
         sicoob, boleto(2, QDate(2016, 2, 18), 5000),
         nullptr, "75691.43279 01022.938508 00000.240010 2 67080000005000"},
        {"brcobranca Sicredi tests: carteira 1, case 1",
         sicredi, boleto(8879, QDate(2016, 8, 22), 19557),
         nullptr, "74891.11620 08879.307109 65001.291015 1 68940000019557"},
        {"brcobranca Sicredi tests: carteira 3",
         sicrediSemRegistro, boleto(8879, QDate(2016, 8, 22), 19557),
         nullptr, "74893.11626 08879.307109 65001.291056 1 68940000019557"},
        {"brcobranca Sicredi tests: carteira 1, case 2",
         sicredi, boleto(8902, QDate(2016, 7, 25), 70000, QDate(2016, 8, 22)),
         nullptr, "74891.11620 08902.107104 65001.291007 3 68660000070000"},
        {"brcobranca Sicredi tests: carteira 1, case 4",
         sicredi, boleto(8899, QDate(2016, 7, 25), 70000, QDate(2016, 8, 22)),
         nullptr, "74891.11620 08899.807104 65001.291031 6 68660000070000"},
    };
    // ASSERT_EQ returns from the whole test. A barcode of the wrong length therefore stops the
    // remaining cases as well, not only the current one.
    for (const auto &c : casos) {
        const QString codigo = CodigoDeBarras::doBoleto(c.conta, c.boleto);
        ASSERT_EQ(codigo.size(), 44) << c.fonte;
        if (c.codigo) {
            EXPECT_EQ(codigo, QLatin1String(c.codigo)) << c.fonte;
        }
        if (c.linha) {
            // The line is derived from the barcode alone, so a case checks the line even where its
            // source publishes no barcode.
            EXPECT_EQ(LinhaDigitavel::formatada(codigo), QLatin1String(c.linha)) << c.fonte;
            // digitos must equal the formatted line without its dots and spaces. That is 47 digits
            // in fields of 5, 5, 5, 6, 5, 6, 1 and 14.
            EXPECT_EQ(LinhaDigitavel::digitos(codigo), QString::fromLatin1(c.linha).remove(u'.').remove(u' '))
                << c.fonte;
        }
    }
}

// The nosso número is 14000000000000001, as the NossoNumero test prints it. Its last 15 digits
// split into 000, 000 and 000000001. The expected free field is 245274, then 0, then each of those
// pieces, with 1 after the first and 4 after the second, and then one final digit: 25 digits in
// all.
TEST(CodigoDeBarras, CaixaFreeFieldInterleavesTheNossoNumero)
{
    // brcobranca Caixa tests: código do beneficiário 245274 (digit 0), nosso número 1.
    const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(QStringLiteral("104"));
    // doCodigo returns nullptr for a code it does not know. The ASSERT stops the test there
    // instead of dereferencing it.
    ASSERT_NE(banco, nullptr);
    EXPECT_EQ(banco->campoLivre(caixa, boleto(1, QDate(2024, 1, 10), 1000)),
              QStringLiteral("2452740000100040000000017"));
}

// impresso is the form shown on the boleto. paraRemessa is the form written to the remessa file.
TEST(NossoNumero, AsPrintedAndAsTheRemessaCarriesIt)
{
    // Across the cases, paraRemessa drops the hyphen and the slash of the printed form. For Caixa
    // it also drops the digit after the hyphen, keeping only the 17 digits.
    const struct {
        const char *fonte;
        ContaDeCobranca conta;
        qint64 sequencia;
        int ano;
        const char *impresso;
        const char *paraRemessa;
    } casos[] = {
        {"brcobranca BB tests (convênio 7: no digit)", bb7, 7777700168, 2008,
         "12387987777700168", "12387987777700168"},
        // The digit worked out apart by BB's modulo 11 (weights 9 to 2 from the right), the rule
        // that reproduces brcobranca's agency, account and nosso número digits.
        {"convênio 6", bb6, 1234, 2008, "12387901234-5", "123879012345"},
        {"convênio 4, digit X", bb4, 6, 2008, "12380000006-X", "12380000006X"},
        {"brcobranca Caixa tests", caixa, 1, 2024, "14000000000000001-4", "14000000000000001"},
        {"brcobranca Santander tests", santander, 566612457800, 2024, "566612457800-2", "5666124578002"},
        {"brcobranca Santander tests", santander, 90002720, 2024, "000090002720-7", "0000900027207"},
        {"brcobranca Santander tests", santander, 1961005, 2024, "000001961005-0", "0000019610050"},
        {"brcobranca Sicredi tests", sicredi, 8879, 2016, "16/208879-3", "162088793"},
        {"brcobranca Sicredi tests: cooperativa 0165, posto 02, beneficiário 00623",
         conta("748", "0165", "", "1", "", "1", "00623", "02"), 3, 2007, "07/200003-1", "072000031"},
    };
    // The year is an argument of nossoNumero. In the Sicredi cases its last two digits open the
    // printed number: 16/ for 2016 and 07/ for 2007.
    for (const auto &c : casos) {
        const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(c.conta.banco);
        ASSERT_NE(banco, nullptr) << c.fonte;
        const NossoNumero numero = banco->nossoNumero(c.conta, c.sequencia, c.ano);
        EXPECT_EQ(numero.impresso, QLatin1String(c.impresso)) << c.fonte;
        EXPECT_EQ(numero.paraRemessa, QLatin1String(c.paraRemessa)) << c.fonte;
    }
}

// Sequences 1 to 13 with the sicoob account: the number is zero-padded to seven digits, with the
// expected digit at index sequencia - 1.
TEST(NossoNumero, SicoobDigitsWeighedThreeOneNineSeven)
{
    // brcobranca Sicoob tests: cooperativa 4327, cliente 229385, nosso números 1 to 13.
    const int digitos[] = {7, 4, 1, 9, 6, 3, 0, 8, 5, 3, 0, 8, 5};
    const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(QStringLiteral("756"));
    ASSERT_NE(banco, nullptr);
    for (int sequencia = 1; sequencia <= 13; ++sequencia) {
        // Pads to seven digits with zeros, so 3 gives 0000003. The expected forms are then
        // 0000003-1 printed and 00000031 for the remessa.
        const QString numero = QStringLiteral("%1").arg(sequencia, 7, 10, QLatin1Char('0'));
        const QString digito = QString::number(digitos[sequencia - 1]);
        const NossoNumero nn = banco->nossoNumero(sicoob, sequencia, 2016);
        EXPECT_EQ(nn.impresso, numero + u'-' + digito) << sequencia;
        EXPECT_EQ(nn.paraRemessa, numero + digito) << sequencia;
    }
}

// The title of the first published BB example, with only the amount changed. At 13500 cents the
// published digit is 3.
TEST(CodigoDeBarras, GeneralCheckDigitTakesEveryValue)
{
    // BB convênio 7, due 03/02/2008, the amount in cents varied; the digits worked out apart
    // with the modulo 11 rule. The remainders 0 and 1 (11 and 10 left) give 1.
    const struct {
        qint64 centavos;
        int digito;
    } casos[] = {
        {15, 1}, {6, 2}, {2, 3}, {9, 4}, {5, 5}, {1, 6}, {8, 7}, {4, 8}, {16, 9},
        {3, 1},     // remainder 0
        {7, 1},     // remainder 1
    };
    for (const auto &c : casos) {
        // The due date of 03/02/2008 gives factor 3771 for every case, so only the amount moves
        // the digit.
        const QString codigo = CodigoDeBarras::doBoleto(bb7, boleto(7777700168, QDate(2008, 2, 3), c.centavos));
        ASSERT_EQ(codigo.size(), 44) << c.centavos;
        // Index 4 is the fifth character, the general check digit. u'0' plus the digit makes its
        // character.
        EXPECT_EQ(codigo.at(4), QChar(u'0' + c.digito)) << c.centavos;
        // Positions 9 to 18 carry the amount in cents, zero-padded to ten digits: 15 gives
        // 0000000015.
        EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("%1").arg(c.centavos, 10, 10, QLatin1Char('0')));
    }
}

TEST(CodigoDeBarras, DueDateFactorRestartsAt1000On22February2025)
{
    // 07/10/1997 is day 0; 03/07/2000 the first factor 1000; 1881, 3460 and 9999 from
    // Simple.Brazilian (BoletoCalculateFatorVencimento.cs), 5690 from jabuticava
    // (TesteDeFatorDeVencimento.java), 3769 from brcobranca's BB example; FEBRABAN's restart:
    // 9999 on 21/02/2025, 1000 from 22/02/2025 on, counting on a day at a time.
    const struct {
        // fator 0 marks a date that has no factor.
        QDate vencimento;
        int fator;
    } casos[] = {
        {QDate(2000, 7, 2), 0},
        {QDate(2000, 7, 3), 1000},
        {QDate(2002, 12, 1), 1881},
        {QDate(2007, 3, 29), 3460},
        {QDate(2008, 2, 1), 3769},
        {QDate(2013, 5, 6), 5690},
        {QDate(2025, 2, 20), 9998},
        {QDate(2025, 2, 21), 9999},
        {QDate(2025, 2, 22), 1000},
        {QDate(2025, 2, 23), 1001},
        {QDate(2025, 12, 31), 1312},
        {QDate(), 0},
    };
    // Each date is checked twice: through fatorDeVencimento itself, and inside a barcode for the
    // bb7 account.
    for (const auto &c : casos) {
        EXPECT_EQ(CodigoDeBarras::fatorDeVencimento(c.vencimento), c.fator) << c.vencimento.toString(Qt::ISODate).toStdString();
        // A factor of 0 covers both the day before the first factor, 02/07/2000, and an invalid
        // QDate. For either, doBoleto must return an empty string instead of writing 0000.
        const QString codigo = CodigoDeBarras::doBoleto(bb7, boleto(1, c.vencimento, 100));
        if (c.fator == 0) {
            EXPECT_TRUE(codigo.isEmpty());
        } else {
            // Characters 5 to 8 hold the factor. QString::number is enough here because every
            // nonzero expected factor lies between 1000 and 9999, so none needs padding.
            EXPECT_EQ(codigo.mid(5, 4), QString::number(c.fator));
        }
    }
}

TEST(CodigoDeBarras, NoBarcodeFromPartsThatDoNotFit)
{
    // The 25-digit free field of the BB convênio-7 example.
    const QString campoLivre = QStringLiteral("0000001238798777770016818");
    const QDate vencimento(2026, 3, 10);
    // 9999999999 is the largest amount that fits the ten digits of the amount field. 10000000000
    // on the next line needs eleven digits.
    ASSERT_EQ(CodigoDeBarras::monta(QStringLiteral("001"), vencimento, 9999999999LL, campoLivre).size(), 44);
    EXPECT_TRUE(CodigoDeBarras::monta(QStringLiteral("001"), vencimento, 10000000000LL, campoLivre).isEmpty());
    EXPECT_TRUE(CodigoDeBarras::monta(QStringLiteral("001"), vencimento, -1, campoLivre).isEmpty());
    // left(24) drops one digit, so the free field is one short of 25.
    EXPECT_TRUE(CodigoDeBarras::monta(QStringLiteral("001"), vencimento, 100, campoLivre.left(24)).isEmpty());
    // The bank code has two digits where the barcode needs three.
    EXPECT_TRUE(CodigoDeBarras::monta(QStringLiteral("01"), vencimento, 100, campoLivre).isEmpty());

    // A sequence past the bank's digits, and an account that fails its checks.
    ASSERT_FALSE(CodigoDeBarras::doBoleto(bb6, boleto(99999, vencimento, 100)).isEmpty());
    // 100000 has six digits, one more than a bb6 sequence can hold, while 99999 just above still
    // fits.
    EXPECT_TRUE(CodigoDeBarras::doBoleto(bb6, boleto(100000, vencimento, 100)).isEmpty());
    // A sequence of zero gives no barcode either.
    EXPECT_TRUE(CodigoDeBarras::doBoleto(bb6, boleto(0, vencimento, 100)).isEmpty());
    Boleto semEmissao = boleto(1, vencimento, 100);
    semEmissao.emissao = QDate();
    EXPECT_TRUE(CodigoDeBarras::doBoleto(sicredi, semEmissao).isEmpty());
    // 99 is not one of BB's carteiras, so the account fails its checks and doBoleto returns empty.
    ContaDeCobranca semCarteira = bb6;
    semCarteira.carteira = QStringLiteral("99");
    EXPECT_TRUE(CodigoDeBarras::doBoleto(semCarteira, boleto(1, vencimento, 100)).isEmpty());

    // 43 digits, one short of a barcode, so formatada returns empty.
    EXPECT_TRUE(LinhaDigitavel::formatada(QStringLiteral("0019337710000013500000000123879877777001681")).isEmpty());
    // The right length of 44, but ending in a non-digit: digitos returns empty.
    EXPECT_TRUE(LinhaDigitavel::digitos(QStringLiteral("0019337710000013500000000123879877777001681x")).isEmpty());
}

} // namespace
