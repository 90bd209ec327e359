#pragma once

#include "firebirdtarget.h"

#include <QString>
#include <functional>

// Backup and restore through the services manager of the target's server (or of the embedded
// engine). Both run verbose and hand each progress line to onLine as it arrives; both block
// until the service ends and throw FirebirdError with the server's message when it fails,
// its cause telling apart the failures a user can act on (no answer, refused login, a file
// that cannot be opened, a database already there, no backup, a run cut short).
namespace FirebirdServices {

using LineCallback = std::function<void(const QString &line)>;

// Backs up target.database into backupFile, a path the server can write.
void backup(const FirebirdTarget &target, const QString &backupFile, const LineCallback &onLine);
// Restores backupFile into a new database at target.database; never replaces a file.
void restore(const FirebirdTarget &target, const QString &backupFile,
             const LineCallback &onLine);

} // namespace FirebirdServices
