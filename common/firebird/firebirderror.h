#pragma once

#include "erro.h"

// Every failure of the Firebird wrapper: message() is the server's or the driver's own text,
// or a Portuguese one where the cause is known and the user can act on it.
class FirebirdError : public Erro
{
public:
    // What the engine said about a database it could not open or drop.
    enum class Cause {
        Other,
        NoAnswer,     // the server took the connection but did not answer in time
        InUse,        // another program holds the database
        NotDatabase,  // the file is not a database at all
        Conflict,     // another transaction's lock held the row (update conflict, deadlock)
    };

    explicit FirebirdError(const QString &message, Cause cause = Cause::Other)
        : Erro(message), m_cause(cause)
    {
    }

    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};
