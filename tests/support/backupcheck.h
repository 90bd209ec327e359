#pragma once

#include "connectionsettings.h"
#include "firebirdtarget.h"

#include <QStringList>
#include <optional>

// Independent checks of a backup: the stock gbak, and the rows of every table compared.
namespace BackupCheck {

// Every row of the six tables, as text ("TABLE|value|..."), each table in its key order.
QStringList rowsOfEveryTable(const ConnectionSettings &settings);

// Runs the stock gbak with args: embedded, or through the services of server. Credentials
// go by environment, never on the command line. Returns the exit code (-1 when it did not
// end) and the output.
int runGbak(const QStringList &args, const std::optional<FirebirdTarget> &server, QString *output);

} // namespace BackupCheck
