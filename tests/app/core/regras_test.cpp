// The billing rules as values: the amounts of a bill, its receipt number, the save checks
// and the client's fee.
#include "camposcobranca.h"
#include "dadosdopagador.h"
#include "datamoduletest.h"
#include "honorariodocliente.h"
#include "numeroderecibo.h"
#include "schema.h"
#include "vencimento.h"
#include "verificacoesdecobranca.h"

#include <optional>

namespace {

// A row of COBRANCA as an entry holds it: the amounts named, everything else null.
QVariantList linha(const Dataset &cobranca, const QVariantMap &valores)
{
    // The list holds one null slot for each stored field of COBRANCA, so every amount not named in
    // valores stays null, and the fieldIndex of each given name puts its value in place.
    QVariantList r(cobranca.storedFieldCount());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        r[cobranca.fieldIndex(it.key())] = it.value();
    return r;
}

} // namespace

TEST(RegrasDeCobranca, AmountsAddTheEightItemsNullsAsZeroAndPaidIsToTheCent)
{
    // Only the table and its schema fields are set. This dataset has no connection and is never
    // opened, so the rows come from linha alone.
    Dataset cobranca(QStringLiteral("cobranca"));
    cobranca.setTable(QStringLiteral("COBRANCA"), Schema::fields(QStringLiteral("COBRANCA")));
    const CamposCobranca campos(cobranca);
    const struct {
        const char *caso;
        QVariantMap valores;
        double total, aPagar, outras;
        bool pago;
    } casos[] = {
        {"nothing charged, nothing paid", {}, 0.0, 0.0, 0.0, true},
        {"0.1 + 0.2 paid with 0.30", {{"VR_HONO", 0.1}, {"VR_HISTO4", 0.2}, {"VR_PAGO", 0.30}}, 0.3, 0.0, 0.2, true},
        {"a cent short", {{"VR_HONO", 0.1}, {"VR_HISTO4", 0.2}, {"VR_PAGO", 0.29}}, 0.3, 0.01, 0.2, false},
        // Stored with fractions of a cent (readjusted before amounts were kept in cents):
        // each counts as it prints, 394,63 + 0,01 + 202,01.
        {"fractions of a cent", {{"VR_HONO", 394.625}, {"VR_XEROXCO", 0.005}, {"VR_FIRMA", 202.005}, {"VR_PAGO", 100.0}},
         596.65, 496.65, 202.02, false},
        {"every item, fee null",
         {{"VR_XEROXCO", 1.0}, {"VR_XEROXAU", 2.0}, {"VR_FIRMA", 3.0}, {"VR_HISTO1", 4.0},
          {"VR_HISTO2", 5.0}, {"VR_HISTO3", 6.0}, {"VR_HISTO4", 7.0}, {"VR_PAGO", 30.0}},
         28.0, -2.0, 28.0, true},
        {"paid null", {{"VR_HONO", 150.0}, {"VR_FIRMA", 4.5}}, 154.5, 154.5, 4.5, false},
        {"paid more than charged", {{"VR_HONO", 10.0}, {"VR_PAGO", 12.0}}, 10.0, -2.0, 0.0, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QVariantList valores = linha(cobranca, c.valores);
        // Record joins the dataset's field layout to the built values, which is the shape valores
        // reads a bill from.
        const Cobranca b = campos.valores(Record(cobranca, valores));
        EXPECT_DOUBLE_EQ(b.total(), c.total);
        EXPECT_DOUBLE_EQ(b.aPagar(), c.aPagar);
        EXPECT_DOUBLE_EQ(b.outrasCobrancas(), c.outras);
        EXPECT_EQ(b.pagoAoCentavo(), c.pago);
    }
}

// proximo takes the highest stored receipt text and gives the next number padded to six digits. An
// empty text starts at 000001, and any text that is not plain digits gives nullopt: a leading
// space, a sign or a letter. Padding only widens, so 999999 gives 1000000, and completa leaves the
// seven-digit "1234567" as it is.
TEST(RegrasDeCobranca, ReceiptNumberFollowsTheHighestOnlyWhenItIsANumber)
{
    const struct {
        QString maior;
        std::optional<QString> proximo;
    } casos[] = {
        {QString(), QStringLiteral("000001")},           // no bill yet
        {QStringLiteral("000099"), QStringLiteral("000100")},
        {QStringLiteral("41"), QStringLiteral("000042")},
        {QStringLiteral("999999"), QStringLiteral("1000000")},  // wider than the column: refused at the write
        {QStringLiteral("12A"), std::nullopt},
        {QStringLiteral(" 12"), std::nullopt},
        {QStringLiteral("-5"), std::nullopt},
        {QStringLiteral("+5"), std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.maior.toStdString());
        EXPECT_EQ(NumeroDeRecibo::proximo(c.maior), c.proximo);
    }
    EXPECT_EQ(NumeroDeRecibo::completa(QStringLiteral("7")), QStringLiteral("000007"));
    EXPECT_EQ(NumeroDeRecibo::completa(QStringLiteral("1234567")), QStringLiteral("1234567"));
}

using ReciboTest = DataModuleTest;

// maior must compare every bill rather than read the last row of the view. It skips the bill with
// a null PAGINA and returns 000123 over 000041, and the view's index order is the same afterwards.
TEST_F(ReciboTest, HighestReceiptNumberIsFoundAmongEveryBillAndTheViewKeepsItsOrder)
{
    tabelas.AbreTabelas();
    // With no bill held, maior gives an empty QString, which proximo turns into 000001.
    EXPECT_EQ(NumeroDeRecibo::maior(*tabelas.TbPesqCobranca), QString());  // none held
    // The tables are closed before rows are written straight to the database and opened again
    // afterwards, so the data module reads the three new bills.
    tabelas.FechaTabelas();
    // In the key order the last bill holds neither the highest number nor a number at all.
    bill(QStringLiteral("001"), QStringLiteral("Abril"), QStringLiteral("2024"), {{"PAGINA", "000123"}});
    bill(QStringLiteral("002"), QStringLiteral("Abril"), QStringLiteral("2024"), {{"PAGINA", "000041"}});
    bill(QStringLiteral("003"), QStringLiteral("Abril"), QStringLiteral("2024"));
    tabelas.AbreTabelas();
    EXPECT_EQ(NumeroDeRecibo::maior(*tabelas.TbPesqCobranca), QStringLiteral("000123"));
    EXPECT_EQ(tabelas.TbPesqCobranca->indexFieldNames(), QStringLiteral("COD_CLI;MES;ANO"));  // kept
}

// The checks form a list that is run in order, and the loop stops at the first one whose falta is
// true, so a case gets the message and field of its earliest failing check. The first lambda
// treats only code "001" as an existing client. The second treats only client 001 in Março as an
// existing bill. With inclusao false, the checks for an unknown client and for a duplicate bill do
// not fail, as the third and seventh cases show. "Abrl" is refused because the month must be spelt
// as a month name.
TEST(RegrasDeCobranca, SaveChecksStopAtTheFirstFailureWithItsMessageAndField)
{
    using Campo = VerificacoesDeCobranca::Campo;
    const auto verificacoes = VerificacoesDeCobranca::todas(
        [](const QString &codigo) { return codigo == QLatin1String("001"); },
        [](const Cobranca &c) { return c.codCli == QLatin1String("001") && c.mes == QStringLiteral("Março"); });
    const auto cobranca = [](const char *codCli, const char *mes, const char *ano, const char *pagina) {
        Cobranca c;
        c.codCli = QString::fromUtf8(codCli);
        c.mes = QString::fromUtf8(mes);
        c.ano = QString::fromUtf8(ano);
        c.pagina = QString::fromUtf8(pagina);
        return c;
    };
    const struct {
        Cobranca cobranca;
        bool inclusao;
        const char *mensagem;  // none: it is saved
        Campo campo;
        bool existente;
    } casos[] = {
        {cobranca("", "", "", ""), true, "Necessário informar o Código do Cliente!", Campo::CodigoCliente, false},
        {cobranca("002", "Abril", "2024", "000001"), true, "Cliente inexistente!", Campo::Cliente, false},
        {cobranca("002", "Abril", "2024", "000001"), false, nullptr, Campo::CodigoCliente, false},
        {cobranca("001", "Abrl", "2024", "000001"), true, "Mês incorreto!", Campo::Mes, false},
        {cobranca("001", "Abril", "", "000001"), true, "Necessário informar o Ano!", Campo::Ano, false},
        {cobranca("001", "Março", "2024", "000001"), true, "Registro já existente!", Campo::CodigoCliente, true},
        {cobranca("001", "Março", "2024", "000001"), false, nullptr, Campo::CodigoCliente, false},
        {cobranca("001", "Abril", "2024", ""), true, "Necessário informar o Número de Página!", Campo::Pagina, false},
        {cobranca("001", "Abril", "2024", "000001"), true, nullptr, Campo::CodigoCliente, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "saved");
        const VerificacoesDeCobranca::Verificacao *falha = nullptr;
        for (const auto &v : verificacoes) {
            if (v.falta(c.cobranca, c.inclusao)) {
                falha = &v;
                break;
            }
        }
        if (!c.mensagem) {
            // gtest evaluates the streamed message only when the expectation fails, that is when
            // falha is not null, so the pointer is never dereferenced when it is null.
            EXPECT_EQ(falha, nullptr) << falha->mensagem.toStdString();
            continue;
        }
        // ASSERT ends the test when no check failed, before falha is dereferenced below.
        ASSERT_NE(falha, nullptr);
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(falha->campo, c.campo);
        EXPECT_EQ(falha->existente, c.existente);
    }
}

using HonorarioTest = DataModuleTest;

// doCodigo is given only the clients dataset, yet for client 001 it yields the VR_HONORA of the
// VALORES row whose code matches ALUGUEL "01". A fee code with no VALORES row ("09") and a client
// with no fee code both give 0.0. A code that matches no client gives nullopt.
TEST_F(HonorarioTest, ClientFeeIsTheValueOfItsFeeCodeAndZeroWithoutOne)
{
    db.insert(QStringLiteral("VALORES"), {{QStringLiteral("CODIGO_HO"), QStringLiteral("01")},
                                          {QStringLiteral("VR_HONORA"), 250.5}});
    db.insert(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), QStringLiteral("001")},
                                           {QStringLiteral("ALUGUEL"), QStringLiteral("01")}});
    db.insert(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), QStringLiteral("002")},
                                           {QStringLiteral("ALUGUEL"), QStringLiteral("09")}});
    db.insert(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), QStringLiteral("003")}});
    tabelas.AbreTabelas();
    const Dataset &clientes = *tabelas.TbClientes;
    EXPECT_EQ(HonorarioDoCliente::doCodigo(clientes, QStringLiteral("001")), 250.5);
    EXPECT_EQ(HonorarioDoCliente::doCodigo(clientes, QStringLiteral("002")), 0.0);
    EXPECT_EQ(HonorarioDoCliente::doCodigo(clientes, QStringLiteral("003")), 0.0);
    EXPECT_EQ(HonorarioDoCliente::doCodigo(clientes, QStringLiteral("004")), std::nullopt);
    // The same fee on the clients' rows, as the issuance reads it.
    QList<double> porLinha;
    // de reads the fee from a row that is already current, so it has no nullopt case. The rows
    // read here come in the order 001, 002, 003.
    for (int i = 0; i < clientes.rowCount(); ++i)
        porLinha.append(HonorarioDoCliente::de(clientes.record(i)));
    EXPECT_EQ(porLinha, (QList<double>{250.5, 0.0, 0.0}));
}

