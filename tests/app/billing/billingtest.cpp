/*
 * Builds the fixture shared by the billing tests and gives them helpers for bills. SetUp runs the
 * base setup, then adds two fee values, three clients and two history codes. conta writes one
 * COBRANCA row before the window opens. gravadas reads every bill back as one text line each.
 * anoAtual and mesAtual give today's year and month name, which the tests compare against what the
 * window proposes.
 */
#include "billingtest.h"

#include "fFunc.h"

#include <QDate>

void BillingTest::SetUp()
{
    RegisterTest::SetUp();
    inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
            {QStringLiteral("0001"), 350.0});
    inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
            {QStringLiteral("0002"), 120.0});
    cliente(QStringLiteral("ALF"), QStringLiteral("ALFA COMERCIO"), QStringLiteral("0001"));
    cliente(QStringLiteral("BET"), QStringLiteral("BETA SERVICOS"), QStringLiteral("0002"));
    // CAS's fee code 0099 has no VALORES row, so any fee looked up for CAS finds nothing.
    cliente(QStringLiteral("CAS"), QStringLiteral("CASA NOVA"), QStringLiteral("0099"));
    for (const auto &[codigo, historico] : {std::pair{"01", "CORREIO"}, std::pair{"02", "AUTENTICACAO"}})
        inserir(QStringLiteral("HISTORIC"), {QStringLiteral("CODIGO_HIS"), QStringLiteral("HISTORICO")},
                {QString::fromLatin1(codigo), QString::fromLatin1(historico)});
}

void BillingTest::cliente(const QString &codigo, const QString &razao, const QString &aluguel)
{
    inserir(QStringLiteral("CLIENTES"), {QStringLiteral("CODIGO"), QStringLiteral("RAZAOSOC"), QStringLiteral("ALUGUEL")},
            {codigo, razao, aluguel});
}

void BillingTest::conta(const QString &cliente, const QString &mes, const QString &ano, QVariantMap mais)
{
    mais.insert(QStringLiteral("COD_CLI"), cliente);
    mais.insert(QStringLiteral("MES"), mes);
    mais.insert(QStringLiteral("ANO"), ano);
    // The month number is derived from the month name only when the caller passes none, so a test
    // can store a wrong NMES such as "99" on purpose.
    if (!mais.contains(QStringLiteral("NMES")))
        mais.insert(QStringLiteral("NMES"), RetornaNumeroMes(mes));
    // A QVariantMap's keys() and values() come in the same key order, so each column name lines up
    // with its value.
    inserir(QStringLiteral("COBRANCA"), mais.keys(), mais.values());
}

QStringList BillingTest::gravadas()
{
    QStringList contas;
    // Sorting by ANO and then NMES orders months by number rather than by name, so Janeiro 2024
    // comes before Março 2024.
    for (const QVariantList &r : linhas(QStringLiteral(
             "SELECT COD_CLI, MES, ANO, PAGINA FROM COBRANCA ORDER BY COD_CLI, ANO, NMES")))
        contas.append(QStringLiteral("%1 %2 %3 %4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()));
    return contas;
}

QString BillingTest::anoAtual()
{
    return QString::number(QDate::currentDate().year());
}

QString BillingTest::mesAtual()
{
    return NomeDoMes(QDate::currentDate().month());
}
