// The account's checks: each bank's published example account passes, and each wrong field is
// named in its own message.
#include "verificacaodaconta.h"

#include <gtest/gtest.h>

#include <functional>

// gtest uses this overload to print QString and QStringList values when a comparison fails, so
// messages show the text instead of raw bytes.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << texto.toStdString();
}

namespace {

// The same builder as the barcode tests. It also sets a 2 % fine and 1 % monthly interest, values
// within the limits, so a base account reports nothing and each case sees only the field it
// changes.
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
    if (c.banco == u"001")
        c.variacaoCarteira = doBanco;
    else if (c.banco == u"033")
        c.codigoDeTransmissao = doBanco;
    else if (c.banco == u"748")
        c.posto = doBanco;
    // Accounts built here start with nonzero fine and interest. The limit cases below change these
    // values from this starting point.
    c.multaPercentual = 2.0;
    c.jurosPercentualAoMes = 1.0;
    return c;
}

// The accounts of brcobranca's (Ruby) boleto tests, one file a bank; BB's agency and
// account digits are the ones it publishes (4042-8, 00061900-0, 0548-7, 00001448-6).
const ContaDeCobranca bb = conta("001", "4042", "8", "61900", "0", "17", "1238798", "019");
const ContaDeCobranca caixa = conta("104", "1825", "", "0000528", "", "1", "245274");
const ContaDeCobranca santander = conta("033", "0059", "", "013000123", "", "102", "1899775", "005900001300012");
const ContaDeCobranca sicoob = conta("756", "4327", "", "417270", "", "1", "229385");
const ContaDeCobranca sicredi = conta("748", "0710", "", "61900", "", "1", "00129", "65");

// An empty QStringList is the result for an account with no problems.
TEST(VerificacaoDaConta, PublishedAccountsPass)
{
    // The literal BB account is 0548-7 with account 1448-6, the second pair of BB digits named
    // above.
    for (const ContaDeCobranca &c : {bb, conta("001", "0548", "7", "1448", "6", "18", "123879", "019"), caixa, santander,
                                     sicoob, sicredi})
        EXPECT_EQ(VerificacaoDaConta::problemas(c), QStringList()) << c.banco.toStdString();
}

