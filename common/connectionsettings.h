#pragma once

#include "settingsfileerror.h"

#include <QString>
#include <QStringList>

// The connection settings file Kelvanor.ini: six "name=value" lines, CR LF, Windows-1252,
// written by the configurator and read by both programs from beside their executable.
class ConnectionSettings
{
public:
    QString driverId = QStringLiteral("FB");
    QString database;  // path of the database as its server sees it
    QString port;
    QString server;    // empty: the embedded engine opens the database file
    QString userName;
    QString password;

    static QString fileName();
    static QString besideExecutable();

    // directory + separator + name. The separator follows the directory: "\" for a Windows
    // path (drive letter or backslashes), "/" otherwise. It is always added.
    static QString joinDatabasePath(const QString &directory, const QString &name);

    // The six lines of the file, in their fixed order.
    QStringList lines() const;
    // Replaces the file at path whole (through a link, the file it names). A rewritten file
    // keeps its group and mode, less others' rights; a new one is readable by its owner, and
    // by the folder's group when the folder hands its group down. Throws SettingsFileError.
    void write(const QString &path) const;

    // The file's lines without their ends; a final empty line is dropped. Throws
    // SettingsFileError when the file is absent (cause Missing) or unreadable.
    static QStringList readLines(const QString &path);
    // The text after the first "=" of a line; empty when the line has none.
    static QString valueOf(const QString &line);
    // The entries taken by name (keys compared exactly as written); a missing entry keeps
    // its default. Throws SettingsFileError.
    static ConnectionSettings readByName(const QString &path);
};