// Vencimento::da takes the client's day when it is set and the office's day otherwise. It builds
// the date in the year and the Portuguese-named month of the bill, and lowers the day to the
// month's last day. So 31 in April gives the 30th, 30 in February 2028 gives the 29th, and 29 in
// February 2100 gives the 28th, since 2100 divides by 100 but not by 400. A misspelt month, an
// empty year, no day at all, or day 32 give a null QDate; 32 is refused, not lowered.
TEST(RegrasDeCobranca, DueDateIsTheClientsDayElseTheOfficesInTheBillsMonthAndAtMostItsLastDay)
{
    // A null QVariant means the day is not set.
    const QVariant nenhum;
    const struct {
        const char *caso;
        const char *mes;
        const char *ano;
        QVariant doCliente, doEscritorio;
        QDate esperado;  // null: no due date
    } casos[] = {
        {"the client's day", "Março", "2026", 10, nenhum, QDate(2026, 3, 10)},
        {"the office's day", "Março", "2026", nenhum, 5, QDate(2026, 3, 5)},
        {"the client's day before the office's", "Março", "2026", 20, 5, QDate(2026, 3, 20)},
        {"first day", "Janeiro", "2027", 1, nenhum, QDate(2027, 1, 1)},
        {"31 in a month of 31", "Dezembro", "2026", 31, nenhum, QDate(2026, 12, 31)},
        {"31 in a month of 30", "Abril", "2026", nenhum, 31, QDate(2026, 4, 30)},
        {"31 in February", "Fevereiro", "2026", 31, nenhum, QDate(2026, 2, 28)},
        {"30 in February of a leap year", "Fevereiro", "2028", 30, nenhum, QDate(2028, 2, 29)},
        {"29 in February of a century that is no leap year", "Fevereiro", "2100", 29, nenhum, QDate(2100, 2, 28)},
        {"no day anywhere", "Março", "2026", nenhum, nenhum, QDate()},
        {"a month that is none", "Marco", "2026", 10, 5, QDate()},
        {"a year that is none", "Março", "", 10, 5, QDate()},
        {"a day out of range", "Março", "2026", 32, nenhum, QDate()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Vencimento::da(QString::fromUtf8(c.mes), QString::fromUtf8(c.ano), c.doCliente, c.doEscritorio),
                  c.esperado);
    }
}

