#pragma once

#include <QSqlDatabase>
#include <QString>

class ConnectionSettings;

// Adds and opens a QIBASE connection named connectionName: embedded when Server is empty,
// otherwise to Server at Port (3050 when empty). Throws FirebirdError with the driver's
// message (in Portuguese for a server that does not answer in time and a database another
// program holds), leaving no connection of that name behind.
QSqlDatabase openConnection(const ConnectionSettings &settings, const QString &connectionName);
