#pragma once

#include "erro.h"

class FirebirdError;
class QSqlError;

// A dataset operation that failed: a write the database refused, a statement that did not
// run, a text that is not a value of its field. message() is the text to show the user,
// the database's own where it comes from the database; cause() what the caller may do of it.
class DatasetError : public Erro
{
public:
    enum class Cause {
        Other,
        Duplicate,  // the table already holds a row of that key (another user wrote it)
        Changed,    // another user changed the row being saved: the entry was dropped and
                    // the row read again, so that it shows what is stored
        Deleted,    // another user deleted the row: it left every view, the entry with it
        ConnectionLost,  // the server went away; the next use of the connection opens it
                         // again, once the server answers
    };

    explicit DatasetError(const QString &message, Cause cause = Cause::Other)
        : Erro(message), m_cause(cause)
    {
    }

    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// The database's own text of an error, made plain where it can be (a character the
// database cannot store, a lost connection).
QString databaseMessage(const QSqlError &error);
// The database's refusal of a write: its text as above, and its cause where it is known.
DatasetError databaseError(const QSqlError &error);
// The same of a failure of the client's own calls.
DatasetError databaseError(const FirebirdError &error);