// diaValido accepts a null value, where no day was typed, or any day from 1 to 31 whatever the
// month. 0, 32 and negative days are refused.
TEST(RegrasDeCobranca, DueDayTypedIsNoneOrADayOfTheMonth)
{
    const struct {
        QVariant dia;
        bool valido;
    } casos[] = {{QVariant(), true}, {1, true}, {31, true}, {0, false}, {32, false}, {-1, false}};
    for (const auto &c : casos)
        EXPECT_EQ(Vencimento::diaValido(c.dia), c.valido) << c.dia.toString().toStdString();
}

// The same text goes to both checks. A CEP passes with eight digits, or with five digits, a hyphen
// and three digits. An e-mail passes with a single @, a local part with no spaces and no leading
// blank, and a domain made of at least two labels joined by single dots, none of them empty. An
// empty text passes both checks, because the fields may be left unfilled.
TEST(RegrasDeCobranca, PayersCepAndEmailAreRefusedUnlessABankCouldUseThem)
{
    const struct {
        const char *texto;
        bool cepValido;
        bool emailValido;
    } casos[] = {
        {"", true, true},  // not filled in
        {"01310100", true, false},
        {"01310-100", true, false},
        {"0131010", false, false},
        {"013101000", false, false},
        {"0131-0100", false, false},
        {"01310 100", false, false},
        {"ABCDE-FGH", false, false},
        {"joao@empresa.com.br", false, true},
        {"a.b+c@x.io", false, true},
        {"joao@empresa", false, false},
        {"joao@@empresa.com", false, false},
        {"jo@ao@empresa.com", false, false},
        {"joao silva@empresa.com", false, false},
        {" joao@empresa.com", false, false},
        {"@empresa.com", false, false},
        {"joao@.empresa.com", false, false},
        {"joao@empresa.", false, false},
        {"joao@empresa..com", false, false},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(DadosDoPagador::cepValido(texto), c.cepValido) << c.texto;
        EXPECT_EQ(DadosDoPagador::emailValido(texto), c.emailValido) << c.texto;
    }
    EXPECT_TRUE(DadosDoPagador::mensagemCep().contains(QStringLiteral("CEP")));
    EXPECT_TRUE(DadosDoPagador::mensagemEmail().contains(QStringLiteral("E-mail")));
}

