/*
 * Gives each test a fresh embedded database by copying a template that is built once per process
 * from the schema scripts, and records the connections a test opens so the destructor can close
 * and remove them. The first TestDatabase builds the template through templatePath; execute uses a
 * short-lived connection of its own instead.
 */
#include "testdatabase.h"

#include "firebirdconnection.h"
#include "firebirdtarget.h"
#include "openconnection.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <stdexcept>

namespace {

FirebirdTarget embedded(const QString &path)
{
    FirebirdTarget target;
    target.database = path;
    target.user = QStringLiteral("SYSDBA");
    return target;
}

// Built once per process; removed with its folder at exit.
const QString &templatePath()
{
    // dir is declared before path so it already exists when the lambda runs; if the lambda throws,
    // path stays uninitialized and the next call tries again.
    static QTemporaryDir dir;
    static const QString path = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the template database");
        const QString file = dir.filePath(QStringLiteral("template.fdb"));
        TestDatabase::createFromScripts(embedded(file));
        return file;
    }();
    return path;
}

} // namespace

// m_path is built from m_dir, which the header declares first, so the folder exists by the time
// filePath is called.
TestDatabase::TestDatabase() : m_path(m_dir.filePath(QStringLiteral("zorv.fdb")))
{
    if (!m_dir.isValid() || !QFile::copy(templatePath(), m_path))
        throw std::runtime_error("could not copy the template database");
}

TestDatabase::~TestDatabase()
{
    for (const QString &name : std::as_const(m_connectionNames)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

ConnectionSettings TestDatabase::settings() const
{
    ConnectionSettings settings;
    settings.database = m_path;
    settings.userName = QStringLiteral("SYSDBA");
    return settings;
}

QSqlDatabase TestDatabase::open(const QString &connectionName) const
{
    // Shared by every instance in the process, so generated names never repeat: the first two
    // unnamed calls get testdatabase-1 and testdatabase-2.
    static int counter = 0;
    const QString name = connectionName.isEmpty()
        ? QStringLiteral("testdatabase-%1").arg(++counter)
        : connectionName;
    QSqlDatabase db = openConnection(settings(), name);
    m_connectionNames.append(name);
    return db;
}

QString TestDatabase::execute(const QString &sql) const
{
    static int counter = 0;
    const QString name = QStringLiteral("testdatabase-execute-%1").arg(++counter);
    QString error;
    {
        QSqlDatabase db = openConnection(settings(), name);
        QSqlQuery query(db);
        if (!query.exec(sql))
            error = query.lastError().text();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QStringList TestDatabase::schemaScripts()
{
    const QDir dir(QStringLiteral(ZORV_SQL_DIR));
    QStringList paths;
    // Sorted by file name, so a script's name decides when it runs.
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

void TestDatabase::createFromScripts(const FirebirdTarget &target)
{
    FirebirdConnection::createDatabase(target);
    FirebirdConnection connection(target);
    for (const QString &script : schemaScripts())
        connection.executeFile(script);
}
