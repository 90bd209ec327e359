#pragma once

#include <QString>

// Prepares the Firebird client of every program of the system (Zorv, Kelvanor and the tests)
// before its first use: the embedded engine runs in its shared mode (SuperClassic), so that
// several programs of this computer can open one database file at once, and all of them keep
// their lock files in one folder. Variables already set (FIREBIRD, FIREBIRD_LOCK) are left
// as they are. programDirectory is the folder of the executables. The folders made here are
// the group's (2770), their files group-writable, and the files the engine makes in the lock
// folder stay open to the group whoever runs it (root included). File names reach the engine
// in UTF-8 whatever the locale.
void PreparaAmbienteFirebird(const QString &programDirectory);

// The folder where the embedded engines of the programs installed in programDirectory keep
// their lock files, when FIREBIRD_LOCK does not name one. Every program that opens a file
// must use the same folder: engines with different folders do not see each other.
QString PastaDeTravasFirebird(const QString &programDirectory);