// The fixture holds two clients with no due day and one parameters row; the due-day columns are
// set per test with SQL before the tables open.
class VencimentoTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        db.insert(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), QStringLiteral("001")}});
        db.insert(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), QStringLiteral("002")}});
        db.insert(QStringLiteral("PARA_SIS"), {{QStringLiteral("K_PROPRIET"), QStringLiteral("ESCRITÓRIO")}});
    }

    // de dereferences TbClientes and TbParametros, so AbreTabelas must run before it is called. It
    // always asks for February 2026.
    QDate de(const QString &codigo)
    {
        return Vencimento::doCliente(*tabelas.TbClientes, codigo, *tabelas.TbParametros,
                                     QStringLiteral("Fevereiro"), QStringLiteral("2026"));
    }
};

// Client 001's day 30 falls past the 28 days of February 2026, so it is lowered to the 28th.
// Client 002 has no day and takes the office's 10th, and so does code 999, which matches no
// client.
TEST_F(VencimentoTest, DueDayIsReadFromTheClientElseFromTheOffice)
{
    // These updates come after SetUp inserted the rows and before AbreTabelas, so the opened
    // tables read them.
    db.execute(QStringLiteral("UPDATE CLIENTES SET DIA_VENCIMENTO = 30 WHERE CODIGO = '001'"));
    db.execute(QStringLiteral("UPDATE PARA_SIS SET K_DIA_VENCIMENTO = 10"));
    tabelas.AbreTabelas();
    EXPECT_EQ(de(QStringLiteral("001")), QDate(2026, 2, 28));
    EXPECT_EQ(de(QStringLiteral("002")), QDate(2026, 2, 10));
    EXPECT_EQ(de(QStringLiteral("999")), QDate(2026, 2, 10));  // a code of no client
}

