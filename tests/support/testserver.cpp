/*
 * Describes the shared local test server. Host, port and password come from environment variables,
 * with fixed fallbacks. The constructor prepares a temporary folder that the server's user,
 * firebird, can write into.
 */
#include "testserver.h"

#include <QFile>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TestServer::TestServer()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the server's files");
    // The server runs as user firebird: the folder must be its own (when we can give it
    // away) or open to it.
    const QByteArray path = QFile::encodeName(m_dir.path());
    const passwd *firebird = ::getpwnam("firebird");
    // Only root can chown. When not running as root, when there is no user firebird, or when chown
    // fails, the folder is opened to everyone with mode 0777 instead.
    const bool given = ::geteuid() == 0 && firebird
        && ::chown(path.constData(), firebird->pw_uid, firebird->pw_gid) == 0;
    if (!given && ::chmod(path.constData(), 0777) != 0)
        throw std::runtime_error("cannot open the server's folder to user firebird");
}

QString TestServer::host()
{
    const QString host = qEnvironmentVariable("ZORV_FB_HOST");
    return host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
}

int TestServer::port()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("ZORV_FB_PORT", &ok);
    // An unset or non-numeric ZORV_FB_PORT leaves ok false, so the default port is used.
    return ok ? port : FirebirdTarget::defaultPort;
}

QString TestServer::user()
{
    return QStringLiteral("SYSDBA");
}

QString TestServer::password()
{
    // The one place that knows the test server's default password (scripts/settings.sh).
    return qEnvironmentVariable("ZORV_TEST_SYSDBA_PASSWORD", QStringLiteral("masterkey"));
}

FirebirdTarget TestServer::target(const QString &database) const
{
    FirebirdTarget target;
    target.host = host();
    target.port = port();
    target.database = database;
    target.user = user();
    target.password = password();
    return target;
}

ConnectionSettings TestServer::settings(const QString &database) const
{
    ConnectionSettings settings;
    settings.database = database;
    // ConnectionSettings keeps the port as text, unlike FirebirdTarget's int.
    settings.port = QString::number(port());
    settings.server = host();
    settings.userName = user();
    settings.password = password();
    return settings;
}
