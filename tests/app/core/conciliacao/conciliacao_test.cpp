// The matching of a statement's credits to the open bills they may pay: every rule over one
// small set of bills, one statement (one or more credits) per case.
#include "conciliacao.h"

#include <gtest/gtest.h>

namespace {

using Certeza = Conciliacao::Certeza;

// Builds one open bill for the table below: the client code is the first three characters of the
// razão social ("ACME…" gives "ACM"), and the month and year are fixed. The tests treat what is
// left as total minus pago: bill 2, 250.0 less 50.0, is paid to the cent by a credit of 20000
// centavos.
CobrancaEmAberto aberta(const char *pagina, const QString &razao, const char *cnpjCpf, double total,
                        double pago = 0.0, QStringList nossosNumeros = {})
{
    CobrancaEmAberto a;
    a.cobranca.codCli = razao.left(3);
    a.cobranca.mes = QStringLiteral("Novembro");
    a.cobranca.ano = QStringLiteral("2026");
    a.cobranca.pagina = QString::fromLatin1(pagina);
    // The whole total sits in the first item, so a bill's total is this one value.
    a.cobranca.itens[0] = total;
    // Bills 4 and 8 are paid in full (pago equals total); the cases expect them never to be
    // proposed or to be candidates.
    a.cobranca.pago = pago;
    a.razaoSocial = razao;
    a.cnpjCpf = QString::fromLatin1(cnpjCpf);
    a.nossosNumeros = nossosNumeros;
    return a;
}

// Razão social holds 29 characters: the distributor's is cut in a word.
const QList<CobrancaEmAberto> abertas = {
    /* 0 */ aberta("000123", QStringLiteral("ACME Comércio de Peças Ltda"), "12.345.678/0001-95", 150.0),
    /* 1 */ aberta("000124", QStringLiteral("ACME Comércio de Peças Ltda"), "12.345.678/0001-95", 150.0),
    /* 2 */ aberta("001234", QStringLiteral("José Ávila & Filhos EIRELI"), "98765432000110", 250.0, 50.0),
    /* 3 */ aberta("000200", QStringLiteral("Distribuidora Central de Alim"), "12.ABC.345/01DE-35", 300.0),
    /* 4 */ aberta("000300", QStringLiteral("Beta Serviços S/A"), "11.222.333/0001-81", 100.0, 100.0),
    /* 5 */ aberta("000301", QStringLiteral("Beta Serviços S/A"), "11.222.333/0001-81", 100.0, 0.0,
                   {QStringLiteral("1900000301")}),
    /* 6 */ aberta("000302", QStringLiteral("Silva Comércio ME"), "123.456.789-09", 80.0),
    /* 7 */ aberta("000303", QStringLiteral("Silva Comércio Ltda"), "22.333.444/0001-05", 80.0),
    /* 8 */ aberta("000304", QStringLiteral("Beta Serviços S/A"), "11.222.333/0001-81", 10.0, 10.0),
    /* 9 */ aberta("000305", QStringLiteral("Distribuidora Central de Alim"), "12.ABC.345/01DE-35", 120.0),
};

// A credit of the statement and what is expected of it.
struct Credito
{
    const char *memo;
    const char *nome;
    const char *refnum;
    const char *checknum;
    // The credit's amount in cents, as a statement line carries it.
    qint64 centavos;
    // The certainty expected for this credit; it is compared through Conciliacao::texto so a
    // failure prints the word.
    Certeza certeza;
    // Index into abertas of the bill expected to be proposed, or -1 when none is: ambiguous and
    // unmatched credits both propose nothing.
    int proposta;
    // Indices of the bills expected as candidates, in the order propoe gives them; the comparison
    // is of ordered lists, so {1, 0} and {0, 1} differ.
    QList<int> candidatos;
    // Expected credit minus what is left of the proposed bill, in cents: 15530 against bill 1's
    // 150.00 gives 530, and 10000 against bill 3's 300.00 gives -20000. It is 0 whenever nothing
    // is proposed.
    qint64 diferenca;
};

} // namespace

