#pragma once

#include "connectionsettings.h"
#include "firebirdtarget.h"
#include "testserver.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

enum class Site { Embedded, Server };

inline void PrintTo(Site site, std::ostream *os)
{
    *os << (site == Site::Embedded ? "embedded" : "server");
}

// Creation, backup and restore cases, instantiated embedded (test_firebird) and against the
// local server (test_firebird_server). File names are as the engine of the site sees them.
class BackupRestore : public ::testing::TestWithParam<Site>
{
protected:
    BackupRestore();

    QString filePath(const QString &name) const;
    FirebirdTarget target(const QString &name) const;
    ConnectionSettings settings(const QString &name) const;

    // A database with the schema and a few rows that exercise every kind of column.
    FirebirdTarget makeDatabaseWithRows(const QString &name) const;
    // Every row of every table, as text, in key order.
    static QStringList rowsOf(const ConnectionSettings &settings);
    // Runs the stock gbak of this site with args; returns its exit code and output.
    int runGbak(const QStringList &args, QString *output) const;

private:
    std::optional<TestServer> m_server;
    QTemporaryDir m_dir;
};
