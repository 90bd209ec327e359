#pragma once

#include <QString>

// Prepares the Firebird client of every program of the system (Zorv, Kelvanor and the tests)
// before its first use: the embedded engine runs in its shared mode (SuperClassic), so that
// several programs of this computer can open one database file at once, and all of them keep
// their lock files in one folder beside the executables (installed, the office's shared
// lock folder). Variables already set (FIREBIRD, FIREBIRD_LOCK) are left as they are.
// programDirectory is the folder of the executables. File names reach the engine in UTF-8
// whatever the locale.
//
// The engine's settings folder (FIREBIRD) is the "firebird" folder beside the executables
// when no one but root and this user may change it: this user's own is made or put right
// here (a portable copy), one of root's (the package's) is used as it is. Root's programs,
// when others may write that lock folder, keep their engine in a folder of root's own and
// hold each database for themselves: the engine run by root would follow a link planted
// among its lock files.
void PreparaAmbienteFirebird(const QString &programDirectory);

// The folder where the embedded engines of the programs installed in programDirectory keep
// their lock files, when FIREBIRD_LOCK does not name one. Every program that opens a file
// must use the same folder: engines with different folders do not see each other.
QString PastaDeTravasFirebird(const QString &programDirectory);
