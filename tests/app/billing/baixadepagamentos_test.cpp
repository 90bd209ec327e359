// The marking of bills paid by bank credits, over a real embedded database: what it writes,
// what it refuses, what it remembers and its undoing.
#include "baixadepagamentos.h"
#include "dataseterror.h"
#include "formatovalor.h"
#include "testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// The same connection name is used by the fixture's database and by the object under test, so both
// work on one embedded database.
const QString conexao = QStringLiteral("baixa-de-pagamentos");
const QString contaCorrente = QStringLiteral("001/1234/56789-0");
const QString novembro = QStringLiteral("Novembro");
const QString ano = QStringLiteral("2026");

// A bank credit line with only its id, type, date and amount in cents set.
Lancamento credito(const QString &id, const QDate &data, qint64 centavos)
{
    Lancamento l;
    l.id = id;
    l.tipo = QStringLiteral("CREDIT");
    l.data = data;
    l.centavos = centavos;
    return l;
}

// Each test gets a fresh TestDatabase with two seeded clients. Writes made through executa stand
// for another user's committed work.
class BaixaDePagamentosTest : public ::testing::Test
{
protected:
    // Fixture members are built before SetUp runs, so baixa receives the connection name before
    // the connection is opened here.
    void SetUp() override
    {
        banco.open(conexao);
        for (const auto &[codigo, razao, cgc] : {std::tuple{"ALF", "ALFA COMERCIO", "11222333000181"},
                                                 std::tuple{"BET", "BETA SERVICOS", "12345678909"}})
            executa(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC, CGC) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(codigo), QString::fromLatin1(razao), QString::fromLatin1(cgc)});
    }

    // A statement run and committed by another user, on a connection of its own.
    void executa(const QString &sql, const QVariantList &valores)
    {
        // A connection of its own. The commit makes the row visible to the object under test.
        QSqlDatabase db = banco.open();
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (int i = 0; i < valores.size(); ++i)
            query.bindValue(i, valores[i]);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        // The result is released before the commit.
        query.finish();
        db.commit();
    }

    // Inserts a bill for a client and month of ano, with any extra columns given in mais. keys()
    // and values() of one QVariantMap come in the same key order, so each ? lines up with its
    // column.
    void cobranca(const QString &cliente, const QString &mes, QVariantMap mais = {})
    {
        mais.insert(QStringLiteral("COD_CLI"), cliente);
        mais.insert(QStringLiteral("MES"), mes);
        mais.insert(QStringLiteral("ANO"), ano);
        QStringList marcas(mais.size(), QStringLiteral("?"));
        executa(QStringLiteral("INSERT INTO COBRANCA (%1) VALUES (%2)").arg(mais.keys().join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                mais.values());
    }

    // DT_LIQUIDA and VR_PAGO of a bill as another user reads them: "2026-11-10 352.5", a
    // null one as "-".
    QString pagamento(const QString &cliente, const QString &mes = novembro)
    {
        QSqlQuery query(banco.open());
        query.prepare(QStringLiteral("SELECT DT_LIQUIDA, VR_PAGO FROM COBRANCA WHERE COD_CLI = ? AND MES = ? AND ANO = ?"));
        query.addBindValue(cliente);
        query.addBindValue(mes);
        query.addBindValue(ano);
        EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
        // QString::number drops trailing zeros, so 352.50 prints as 352.5 and 120.00 as 120.
        return (query.value(0).isNull() ? QStringLiteral("-") : query.value(0).toDate().toString(Qt::ISODate))
               + QLatin1Char(' ')
               + (query.value(1).isNull() ? QStringLiteral("-") : QString::number(query.value(1).toDouble()));
    }

    // Each credit taken is remembered as one CREDITO_BAIXADO row.
    int creditosLembrados()
    {
        QSqlQuery query(banco.open());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM CREDITO_BAIXADO")) && query.next());
        return query.value(0).toInt();
    }

    // Looks the bill up among those the object lists as open right now. When none matches, the
    // test fails and an empty default is returned.
    CobrancaEmAberto aberta(const QString &cliente, const QString &mes = novembro)
    {
        for (const CobrancaEmAberto &a : baixa.cobrancasEmAberto()) {
            if (a.cobranca.codCli == cliente && a.cobranca.mes == mes)
                return a;
        }
        ADD_FAILURE() << "sem cobrança em aberto de " << cliente.toStdString();
        return {};
    }

    TestDatabase banco;
    // Declared after banco, so it is destroyed before the database.
    BaixaDePagamentos baixa{conexao};
};

} // namespace

