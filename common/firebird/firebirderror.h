#pragma once

#include "erro.h"

// Every failure of the Firebird wrapper: message() is the server's or the driver's own text,
// or a Portuguese one where the cause is known and the user can act on it.
class FirebirdError : public Erro
{
public:
    // What the engine said, where the user can act on it.
    enum class Cause {
        Other,
        NoAnswer,     // the server took the connection but did not answer in time
        InUse,        // another program holds the database
        NotDatabase,  // the file is not a database at all
        Conflict,     // another transaction's lock held the row (update conflict, deadlock)
        Duplicate,    // a primary or unique key would hold a value twice
        Untranslatable,  // a text holds a character the database's character set lacks
        Unreachable,  // no server at that host and port, or no such host
        Refused,      // the server refused the user name or the password
        NoDatabase,   // the database named could not be opened or created
        BackupFile,   // the backup file could not be opened or created
        Exists,       // a restore onto a database that is already there
        NotBackup,    // the file is no backup, or only part of one
        Interrupted,  // cut short: the database shut down, or the writing failed
        DiskFull,     // no free space left on the disk the engine wrote to
        Lost,         // the connection in use was cut: the server stopped, or the network
                      // failed; the server may answer again later
    };

    explicit FirebirdError(const QString &message, Cause cause = Cause::Other)
        : Erro(message), m_cause(cause)
    {
    }

    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};
