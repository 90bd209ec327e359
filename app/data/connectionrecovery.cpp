/*
 * Keeps, for each connection name, a reopen function, a lost mark and a count of reopenings in one
 * static hash. lost() only sets the mark. database() is where a marked connection that has a
 * reopen function is opened again: the mark is cleared and the count raised only when that
 * function returns. A throw from it becomes a DatasetError of cause ConnectionLost and leaves the
 * mark, so the next call tries again. answering() runs a trivial query first and, when it fails as
 * a lost connection, marks the connection and reopens it at once.
 */
#include "connectionrecovery.h"

#include "dataseterror.h"
#include "firebirderror.h"
#include "firebirdfailure.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct State
{
    ConnectionRecovery::Reopen reopen;
    bool lost = false;
    int generation = 0;
};

// By connection name, as Qt holds the connections; all on the windows' thread.
QHash<QString, State> &states()
{
    static QHash<QString, State> s;
    return s;
}

} // namespace

void ConnectionRecovery::setReopen(const QString &connection, Reopen reopen)
{
    State &s = states()[connection];
    s.reopen = std::move(reopen);
    s.lost = false;
}

void ConnectionRecovery::forget(const QString &connection)
{
    states().remove(connection);
}

void ConnectionRecovery::lost(const QString &connection)
{
    State &s = states()[connection];
    s.lost = true;
}

int ConnectionRecovery::generation(const QString &connection)
{
    // value() gives a default State for an unknown name, so 0, without adding an entry.
    return states().value(connection).generation;
}

QSqlDatabase ConnectionRecovery::database(const QString &connection)
{
    const auto state = states().find(connection);
    if (state != states().end() && state->lost && state->reopen) {
        try {
            state->reopen();
        } catch (const Erro &error) {
            throw DatasetError(FirebirdFailure::describe(FirebirdError::Cause::Lost, error.message()),
                               DatasetError::Cause::ConnectionLost);
        }
        state->lost = false;
        ++state->generation;
    }
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        throw DatasetError(QStringLiteral("Não há conexão aberta com o banco de dados."));
    return db;
}

QSqlDatabase ConnectionRecovery::answering(const QString &connection)
{
    QSqlDatabase db = database(connection);
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")))
        return db;
    const DatasetError error = databaseError(query.lastError());
    query.finish();
    if (error.cause() != DatasetError::Cause::ConnectionLost)
        throw error;
    lost(connection);
    // The second call finds the mark just set, so it reopens before returning.
    return database(connection);
}
