#pragma once

#include "firebirdtarget.h"

#include <QString>

namespace Firebird {
class IAttachment;
}

// One attachment to a database, held from construction to destruction, that executes
// command texts one at a time, each committed on its own. Texts reach the server as UTF-8.
// Attaching and creating run off the window thread, so the windows repaint meanwhile, and a
// server gives up after FirebirdTarget::connectTimeout().
class FirebirdConnection
{
public:
    // Attaches; throws FirebirdError.
    explicit FirebirdConnection(const FirebirdTarget &target);
    ~FirebirdConnection();
    FirebirdConnection(const FirebirdConnection &) = delete;
    FirebirdConnection &operator=(const FirebirdConnection &) = delete;

    // Executes one SQL statement and commits it; a failure leaves nothing of it applied.
    // Throws FirebirdError with the server's message.
    void execute(const QString &sql);
    // Executes the whole text of a file as one statement: UTF-8, or Windows-1252 when the
    // bytes are not valid UTF-8.
    void executeFile(const QString &path);

    // Creates a new database whose default character set is WIN1252 (dialect 3, the
    // server's defaults otherwise). Fails when the file exists.
    static void createDatabase(const FirebirdTarget &target);
    // Drops the database at target through the engine, which refuses while any other
    // connection is attached. Throws FirebirdError, whose cause tells a database in use
    // and a file that is no database at all from other failures.
    static void dropDatabase(const FirebirdTarget &target);

private:
    Firebird::IAttachment *m_attachment;
};
