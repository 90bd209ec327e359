/*
 * Turns connection settings into where a Firebird database is and who opens it, and builds the
 * names the client attaches to: the database path or the services manager's name, preceded by
 * "host/port:" for a server and by nothing when embedded. The connect timeout is one value for the
 * whole process, read by every target that sets no answer time of its own.
 */
#include "firebirdtarget.h"

#include "connectionsettings.h"
#include "firebirderror.h"

namespace {

// Shared by every target; setConnectTimeout changes it for all connections made afterwards.
int timeoutSeconds = 15;

QString serverPrefix(const FirebirdTarget &target)
{
    // An IPv6 address goes in brackets, or its colons would end the server part.
    const bool ipv6 = target.host.contains(QLatin1Char(':'))
        && !target.host.startsWith(QLatin1Char('['));
    // For host "::1" and port 3050 this gives "[::1]/3050:"; a host already typed in brackets is
    // kept as it is.
    const QString host = ipv6 ? QLatin1Char('[') + target.host + QLatin1Char(']') : target.host;
    return host + QLatin1Char('/') + QString::number(target.port) + QLatin1Char(':');
}

} // namespace

QString FirebirdTarget::attachName() const
{
    return isEmbedded() ? database : serverPrefix(*this) + database;
}

QString FirebirdTarget::serviceManager() const
{
    const QString service = QStringLiteral("service_mgr");
    return isEmbedded() ? service : serverPrefix(*this) + service;
}

FirebirdTarget FirebirdTarget::fromSettings(const ConnectionSettings &settings)
{
    FirebirdTarget target;
    target.host = settings.server.trimmed();
    target.database = settings.database;
    target.user = settings.userName;
    target.password = settings.password;
    const QString port = settings.port.trimmed();
    if (!port.isEmpty()) {
        bool ok = false;
        // A text such as "30a" fails the conversion, and "0" or "70000" fail the range; an empty
        // port is never read and leaves 3050.
        target.port = port.toInt(&ok);
        if (!ok || target.port < 1 || target.port > 65535)
            throw FirebirdError(QStringLiteral("A porta \"%1\" não é válida: informe um número "
                                               "de 1 a 65535.")
                                    .arg(settings.port));
    }
    return target;
}

int FirebirdTarget::connectTimeout()
{
    return timeoutSeconds;
}

void FirebirdTarget::setConnectTimeout(int seconds)
{
    timeoutSeconds = seconds;
}
