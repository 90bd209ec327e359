#pragma once

#include "firebirdservices.h"

class PastaAberta;

#include <QString>

// A backup file as the engine writes it: under a temporary name in the same folder, given
// its final name only once the engine reports success, so that a backup cut short (an
// error, a full disk, the program killed) never leaves a file under a backup name. The
// temporary file goes on any failure; one left by a program killed meanwhile goes at the
// next backup into that folder from this computer.
//
// The file is readable by its owner and the group only (0640). With the embedded engine it
// is made here before the engine writes into it; a server makes it as its own user, and
// only its owner (or root) may then change its rights: it keeps the server's otherwise.
// In the folder, names are taken without following links (see PastaAberta).
class ArquivoBackup
{
public:
    // Backs up alvo's database into final, a path the engine can write (on the server's
    // machine, for a server, seen under the same name from here). Throws FirebirdError for
    // the engine's failures and Erro, in Portuguese, for those of the file.
    static void grava(const FirebirdTarget &alvo, const QString &final,
                      const FirebirdServices::LineCallback &linha);

    // The name final has while it is written by this program: final + "." + process id +
    // "@" + this computer's name + ".parcial".
    static QString temporario(const QString &final);

    // Why no backup file could be made in the folder pasta, told by the system's error number
    // (erro), in the user's words: the folder gone, no permission, no space.
    static QString semArquivo(const QString &pasta, int erro);

private:
    // Removes from pasta the temporary files of programs of this computer that ended before
    // finishing their backup.
    static void removeAbandonados(const PastaAberta &pasta);
    // Gives the temporary file parcial of aqui, the folder of final, final's name.
    static void daNome(const PastaAberta &aqui, const QString &parcial, const QString &final);
};