TEST_F(BaixaDePagamentosTest, OpenBillsAreThoseWithSomethingLeftToPayToTheCent)
{
    const struct {
        const char *cliente;
        const char *mes;
        QVariantMap colunas;
        // A value of -1 marks a bill that must not be listed as open.
        qint64 centavosAPagar;  // -1: not open
    } casos[] = {
        {"ALF", "Janeiro", {{"VR_HONO", 350.0}}, 35000},
        {"ALF", "Fevereiro", {{"VR_HONO", 350.0}, {"VR_PAGO", 350.0}, {"DT_LIQUIDA", QDate(2026, 2, 10)}}, -1},
        {"ALF", "Março", {{"VR_HONO", 350.0}, {"VR_XEROXCO", 4.5}, {"VR_PAGO", 100.0}, {"DT_LIQUIDA", QDate(2026, 3, 10)}}, 25450},
        {"ALF", "Abril", {{"VR_HONO", 350.0}, {"VR_PAGO", 400.0}}, -1},
        // Each item counts as it prints: 100,005 + 0,005 is 100,01 + 0,01.
        {"BET", "Janeiro", {{"VR_HONO", 100.005}, {"VR_HISTO4", 0.005}, {"VR_PAGO", 100.01}}, 1},
        {"BET", "Fevereiro", {{"VR_HONO", 100.005}, {"VR_HISTO4", 0.005}, {"VR_PAGO", 100.02}}, -1},
        {"BET", "Março", {}, -1},  // nothing charged
    };
    // ALF March owes 350 + 4.50 − 100 = 254.50, which is 25450 cents. ALF April is overpaid. For
    // BET January, 100.005 and 0.005 each round to a cent: 100.02 owed − 100.01 paid leaves 1
    // cent. BET February has paid exactly 100.02, so it is closed.
    QMap<QString, qint64> esperado;
    for (const auto &c : casos) {
        cobranca(QString::fromLatin1(c.cliente), QString::fromUtf8(c.mes), c.colunas);
        if (c.centavosAPagar >= 0)
            esperado.insert(QString::fromLatin1(c.cliente) + QString::fromUtf8(c.mes), c.centavosAPagar);
    }
    QMap<QString, qint64> abertas;
    for (const CobrancaEmAberto &a : baixa.cobrancasEmAberto())
        abertas.insert(a.cobranca.codCli + a.cobranca.mes, EmCentavos(a.cobranca.aPagar()));
    EXPECT_EQ(abertas, esperado);

    // With the client's name and CNPJ/CPF, and what the bill held when read.
    const CobrancaEmAberto marco = aberta(QStringLiteral("ALF"), QStringLiteral("Março"));
    EXPECT_EQ(marco.razaoSocial, QStringLiteral("ALFA COMERCIO"));
    EXPECT_EQ(marco.cnpjCpf, QStringLiteral("11222333000181"));
    EXPECT_EQ(marco.liquidadaEm, QDate(2026, 3, 10));
    EXPECT_EQ(marco.cobranca.pago, 100.0);
    EXPECT_EQ(marco.cobranca.itens[1], 4.5);
}