// Each case copies a passing account, changes one or more fields through muda, and expects exactly
// the listed messages, in the listed order.
TEST(VerificacaoDaConta, EachWrongFieldNamed)
{
    // muda is a std::function, so one case can change several fields at once.
    const struct {
        const char *caso;
        ContaDeCobranca base;
        std::function<void(ContaDeCobranca &)> muda;
        QStringList problemas;
    } casos[] = {
        {"unknown bank", bb, [](ContaDeCobranca &c) { c.banco = QStringLiteral("237"); },
         {QStringLiteral("Banco: o boleto registrado é emitido só para os bancos 001, 104, 033, 756 ou 748.")}},
        {"agency of 3", bb, [](ContaDeCobranca &c) { c.agencia = QStringLiteral("404"); },
         {QStringLiteral("Agência: deve ter 4 dígitos.")}},
        {"agency with a letter", caixa, [](ContaDeCobranca &c) { c.agencia = QStringLiteral("18A5"); },
         {QStringLiteral("Agência: deve ter 4 dígitos.")}},
        {"BB agency digit wrong", bb, [](ContaDeCobranca &c) { c.digitoAgencia = QStringLiteral("7"); },
         {QStringLiteral("Dígito da agência: não confere com o número; confira os dois.")}},
        {"BB agency digit missing", bb, [](ContaDeCobranca &c) { c.digitoAgencia.clear(); },
         {QStringLiteral("Dígito da agência: informe o dígito que o banco deu.")}},
        {"BB account digit X where 0", bb, [](ContaDeCobranca &c) { c.digitoConta = QStringLiteral("X"); },
         {QStringLiteral("Dígito da conta: não confere com o número; confira os dois.")}},
        {"BB account digit of two", bb, [](ContaDeCobranca &c) { c.digitoConta = QStringLiteral("00"); },
         {QStringLiteral("Dígito da conta: deve ser um dígito ou X.")}},
        {"BB account of 9", bb, [](ContaDeCobranca &c) { c.conta = QStringLiteral("123456789"); },
         {QStringLiteral("Conta: deve ter de 1 a 8 dígitos.")}},
        {"Santander account digit a letter", santander, [](ContaDeCobranca &c) { c.digitoConta = QStringLiteral("X"); },
         {QStringLiteral("Dígito da conta: deve ser um dígito, ou ficar vazio.")}},
        {"no account", sicoob, [](ContaDeCobranca &c) { c.conta.clear(); },
         {QStringLiteral("Conta: deve ter de 1 a 12 dígitos.")}},
        {"BB wallet", bb, [](ContaDeCobranca &c) { c.carteira = QStringLiteral("19"); },
         {QStringLiteral("Carteira: o Banco do Brasil aceita 11, 12, 15, 16, 17, 18, 31 ou 51.")}},
        {"Santander wallet", santander, [](ContaDeCobranca &c) { c.carteira = QStringLiteral("1"); },
         {QStringLiteral("Carteira: o Santander aceita 101, 102 ou 201.")}},
        {"Sicredi wallet", sicredi, [](ContaDeCobranca &c) { c.carteira = QStringLiteral("2"); },
         {QStringLiteral("Carteira: o Sicredi aceita 1 ou 3.")}},
        {"BB convênio of 5", bb, [](ContaDeCobranca &c) { c.convenio = QStringLiteral("12345"); },
         {QStringLiteral("Convênio: deve ter 4, 6 ou 7 dígitos (o número do convênio de cobrança).")}},
        {"Caixa convênio with its digit", caixa, [](ContaDeCobranca &c) { c.convenio = QStringLiteral("2452740"); },
         {QStringLiteral("Convênio: deve ter 6 dígitos (o código do beneficiário, sem o dígito).")}},
        {"Sicredi convênio with the posto", sicredi, [](ContaDeCobranca &c) { c.convenio = QStringLiteral("6500129"); },
         {QStringLiteral("Convênio: deve ter 5 dígitos (o código do beneficiário).")}},
        {"Sicredi without the posto", sicredi, [](ContaDeCobranca &c) { c.posto.clear(); },
         {QStringLiteral("Posto: deve ter 2 dígitos.")}},
        {"BB without the wallet's variation", bb, [](ContaDeCobranca &c) { c.variacaoCarteira = QStringLiteral("19"); },
         {QStringLiteral("Variação da carteira: deve ter 3 dígitos.")}},
        {"Santander without the transmission code", santander, [](ContaDeCobranca &c) { c.codigoDeTransmissao.clear(); },
         {QStringLiteral("Código de transmissão: deve ter 15 dígitos.")}},
        {"Santander convênio punctuated", santander, [](ContaDeCobranca &c) { c.convenio = QStringLiteral("189977-"); },
         {QStringLiteral("Convênio: deve ter 7 dígitos (o código do beneficiário).")}},
        {"BB convênio 6: sequence of 5 digits", bb,
         [](ContaDeCobranca &c) {
             // Changing the convênio to six digits also narrows the allowed sequence to five
             // digits. 100000 is then the first value past the limit, which the message writes as
             // 99.999 with Brazilian thousands dots.
             c.convenio = QStringLiteral("123879");
             // Only the sequence is wrong here. The six-digit convênio, 123879, passes on its own,
             // as the second BB account in PublishedAccountsPass shows.
             c.proximoNossoNumero = 100000;
         },
         {QStringLiteral("Próximo nosso número: deve estar entre 1 e 99.999.")}},
        {"Sicredi sequence of 5 digits", sicredi, [](ContaDeCobranca &c) { c.proximoNossoNumero = 100000; },
         {QStringLiteral("Próximo nosso número: deve estar entre 1 e 99.999.")}},
        {"sequence zero", santander, [](ContaDeCobranca &c) { c.proximoNossoNumero = 0; },
         {QStringLiteral("Próximo nosso número: deve estar entre 1 e 999.999.999.999.")}},
        {"fine and interest negative", sicoob,
         [](ContaDeCobranca &c) {
             // Both values are wrong at once, and the two messages come back fine first, then
             // interest.
             c.multaPercentual = -0.5;
             c.jurosPercentualAoMes = -1;
         },
         {QStringLiteral("Multa: não pode ser negativa."), QStringLiteral("Juros: não podem ser negativos.")}},
        {"fine and interest past the limits", caixa,
         [](ContaDeCobranca &c) {
             // 10.01 is just over the 10 % fine limit. 10.5 is over the 10 % monthly interest
             // limit.
             c.multaPercentual = 10.01;
             c.jurosPercentualAoMes = 10.5;
         },
         {QStringLiteral("Multa: acima de 10 % não é aceita (para dívidas de consumidores, o limite legal é 2 %)."),
          QStringLiteral("Juros: acima de 10 % ao mês não são aceitos.")}},
        {"several fields at once", santander,
         [](ContaDeCobranca &c) {
             // Two empty fields give two messages, in the order agência, then carteira.
             c.agencia.clear();
             c.carteira.clear();
         },
         {QStringLiteral("Agência: deve ter 4 dígitos."), QStringLiteral("Carteira: o Santander aceita 101, 102 ou 201.")}},
    };
    // The mutation works on a copy, so the shared account constants stay valid for later cases and
    // tests.
    for (const auto &c : casos) {
        ContaDeCobranca errada = c.base;
        c.muda(errada);
        EXPECT_EQ(VerificacaoDaConta::problemas(errada), c.problemas) << c.caso;
    }

    // At the limits: a fine of 10 % and interest of 10 % a month pass.
    ContaDeCobranca noLimite = bb;
    // multaMaxima is the 10 % of the comment above, and jurosMaximosAoMes the 10 % a month.
    noLimite.multaPercentual = VerificacaoDaConta::multaMaxima;
    noLimite.jurosPercentualAoMes = VerificacaoDaConta::jurosMaximosAoMes;
    // Exactly at the limits, the account reports no problems.
    EXPECT_EQ(VerificacaoDaConta::problemas(noLimite), QStringList());
}

} // namespace
