// The office's collection accounts over a real embedded database: each bank's account as
// saved comes back field by field, a change keeps its row, a removal takes it.
#include "contasdecobranca.h"
#include "dataseterror.h"
#include "testdatabase.h"
#include "verificacaodaconta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

// The fixture's database and the store are both given this connection name, so the store reads and
// writes the database that SetUp opens.
const QString conexao = QStringLiteral("contas-de-cobranca");

// Builds an account from Latin-1 literals for the fields every bank has. An empty literal leaves
// that field empty, as for the banks without check digits, and the fields not passed keep the
// struct's own defaults.
ContaDeCobranca conta(const char *banco, const char *agencia, const char *digitoAgencia, const char *numero,
                      const char *digitoConta, const char *carteira, const char *convenio)
{
    ContaDeCobranca c;
    c.banco = QString::fromLatin1(banco);
    c.agencia = QString::fromLatin1(agencia);
    c.digitoAgencia = QString::fromLatin1(digitoAgencia);
    c.conta = QString::fromLatin1(numero);
    c.digitoConta = QString::fromLatin1(digitoConta);
    c.carteira = QString::fromLatin1(carteira);
    c.convenio = QString::fromLatin1(convenio);
    return c;
}

// One account of each bank, with its own field filled and every field of the table used.
QList<ContaDeCobranca> umaDeCadaBanco()
{
    // The next number 9999999999 is past the 2147483647 a 32-bit integer holds, and the three
    // instruction lines carry accents, percent signs and a dash, so the round trip checks both
    // width and text.
    ContaDeCobranca bb = conta("001", "4042", "8", "61900", "0", "17", "1238798");
    bb.variacaoCarteira = QStringLiteral("019");
    bb.proximoNossoNumero = 9999999999;
    bb.proximaRemessa = 12;
    bb.multaPercentual = 2.0;
    bb.jurosPercentualAoMes = 1.0;
    bb.instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento."),
                     QStringLiteral("Após o vencimento, cobrar multa de 2 % e juros de 1 % ao mês."),
                     QStringLiteral("Dúvidas: (11) 3333-4444 — escritório")};
    // Empty check digits and a fractional rate of 0.0333 must come back empty and unchanged.
    ContaDeCobranca caixa = conta("104", "1825", "", "0000528", "", "1", "245274");
    caixa.multaPercentual = 0.5;
    caixa.jurosPercentualAoMes = 0.0333;
    caixa.instrucoes = {QStringLiteral("Sr. caixa, não receber após o vencimento.")};
    // A twelve-digit proximoNossoNumero, and the only account with a codigoDeTransmissao.
    ContaDeCobranca santander = conta("033", "0059", "", "013000123", "", "102", "1899775");
    santander.codigoDeTransmissao = QStringLiteral("005900001300012");
    santander.proximoNossoNumero = 999999999999;
    ContaDeCobranca sicoob = conta("756", "4327", "", "417270", "", "1", "229385");
    sicoob.proximaRemessa = 345;
    // The convenio "00129" can keep its leading zeros only as text. posto is set on this account
    // alone.
    ContaDeCobranca sicredi = conta("748", "0710", "", "61900", "", "1", "00129");
    sicredi.posto = QStringLiteral("65");
    sicredi.proximoNossoNumero = 99999;
    return {bb, caixa, santander, sicoob, sicredi};
}

// Every field of the account, named, for a comparison that shows the one that differs.
QStringList campos(const ContaDeCobranca &c)
{
    // The id is included, so a row read under another id fails the comparison. Numbers are
    // compared through QString::number, the doubles at its default six significant digits, and the
    // instruction lines are joined in order.
    return {QStringLiteral("id=%1").arg(c.id), c.banco, c.agencia, c.digitoAgencia, c.conta, c.digitoConta,
            c.carteira, c.variacaoCarteira, c.convenio, c.posto, c.codigoDeTransmissao,
            QString::number(c.proximoNossoNumero), QString::number(c.proximaRemessa),
            QString::number(c.multaPercentual), QString::number(c.jurosPercentualAoMes),
            c.instrucoes.join(QLatin1Char('|'))};
}

// A fixture, with its own database and store, is built for each test. The second test expects
// exactly two rows, which shows that each test starts with no accounts.
class ContasDeCobrancaTest : public ::testing::Test
{
protected:
    // contas is built before this runs and holds only the name. The database is opened here,
    // before any test body calls the store.
    void SetUp() override { banco.open(conexao); }

    TestDatabase banco;
    ContasDeCobranca contas{conexao};
};

} // namespace

TEST_F(ContasDeCobrancaTest, EachBanksAccountComesBackAsSaved)
{
    QList<ContaDeCobranca> gravadas;
    for (ContaDeCobranca c : umaDeCadaBanco()) {
        // Each model must pass the account check with no problems, so a failure below lies in
        // saving or reading, not in the data.
        ASSERT_EQ(VerificacaoDaConta::problemas(c), QStringList()) << c.banco.toStdString();
        // c.id has not been set, so the account is inserted, and the new id is kept on the copy
        // for the comparison.
        c.id = contas.grava(c);
        EXPECT_GT(c.id, 0) << c.banco.toStdString();
        gravadas.append(c);
    }
    // Listed by bank, agency and account.
    std::sort(gravadas.begin(), gravadas.end(), [](const ContaDeCobranca &a, const ContaDeCobranca &b) {
        // The bank codes are three-digit text, so text order is numeric order: 001, 033, 104, 748,
        // 756 is the order the store is expected to list.
        return std::tie(a.banco, a.agencia, a.conta) < std::tie(b.banco, b.agencia, b.conta);
    });
    const QList<ContaDeCobranca> lidas = contas.lista();
    // Rows can be paired by index only when the counts agree.
    ASSERT_EQ(lidas.size(), gravadas.size());
    for (qsizetype i = 0; i < lidas.size(); ++i)
        EXPECT_EQ(campos(lidas[i]), campos(gravadas[i])) << gravadas[i].banco.toStdString();
}

TEST_F(ContasDeCobrancaTest, AChangeKeepsTheRowAndARemovalTakesIt)
{
    const QList<ContaDeCobranca> modelos = umaDeCadaBanco();
    ContaDeCobranca bb = modelos[0];
    bb.id = contas.grava(bb);
    ContaDeCobranca sicredi = modelos[4];
    sicredi.id = contas.grava(sicredi);
    ASSERT_NE(bb.id, sicredi.id);

    // Three fields change, and the instructions shrink from three lines to one, so any line left
    // over from the old list would show.
    bb.proximoNossoNumero = 42;
    bb.instrucoes = {QStringLiteral("Só a primeira linha agora.")};
    bb.variacaoCarteira = QStringLiteral("027");
    // Saving an account that already has an id updates that row and returns the same id instead of
    // inserting.
    EXPECT_EQ(contas.grava(bb), bb.id);
    QList<ContaDeCobranca> lidas = contas.lista();
    ASSERT_EQ(lidas.size(), 2);
    // "001" sorts before "748", so the changed account comes first.
    EXPECT_EQ(campos(lidas[0]), campos(bb));
    EXPECT_EQ(campos(lidas[1]), campos(sicredi));

    contas.exclui(bb.id);
    lidas = contas.lista();
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_EQ(campos(lidas[0]), campos(sicredi));

    // Saving the removed account again is refused, not silently lost.
    EXPECT_THROW(contas.grava(bb), DatasetError);
    EXPECT_EQ(contas.lista().size(), 1);
}
