#pragma once

#include <QSqlDatabase>
#include <QString>

class ConnectionSettings;

// Adds and opens a QIBASE connection named connectionName: embedded when Server is empty,
// otherwise to Server at Port (3050 when empty). Throws FirebirdError with the driver's
// message (in Portuguese for a server that does not answer in time and a database another
// program holds), leaving no connection of that name behind.
QSqlDatabase openConnection(const ConnectionSettings &settings, const QString &connectionName);

// Opens the connection named connectionName again, with the same settings, after it was
// lost: a first attach of the client's own, that awaits the server's answer answerSeconds at
// most while the windows go on painting, then the driver's connection closed and opened
// anew (what was prepared on it is void). Throws FirebirdError; the connection stays as it
// was.
void reopenConnection(const ConnectionSettings &settings, const QString &connectionName,
                      int answerSeconds);
