#pragma once

#include "firebirderror.h"

#include <QList>
#include <QString>
#include <cstdint>

class QSqlError;

// Tells what kind of failure the engine reported, whichever way it came: the client API's
// status vector (the engine's codes) or Qt's driver (its SQLCODE and text). Every caller
// asks here, so a conflict or a duplicate key is told the same way everywhere; the engine's
// text stays the message.
class FirebirdFailure
{
public:
    // One of the engine's codes of a status vector, with the first text argument after it and
    // the system's error number reported with it (0 when none).
    struct Code
    {
        intptr_t code;
        QString argument;
        int systemError = 0;
    };
    using Codes = QList<Code>;
    static Codes codes(const intptr_t *statusVector);

    static FirebirdError::Cause cause(const Codes &codes);
    // The cause of a failure to reach a server: one found unreachable once the wait for its
    // answer had run out took the connection and never answered (NoAnswer), whatever else
    // the status holds; any other failure as cause(codes).
    static FirebirdError::Cause cause(const Codes &codes, bool waitRanOut);
    static FirebirdError::Cause cause(const QSqlError &error);

    // What the user is told of a failure of that cause on a connection in use: in Portuguese
    // where the cause is one to act on (a lost connection), with the engine's text as its
    // detail; the engine's text alone otherwise.
    static QString describe(FirebirdError::Cause cause, const QString &engineText);
};
