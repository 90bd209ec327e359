/*
 * Turns the client's status vectors into FirebirdError and takes the attachment handle out of an
 * open QIBASE connection.
 */
#include "isccall.h"

#include "firebirderror.h"
#include "firebirdfailure.h"

#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

namespace IscCall {

void fails(const ISC_STATUS *status)
{
    const FirebirdError::Cause cause = FirebirdFailure::cause(FirebirdFailure::codes(status));
    QStringList lines;
    char line[1024];
    const ISC_STATUS *cursor = status;
    // The cause is read from the vector first; fb_interpret then moves cursor along it, giving one
    // message line per call until it returns 0.
    while (fb_interpret(line, sizeof line, &cursor) > 0)
        lines.append(QString::fromUtf8(line));
    throw FirebirdError(lines.join(QLatin1Char('\n')), cause);
}

void check(const ISC_STATUS *status)
{
    // Only a vector starting with isc_arg_gds (1) and a non-zero code is a failure; anything else
    // passes.
    if (status[0] == 1 && status[1] != 0)
        fails(status);
}

isc_db_handle nativeHandle(const QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    // The size check refuses a handle of another type before its bytes are read as an
    // isc_db_handle.
    if (!database.isOpen() || !handle.isValid() || handle.metaType().sizeOf() != sizeof(isc_db_handle))
        throw FirebirdError(QStringLiteral("A conexão com a base de dados não está aberta."));
    return *static_cast<const isc_db_handle *>(handle.constData());
}

} // namespace IscCall
