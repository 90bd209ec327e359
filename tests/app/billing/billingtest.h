#pragma once

#include "programtest.h"

#include <QVariantMap>

// The billing windows' tests: a small office with three clients (ALF with a fee of 350,00,
// BET with 120,00, CAS whose fee code matches no fee value) and two history codes; each
// test adds its bills, then logs in.
class BillingTest : public RegisterTest
{
protected:
    void SetUp() override;

    // A bill written before the program starts: client, month, year and further columns.
    void conta(const QString &cliente, const QString &mes, const QString &ano, QVariantMap mais = {});
    void cliente(const QString &codigo, const QString &razao, const QString &aluguel);
    // The bills as another user finds them, one text per bill: "COD_CLI MES ANO PAGINA".
    QStringList gravadas();

    static QString anoAtual();
    static QString mesAtual();
};