TEST_F(BaixaDePagamentosTest, MarkingAddsTheCreditToWhatWasPaidAndRemembersIt)
{
    cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}, {"PAGINA", "000101"}});
    cobranca(QStringLiteral("BET"), novembro, {{"VR_HONO", 120.0}, {"VR_PAGO", 20.0}, {"DT_LIQUIDA", QDate(2026, 11, 3)}});
    // ALF receives 352.50 against 350 owed. BET receives 100 on top of 20 already paid.
    const QList<BaixaDePagamentos::Baixa> baixas = {
        {credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35250), aberta(QStringLiteral("ALF"))},
        {credito(QStringLiteral("F2"), QDate(2026, 11, 11), 10000), aberta(QStringLiteral("BET"))},
    };

    const BaixaDePagamentos::Resultado resultado = baixa.baixa(contaCorrente, baixas, QStringLiteral("ANA"));
    EXPECT_EQ(resultado.baixadas.size(), 2);
    EXPECT_TRUE(resultado.recusadas.isEmpty());
    // The credit is added to VR_PAGO rather than replacing it: ALF 0 + 352.50, BET 20 + 100 = 120.
    // DT_LIQUIDA becomes the credit's date.
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), "2026-11-10 352.5");
    EXPECT_EQ(pagamento(QStringLiteral("BET")), "2026-11-11 120");
    // Both bills are fully paid, so none is listed.
    EXPECT_TRUE(baixa.cobrancasEmAberto().isEmpty());

    const QList<BaixaDePagamentos::Registro> historico = baixa.historico();
    ASSERT_EQ(historico.size(), 2);
    QMap<QString, BaixaDePagamentos::Registro> porCliente;
    for (const auto &r : historico)
        porCliente.insert(r.codCli, r);
    const auto alf = porCliente.value(QStringLiteral("ALF"));
    EXPECT_EQ(alf.conta, contaCorrente);
    EXPECT_EQ(alf.credito.id, QStringLiteral("F1"));
    EXPECT_EQ(alf.credito.data, QDate(2026, 11, 10));
    EXPECT_EQ(alf.credito.centavos, 35250);
    EXPECT_EQ(alf.mes + alf.ano, novembro + ano);
    EXPECT_EQ(alf.razaoSocial, QStringLiteral("ALFA COMERCIO"));
    EXPECT_EQ(alf.pagina, QStringLiteral("000101"));
    // The history keeps each bill's state from before the marking, for undoing. ALF had no date
    // and nothing paid; BET had its earlier date and 20.
    EXPECT_FALSE(alf.liquidadaAntes.isValid());
    EXPECT_EQ(alf.pagoAntes, 0.0);
    EXPECT_EQ(alf.usuario, QStringLiteral("ANA"));
    // The time of the marking is within two minutes of now.
    EXPECT_LE(qAbs(alf.em.secsTo(QDateTime::currentDateTime())), 120);
    const auto bet = porCliente.value(QStringLiteral("BET"));
    EXPECT_EQ(bet.liquidadaAntes, QDate(2026, 11, 3));
    EXPECT_EQ(bet.pagoAntes, 20.0);
}

// A credit counts as already taken only when account, id, date and amount all match.
TEST_F(BaixaDePagamentosTest, ACreditIsKnownByItsAccountIdDateAndAmount)
{
    cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}});
    const Lancamento tomado = credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35000);
    baixa.baixa(contaCorrente, {{tomado, aberta(QStringLiteral("ALF"))}}, QStringLiteral("ANA"));

    const QList<Lancamento> extrato = {
        credito(QStringLiteral("F0"), QDate(2026, 11, 10), 35000),
        tomado,
        credito(QStringLiteral("F1"), QDate(2026, 11, 11), 35000),  // the id again, another day
        credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35001),  // the id again, another amount
    };
    // Only index 1, the very credit taken, is found. Another id with the same date and amount, or
    // the same id with another date or amount, is not. Another account finds nothing.
    EXPECT_EQ(baixa.jaBaixados(contaCorrente, extrato), QSet<int>{1});
    EXPECT_TRUE(baixa.jaBaixados(QStringLiteral("341/0001/9"), extrato).isEmpty());
}

