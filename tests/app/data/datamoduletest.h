#pragma once

#include "datatestdatabase.h"
#include "dataset.h"
#include "fTabelas.h"

#include <QStringList>
#include <gtest/gtest.h>

// A data module connected to a fresh database; tests write their rows, then open.
class DataModuleTest : public ::testing::Test
{
protected:
    DataModuleTest()
    {
        tabelas.setParametros(db.settings());
        tabelas.Conecta();
    }

    // A bill of a client for a month; the other columns from more.
    void bill(const QString &client, const QString &month, const QString &year,
              QVariantMap more = {})
    {
        more.insert(QStringLiteral("COD_CLI"), client);
        more.insert(QStringLiteral("MES"), month);
        more.insert(QStringLiteral("ANO"), year);
        db.insert(QStringLiteral("COBRANCA"), more);
    }

    // A window's own view of the bills (as the print window's list), opened over sql.
    Dataset *billQuery(const QString &sql = QStringLiteral("SELECT * FROM COBRANCA"))
    {
        Dataset *query = tabelas.ConsultaDeCobrancas(QStringLiteral("QrCobranca"), &tabelas);
        query->setSql(sql);
        query->open();
        return query;
    }

    // The displayed texts of a field, row by row in the dataset's view.
    static QStringList column(const Dataset *d, const QString &field)
    {
        QStringList texts;
        for (int row = 0; row < d->rowCount(); ++row)
            texts.append(d->displayText(row, d->fieldIndex(field)));
        return texts;
    }

    DataTestDatabase db;
    TF_Tabelas tabelas;
};
