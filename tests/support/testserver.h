#pragma once

#include "connectionsettings.h"
#include "firebirdtarget.h"

#include <QString>
#include <QTemporaryDir>

// The local Firebird server the server-labelled tests use (scripts/firebird-server-start.sh),
// with a temporary folder the server's user can write, removed afterwards.
class TestServer
{
public:
    TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // ZORV_FB_HOST or 127.0.0.1; ZORV_FB_PORT or 3050.
    static QString host();
    static int port();
    static QString user();
    // ZORV_TEST_SYSDBA_PASSWORD or the test server's default.
    static QString password();

    // The folder for server-side databases and backups, and a file in it.
    QString directory() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The server's SYSDBA on database (a path as the server sees it).
    FirebirdTarget target(const QString &database) const;
    ConnectionSettings settings(const QString &database) const;

private:
    QTemporaryDir m_dir;
};