// A database made before the due dates' scripts: the data module reads none of their
// columns, a new bill is written without them, and no bill has a due date.
TEST_F(VencimentoTest, DatabaseWithoutTheColumnsWorksAsBefore)
{
    // Dropping the three columns gives the database the shape it had before the due dates existed.
    for (const char *comando : {"ALTER TABLE COBRANCA DROP VENCIMENTO", "ALTER TABLE CLIENTES DROP DIA_VENCIMENTO",
                                "ALTER TABLE PARA_SIS DROP K_DIA_VENCIMENTO"})
        db.execute(QString::fromLatin1(comando));
    tabelas.AbreTabelas();
    // A negative fieldIndex shows that the data module did not take the column into its fields.
    EXPECT_LT(tabelas.TbCobranca->fieldIndex(QStringLiteral("VENCIMENTO")), 0);
    EXPECT_LT(tabelas.TbClientes->fieldIndex(QStringLiteral("DIA_VENCIMENTO")), 0);
    EXPECT_LT(tabelas.TbParametros->fieldIndex(QStringLiteral("K_DIA_VENCIMENTO")), 0);
    // Without the columns, doCliente gives a null date and raises no error.
    EXPECT_EQ(de(QStringLiteral("001")), QDate());

    Dataset *cobranca = tabelas.TbCobranca;
    cobranca->append();
    cobranca->setFieldValue(QStringLiteral("COD_CLI"), QStringLiteral("001"));
    cobranca->setFieldValue(QStringLiteral("MES"), QStringLiteral("Fevereiro"));
    cobranca->setFieldValue(QStringLiteral("ANO"), QStringLiteral("2026"));
    // PAGINA was never set, yet the stored row holds 000001: the write numbers the first bill of
    // an empty table.
    cobranca->postAndApply();
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT COD_CLI, PAGINA FROM COBRANCA")),
              (QList<QVariantList>{{QStringLiteral("001"), QStringLiteral("000001")}}));
}

// With the columns, a bill's due date is written by both ways a new bill takes: the whole
// statement (the first bill) and the prepared ones (after a known number).
TEST_F(VencimentoTest, NewBillsWriteTheirDueDate)
{
    // The first post goes into an empty table and the second follows a bill that now has a number,
    // so both write paths named above are covered.
    tabelas.AbreTabelas();
    Dataset *cobranca = tabelas.TbCobranca;
    const struct {
        const char *cliente;
        QDate vencimento;
    } novas[] = {{"001", QDate(2026, 2, 28)}, {"002", QDate()}};
    QList<QVariantList> esperado;
    for (const auto &n : novas) {
        cobranca->append();
        cobranca->setFieldValue(QStringLiteral("COD_CLI"), QString::fromLatin1(n.cliente));
        cobranca->setFieldValue(QStringLiteral("MES"), QStringLiteral("Fevereiro"));
        cobranca->setFieldValue(QStringLiteral("ANO"), QStringLiteral("2026"));
        cobranca->setFieldValue(QStringLiteral("VENCIMENTO"), n.vencimento);
        cobranca->postAndApply();
        // An invalid QDate is expected back as a null value, that is, no due date stored.
        esperado.append({QString::fromLatin1(n.cliente), n.vencimento.isValid() ? QVariant(n.vencimento) : QVariant()});
    }
    const QList<QVariantList> gravadas =
        db.freshRows(QStringLiteral("SELECT COD_CLI, VENCIMENTO FROM COBRANCA ORDER BY COD_CLI"));
    ASSERT_EQ(gravadas.size(), esperado.size());
    for (int i = 0; i < gravadas.size(); ++i) {
        // The values are compared as text and as a date, so the QVariant types the driver returns
        // need not match the types that were written.
        EXPECT_EQ(gravadas[i][0].toString(), esperado[i][0].toString());
        EXPECT_EQ(gravadas[i][1].toDate(), esperado[i][1].toDate());
    }
}