// Each case passes its whole statement to one propoe call, so the credits of a case compete for
// the same bills. The cases in the "one credit at most" group depend on that.
TEST(Conciliacao, EachCreditIsProposedTheBillItsTextsAndAmountPointAt)
{
    // Short names so each row of the table fits on one line.
    const auto certo = Certeza::Certo, provavel = Certeza::Provavel, ambiguo = Certeza::Ambiguo,
               semPar = Certeza::SemPar;
    const struct {
        const char *caso;
        QList<Credito> extrato;
    } casos[] = {
        // The receipt number (the PIX transaction id) or a nosso número.
        {"receipt number in the memo, to the cent (the client's other bill of the amount by name)",
         {{"PIX RECEBIDO 000123 ACME COMERCIO", "", "", "", 15000, certo, 0, {0, 1}, 0}}},
        {"without its zeros, four digits left", {{"REC 1234", "", "", "", 20000, certo, 2, {2}, 0}}},
        {"with a zero too many", {{"", "", "0001234", "", 20000, certo, 2, {2}, 0}}},
        {"without its zeros, more than left", {{"REC 1234", "", "", "", 20150, provavel, 2, {2}, 150}}},
        {"without its zeros, less than left", {{"REC 1234", "", "", "", 19000, semPar, -1, {}, 0}}},
        {"fewer than four digits left without the zeros", {{"PAGTO 123", "", "", "", 15000, semPar, -1, {}, 0}}},
        {"inside a longer number", {{"DOC 1000123", "", "", "", 15000, semPar, -1, {}, 0}}},
        {"glued to letters", {{"RECIBO000123", "", "", "", 15000, semPar, -1, {}, 0}}},
        {"an amount with its comma", {{"VALOR 1234,00", "", "", "", 20000, semPar, -1, {}, 0}}},
        {"an agency with its digit", {{"AG 1234-5 CC 998877-1", "", "", "", 20000, semPar, -1, {}, 0}}},
        {"more than left: fine and interest", {{"", "", "000124", "", 15530, certo, 1, {1}, 530}}},
        {"less than left: partial", {{"", "", "", "000200", 10000, certo, 3, {3}, -20000}}},
        {"a nosso número", {{"", "", "1900000301", "", 10000, certo, 5, {5}, 0}}},
        {"a paid bill's number", {{"000300", "", "", "", 10000, semPar, -1, {}, 0}}},
        {"two numbers in the memo", {{"REC 000123 E 000124", "", "", "", 15000, ambiguo, -1, {0, 1}, 0}}},
        // The client's CNPJ/CPF.
        {"CNPJ punctuated in the memo, stored plain",
         {{"TED CNPJ 98.765.432/0001-10", "", "", "", 20000, certo, 2, {2}, 0}}},
        {"alphanumeric CNPJ written plain, stored punctuated (the client's bill of another amount left out)",
         {{"PIX 12ABC34501DE35", "", "", "", 30000, certo, 3, {3}, 0}}},
        {"alphanumeric CNPJ, more than either open bill",
         {{"PIX 12.ABC.345/01DE-35", "", "", "", 35000, ambiguo, -1, {3, 9}, 0}}},
        {"CPF after a colon", {{"CPF:12345678909", "", "", "", 8000, certo, 6, {6}, 0}}},
        {"CNPJ of a client with two open bills of the amount",
         {{"12345678000195", "", "", "", 15000, ambiguo, -1, {0, 1}, 0}}},
        {"CNPJ, more than its only open bill (the paid ones left out)",
         {{"", "11.222.333/0001-81", "", "", 10450, provavel, 5, {5}, 450}}},
        {"CNPJ, more than each of its two open bills",
         {{"12.345.678/0001-95", "", "", "", 16000, ambiguo, -1, {0, 1}, 0}}},
        // The payer's name, with the amount left to the cent.
        {"name with accents, & and the company type", {{"", "José Ávila & Filhos Ltda", "", "", 20000, provavel, 2, {2}, 0}}},
        {"the client's name cut short", {{"", "DISTRIBUIDORA CENTRAL DE ALIMENTOS S/A", "", "", 30000, provavel, 3, {3}, 0}}},
        {"the payer's name in the memo", {{"PIX RECEBIDO - DISTRIBUIDORA CENTRAL", "", "", "", 30000, provavel, 3, {3}, 0}}},
        {"the name, a cent off", {{"", "JOSE AVILA FILHOS", "", "", 19999, semPar, -1, {}, 0}}},
        {"another payer", {{"", "MARIA DE SOUZA", "", "", 8000, semPar, -1, {}, 0}}},
        {"a first name only", {{"", "JOSE", "", "", 20000, semPar, -1, {}, 0}}},
        {"two clients' names fit", {{"", "SILVA COMERCIO", "", "", 8000, ambiguo, -1, {6, 7}, 0}}},
        {"two bills of the client fit", {{"TED RECEBIDA ACME COMERCIO PECAS", "", "", "", 15000, ambiguo, -1, {0, 1}, 0}}},
        {"nothing", {{"TARIFA ESTORNADA", "", "", "", 4321, semPar, -1, {}, 0}}},
        // A bill goes to one credit at most.
        {"one bill paid twice: the first credit takes it",
         {{"000123", "", "", "", 15000, certo, 0, {0}, 0},
          {"000123", "", "", "", 15000, ambiguo, -1, {0}, 0}}},
        {"the surer credit takes the bill, whatever its place",
         {{"", "JOSE AVILA FILHOS", "", "", 20000, ambiguo, -1, {2}, 0},
          {"REC 001234", "", "", "", 20000, certo, 2, {2}, 0}}},
        {"the exact amount before the fine, on the same certainty",
         {{"", "", "000124", "", 15530, ambiguo, -1, {1}, 0},
          {"12.345.678/0001-95 000124", "", "", "", 15000, certo, 1, {1, 0}, 0}}},
        {"a bill taken leaves the other credit one",
         {{"ACME COMERCIO DE PECAS", "", "", "", 15000, provavel, 1, {1, 0}, 0},
          {"000123", "", "", "", 15000, certo, 0, {0}, 0}}},
        {"two credits, two bills, nothing to tell them apart",
         {{"", "ACME COMERCIO", "", "", 15000, ambiguo, -1, {0, 1}, 0},
          {"", "ACME COMERCIO", "", "", 15000, ambiguo, -1, {0, 1}, 0}}},
    };
    // SCOPED_TRACE makes every failure inside the case report which case it came from.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QList<Lancamento> creditos;
        for (const Credito &e : c.extrato) {
            Lancamento l;
            // Ids are "1", "2", … by position within the case, which makes each credit's id unique
            // in its statement.
            l.id = QString::number(creditos.size() + 1);
            l.tipo = QStringLiteral("CREDIT");
            l.centavos = e.centavos;
            l.memo = QString::fromUtf8(e.memo);
            l.nome = QString::fromUtf8(e.nome);
            l.refnum = QString::fromUtf8(e.refnum);
            l.checknum = QString::fromUtf8(e.checknum);
            creditos.append(l);
        }
        const QList<Conciliacao::Proposta> propostas = Conciliacao::propoe(creditos, abertas);
        // propoe must give one proposal per credit, in the credits' order. Without this assertion,
        // indexing propostas[i] against c.extrato[i] below would read past the end.
        ASSERT_EQ(propostas.size(), creditos.size());
        for (qsizetype i = 0; i < propostas.size(); ++i) {
            SCOPED_TRACE(i);
            const Credito &e = c.extrato[i];
            const Conciliacao::Proposta &p = propostas[i];
            EXPECT_EQ(Conciliacao::texto(p.certeza), Conciliacao::texto(e.certeza));
            EXPECT_EQ(p.proposta, e.proposta);
            EXPECT_EQ(p.candidatos, e.candidatos);
            EXPECT_EQ(p.diferenca, e.diferenca);
        }
    }
}

// Pins the Portuguese word shown for each certainty, accents included.
TEST(Conciliacao, CertaintyWords)
{
    EXPECT_EQ(Conciliacao::texto(Certeza::Certo), QStringLiteral("certo"));
    EXPECT_EQ(Conciliacao::texto(Certeza::Provavel), QStringLiteral("provável"));
    EXPECT_EQ(Conciliacao::texto(Certeza::Ambiguo), QStringLiteral("ambíguo"));
    EXPECT_EQ(Conciliacao::texto(Certeza::SemPar), QStringLiteral("sem par"));
}
