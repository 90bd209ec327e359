/*
 * Turns database failures, whether a Qt SQL error or the client's own FirebirdError, into a
 * DatasetError: the message goes through FirebirdFailure::describe and the cause is narrowed to
 * the few a dataset tells apart.
 */
#include "dataseterror.h"

#include "firebirderror.h"
#include "firebirdfailure.h"

#include <QSqlError>

namespace {

// Only Duplicate and Lost have a counterpart; every other cause becomes Other.
DatasetError::Cause datasetCause(FirebirdError::Cause cause)
{
    switch (cause) {
    case FirebirdError::Cause::Duplicate:
        return DatasetError::Cause::Duplicate;
    case FirebirdError::Cause::Lost:
        return DatasetError::Cause::ConnectionLost;
    default:
        return DatasetError::Cause::Other;
    }
}

} // namespace

QString databaseMessage(const QSqlError &error)
{
    // The database's own text is preferred; the driver's general text is used only when that one
    // is blank.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return FirebirdFailure::describe(FirebirdFailure::cause(error), text);
}

DatasetError databaseError(const QSqlError &error)
{
    return DatasetError(databaseMessage(error), datasetCause(FirebirdFailure::cause(error)));
}

DatasetError databaseError(const FirebirdError &error)
{
    return DatasetError(FirebirdFailure::describe(error.cause(), error.message()), datasetCause(error.cause()));
}
