#pragma once

#include "connectionsettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct FirebirdTarget;

// A fresh embedded database with the project's schema, in a temporary folder of its own.
// The first one of a process runs the sql/ scripts into a template; later ones copy it.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString path() const { return m_path; }
    // Embedded: empty Server, user SYSDBA.
    ConnectionSettings settings() const;
    // A new opened QIBASE connection, closed and removed by the destructor. Without a name
    // a unique one is made.
    QSqlDatabase open(const QString &connectionName = {}) const;
    // Runs one statement on a connection of its own, closed afterwards: the database as an
    // older or altered one would be. Returns the engine's error text, empty when it ran.
    QString execute(const QString &sql) const;

    // The schema scripts, in the order they run.
    static QStringList schemaScripts();
    // Creates a database at target and runs every schema script on it, one statement each,
    // the way the configurator does.
    static void createFromScripts(const FirebirdTarget &target);

private:
    QTemporaryDir m_dir;
    QString m_path;
    mutable QStringList m_connectionNames;
};