// If another user changes the paid amount, the date or any charge between the reading and the
// marking, ALF is refused with that change kept. BET is marked in the same call.
TEST_F(BaixaDePagamentosTest, ABillAnotherUserChangedMeanwhileIsRefusedAndKeepsTheirChange)
{
    const struct {
        const char *coluna;
        QVariant valor;
    } mudancas[] = {
        {"VR_PAGO", 50.0},
        {"DT_LIQUIDA", QDate(2026, 11, 5)},
        {"VR_HONO", 360.0},
        {"VR_XEROXCO", 2.0},
        {"VR_HISTO4", 1.5},
    };
    for (const auto &mudanca : mudancas) {
        SCOPED_TRACE(mudanca.coluna);
        // Both tables are emptied on each pass, so the passes do not affect each other.
        executa(QStringLiteral("DELETE FROM COBRANCA"), {});
        executa(QStringLiteral("DELETE FROM CREDITO_BAIXADO"), {});
        cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}});
        cobranca(QStringLiteral("BET"), novembro, {{"VR_HONO", 120.0}});
        // The open bills are read before the other user's change, so they carry the old values.
        const QList<BaixaDePagamentos::Baixa> baixas = {
            {credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35000), aberta(QStringLiteral("ALF"))},
            {credito(QStringLiteral("F2"), QDate(2026, 11, 10), 12000), aberta(QStringLiteral("BET"))},
        };
        executa(QStringLiteral("UPDATE COBRANCA SET %1 = ? WHERE COD_CLI = 'ALF'").arg(QLatin1String(mudanca.coluna)),
                {mudanca.valor});
        // ALF as the other user left it, to show the marking did not write over it.
        const QString deOutro = pagamento(QStringLiteral("ALF"));

        const BaixaDePagamentos::Resultado resultado = baixa.baixa(contaCorrente, baixas, QStringLiteral("ANA"));
        ASSERT_EQ(resultado.recusadas.size(), 1);
        EXPECT_EQ(resultado.recusadas.first().cobranca.cobranca.codCli, QStringLiteral("ALF"));
        ASSERT_EQ(resultado.baixadas.size(), 1);
        EXPECT_EQ(resultado.baixadas.first().cobranca.cobranca.codCli, QStringLiteral("BET"));
        EXPECT_EQ(pagamento(QStringLiteral("ALF")), deOutro);
        EXPECT_EQ(pagamento(QStringLiteral("BET")), "2026-11-10 120");
        // The refused credit is not taken: the next statement proposes it again.
        EXPECT_EQ(baixa.jaBaixados(contaCorrente, {baixas[0].credito, baixas[1].credito}), QSet<int>{1});
    }
}

TEST_F(BaixaDePagamentosTest, ACreditTakenMeanwhileIsRefusedAndItsBillLeftAlone)
{
    cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}});
    cobranca(QStringLiteral("BET"), novembro, {{"VR_HONO", 350.0}});
    const Lancamento mesmo = credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35000);
    const CobrancaEmAberto bet = aberta(QStringLiteral("BET"));
    // Another user took the credit on the first bill while this one reviewed it for the second.
    BaixaDePagamentos(conexao).baixa(contaCorrente, {{mesmo, aberta(QStringLiteral("ALF"))}}, QStringLiteral("BIA"));

    // The credit is already remembered, so it is refused. BET stays unpaid, and the count of
    // remembered credits stays at one.
    const BaixaDePagamentos::Resultado resultado = baixa.baixa(contaCorrente, {{mesmo, bet}}, QStringLiteral("ANA"));
    EXPECT_TRUE(resultado.baixadas.isEmpty());
    EXPECT_EQ(resultado.recusadas.size(), 1);
    EXPECT_EQ(pagamento(QStringLiteral("BET")), "- -");
    EXPECT_EQ(creditosLembrados(), 1);
}

// Both credits use one reading of the bill. The second must still be accepted after the first
// changed it within the same call: 150 + 200 = 350, dated with the second credit.
TEST_F(BaixaDePagamentosTest, TwoCreditsOnOneBillAddUp)
{
    cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}});
    const CobrancaEmAberto alf = aberta(QStringLiteral("ALF"));
    const BaixaDePagamentos::Resultado resultado = baixa.baixa(
        contaCorrente, {{credito(QStringLiteral("F1"), QDate(2026, 11, 10), 15000), alf},
                {credito(QStringLiteral("F2"), QDate(2026, 11, 12), 20000), alf}},
        QStringLiteral("ANA"));
    EXPECT_EQ(resultado.baixadas.size(), 2);
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), "2026-11-12 350");
}

