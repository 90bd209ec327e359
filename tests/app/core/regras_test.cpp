// The billing rules as values: the amounts of a bill, its receipt number, the save checks
// and the client's fee.
#include "camposcobranca.h"
#include "datamoduletest.h"
#include "honorariodocliente.h"
#include "numeroderecibo.h"
#include "schema.h"
#include "verificacoesdecobranca.h"

#include <optional>

namespace {

// A row of COBRANCA as an entry holds it: the amounts named, everything else null.
QVariantList linha(const Dataset &cobranca, const QVariantMap &valores)
{
    QVariantList r(cobranca.storedFieldCount());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        r[cobranca.fieldIndex(it.key())] = it.value();
    return r;
}

} // namespace

TEST(RegrasDeCobranca, AmountsAddTheEightItemsNullsAsZeroAndPaidIsToTheCent)
{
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
        const Cobranca b = campos.valores(Record(cobranca, valores));
        EXPECT_DOUBLE_EQ(b.total(), c.total);
        EXPECT_DOUBLE_EQ(b.aPagar(), c.aPagar);
        EXPECT_DOUBLE_EQ(b.outrasCobrancas(), c.outras);
        EXPECT_EQ(b.pagoAoCentavo(), c.pago);
    }
}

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

TEST_F(ReciboTest, HighestReceiptNumberIsFoundAmongEveryBillAndTheViewKeepsItsOrder)
{
    tabelas.AbreTabelas();
    EXPECT_EQ(NumeroDeRecibo::maior(*tabelas.TbPesqCobranca), QString());  // none held
    tabelas.FechaTabelas();
    // In the key order the last bill holds neither the highest number nor a number at all.
    bill(QStringLiteral("001"), QStringLiteral("Abril"), QStringLiteral("2024"), {{"PAGINA", "000123"}});
    bill(QStringLiteral("002"), QStringLiteral("Abril"), QStringLiteral("2024"), {{"PAGINA", "000041"}});
    bill(QStringLiteral("003"), QStringLiteral("Abril"), QStringLiteral("2024"));
    tabelas.AbreTabelas();
    EXPECT_EQ(NumeroDeRecibo::maior(*tabelas.TbPesqCobranca), QStringLiteral("000123"));
    EXPECT_EQ(tabelas.TbPesqCobranca->indexFieldNames(), QStringLiteral("COD_CLI;MES;ANO"));  // kept
}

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
            EXPECT_EQ(falha, nullptr) << falha->mensagem.toStdString();
            continue;
        }
        ASSERT_NE(falha, nullptr);
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(falha->campo, c.campo);
        EXPECT_EQ(falha->existente, c.existente);
    }
}

using HonorarioTest = DataModuleTest;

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
    for (int i = 0; i < clientes.rowCount(); ++i)
        porLinha.append(HonorarioDoCliente::de(clientes.record(i)));
    EXPECT_EQ(porLinha, (QList<double>{250.5, 0.0, 0.0}));
}
