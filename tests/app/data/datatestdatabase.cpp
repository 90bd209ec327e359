/*
 * Gives each data test its own database and two ways to reach it. Statements go through one
 * connection that is opened on first use and kept until the object is destroyed. Reads go through
 * a separate connection that is opened, queried and removed within a single call. Site is chosen
 * at build time: with ZORV_TEST_SERVER it builds the database from scripts on a test server,
 * otherwise it wraps a TestDatabase, and in both cases it only hands out connection settings.
 * Failures to prepare or run a statement are thrown as std::runtime_error.
 */
#include "datatestdatabase.h"

#include "openconnection.h"
#include "testdatabase.h"
#include "testserver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

#ifdef ZORV_TEST_SERVER
struct DataTestDatabase::Site {
    Site()
    {
        // This runs in the constructor body, after server and then path have been initialised in
        // declaration order, so the target file path already exists here.
        TestDatabase::createFromScripts(server.target(path));
    }
    TestServer server;
    QString path = server.filePath(QStringLiteral("zorv.fdb"));
    ConnectionSettings settings() const { return server.settings(path); }
};
#else
struct DataTestDatabase::Site {
    TestDatabase database;
    ConnectionSettings settings() const { return database.settings(); }
};
#endif

namespace {

void run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

QString uniqueName()
{
    static int counter = 0;
    // The counter is shared by every instance, so connection names stay distinct across all tests
    // in one process: datatest-1, datatest-2, and so on.
    return QStringLiteral("datatest-%1").arg(++counter);
}

} // namespace

DataTestDatabase::DataTestDatabase() : m_site(std::make_unique<Site>()) {}

DataTestDatabase::~DataTestDatabase()
{
    if (!m_seedConnection.isEmpty()) {
        // Cleanup happens only if open() ever created the kept connection.
        QSqlDatabase::database(m_seedConnection, false).close();
        QSqlDatabase::removeDatabase(m_seedConnection);
    }
}

ConnectionSettings DataTestDatabase::settings() const
{
    return m_site->settings();
}

QSqlDatabase DataTestDatabase::open()
{
    if (m_seedConnection.isEmpty()) {
        m_seedConnection = uniqueName();
        openConnection(settings(), m_seedConnection);
    }
    return QSqlDatabase::database(m_seedConnection, false);
}

void DataTestDatabase::insert(const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    // Placeholders are bound by position, and QVariantMap keys() and values() come in the same key
    // order, so column i gets value i. For example, {B:2, A:1} gives INSERT INTO T (A, B) VALUES
    // (?, ?) bound to 1, 2.
    execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values.values());
}

void DataTestDatabase::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(open());
    run(query, sql, values);
}

QList<QVariantList> DataTestDatabase::freshRows(const QString &sql, const QVariantList &values)
{
    const QString name = uniqueName();
    QList<QVariantList> rows;
    {
        QSqlDatabase db = openConnection(settings(), name);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        run(query, sql, values);
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < query.record().count(); ++c)
                row.append(query.value(c));
            rows.append(row);
        }
        // query and db live inside the braces so that no handle to the connection is left when
        // removeDatabase runs.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}