// The marking is all or nothing. The first bill's write is rolled back when the second fails.
TEST_F(BaixaDePagamentosTest, ADatabaseFailureWritesNothing)
{
    cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}});
    cobranca(QStringLiteral("BET"), novembro, {{"VR_HONO", 120.0}});
    // The second credit's id is longer than the engine keeps: the marking fails after the first.
    const QList<BaixaDePagamentos::Baixa> baixas = {
        {credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35000), aberta(QStringLiteral("ALF"))},
        {credito(QString(300, QLatin1Char('9')), QDate(2026, 11, 10), 12000), aberta(QStringLiteral("BET"))},
    };
    // The failure comes out as a DatasetError exception.
    EXPECT_THROW(baixa.baixa(contaCorrente, baixas, QStringLiteral("ANA")), DatasetError);
    const QString nada = QStringLiteral("- -");
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), nada);
    EXPECT_EQ(pagamento(QStringLiteral("BET")), nada);
    EXPECT_EQ(creditosLembrados(), 0);
}

TEST_F(BaixaDePagamentosTest, UndoingRestoresTheBillOnlyWhileItHoldsWhatTheMarkingWrote)
{
    cobranca(QStringLiteral("ALF"), novembro, {{"VR_HONO", 350.0}});
    cobranca(QStringLiteral("BET"), novembro, {{"VR_HONO", 120.0}, {"VR_PAGO", 20.0}, {"DT_LIQUIDA", QDate(2026, 11, 3)}});
    const QList<BaixaDePagamentos::Baixa> baixas = {
        {credito(QStringLiteral("F1"), QDate(2026, 11, 10), 35000), aberta(QStringLiteral("ALF"))},
        {credito(QStringLiteral("F2"), QDate(2026, 11, 11), 10000), aberta(QStringLiteral("BET"))},
    };
    baixa.baixa(contaCorrente, baixas, QStringLiteral("ANA"));
    QMap<QString, BaixaDePagamentos::Registro> porCliente;
    for (const auto &r : baixa.historico())
        porCliente.insert(r.codCli, r);

    // BET gets back its earlier date and 20. Its credit is forgotten, so only ALF's (index 0) is
    // still known. A second undo of the same record is refused.
    EXPECT_TRUE(baixa.desfaz(porCliente.value(QStringLiteral("BET"))));
    EXPECT_EQ(pagamento(QStringLiteral("BET")), "2026-11-03 20");
    EXPECT_EQ(baixa.jaBaixados(contaCorrente, {baixas[0].credito, baixas[1].credito}), QSet<int>{0});
    EXPECT_FALSE(baixa.desfaz(porCliente.value(QStringLiteral("BET"))));  // undone already

    // Another user changed the bill after the marking: the undoing would write over it.
    executa(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = 351 WHERE COD_CLI = 'ALF'"), {});
    EXPECT_FALSE(baixa.desfaz(porCliente.value(QStringLiteral("ALF"))));
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), "2026-11-10 351");
    EXPECT_EQ(baixa.historico().size(), 1);

    // Back at the written value, the undo succeeds: the bill returns to no date and nothing paid,
    // and the history empties.
    executa(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = 350 WHERE COD_CLI = 'ALF'"), {});
    EXPECT_TRUE(baixa.desfaz(porCliente.value(QStringLiteral("ALF"))));
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), "- -");
    EXPECT_TRUE(baixa.historico().isEmpty());
}

TEST_F(BaixaDePagamentosTest, ADatabaseWithoutTheTableHasNoMarking)
{
    EXPECT_TRUE(baixa.disponivel());
    // A second database whose CREDITO_BAIXADO is dropped before it is opened under its own name.
    // Marking is then reported as unavailable.
    TestDatabase antiga;
    ASSERT_EQ(antiga.execute(QStringLiteral("DROP TABLE CREDITO_BAIXADO")), QString());
    antiga.open(QStringLiteral("base-antiga"));
    EXPECT_FALSE(BaixaDePagamentos(QStringLiteral("base-antiga")).disponivel());
}
