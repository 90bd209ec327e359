#pragma once

#include "connectionsettings.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// The database of a data test: a fresh embedded one, or, in the programs built with
// ZORV_TEST_SERVER, a fresh one on the local Firebird server.
class DataTestDatabase
{
public:
    DataTestDatabase();
    ~DataTestDatabase();

    ConnectionSettings settings() const;

    // Writes a row through a connection of the test's own (column -> value, all bound).
    void insert(const QString &table, const QVariantMap &values);
    void execute(const QString &sql, const QVariantList &values = {});
    // The rows of a statement read through a new connection, opened for it alone: what
    // another user, or the program started again, finds in the database.
    QList<QVariantList> freshRows(const QString &sql, const QVariantList &values = {});

private:
    QSqlDatabase open();

    struct Site;
    std::unique_ptr<Site> m_site;
    QString m_seedConnection;
};
