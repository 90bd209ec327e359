#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// A connection whose server went away and came back. A failure found to be a lost connection
// marks the connection; its next use opens it again first, by the way its owner gave, and
// goes on when the server answers. Until then each use is refused as lost, the reopening
// being tried again at the next. What was prepared on a connection is void once it was
// opened again: a holder of prepared statements compares generation().
class ConnectionRecovery
{
public:
    // How the owner opens the connection again (a bounded wait for the server); it throws
    // when the server does not answer.
    using Reopen = std::function<void()>;
    static void setReopen(const QString &connection, Reopen reopen);
    static void forget(const QString &connection);  // closed by its owner

    static void lost(const QString &connection);
    // How many times the connection was opened again.
    static int generation(const QString &connection);

    // The open connection, opened again first when it was lost. Throws DatasetError: of
    // cause ConnectionLost while the server does not answer; another when it is not open.
    static QSqlDatabase database(const QString &connection);
    // The same, made sure it answers: one found lost is opened again at once. For a caller
    // about to let go of what it holds, such as rows read again.
    static QSqlDatabase answering(const QString &connection);
};
