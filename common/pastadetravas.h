#pragma once

#include <QString>

// Where the embedded Firebird engine keeps its lock files. Every process that opens a
// database file must use the same folder. An installed system shares one folder among the
// office's group, reached through the link "fblock" beside the executables; a folder named
// by the environment (FIREBIRD_LOCK, as run.sh and the tests set it) is kept. Call it at
// program start, before the first connection.
void DefinePastaDeTravas(const QString &diretorioDoPrograma);
