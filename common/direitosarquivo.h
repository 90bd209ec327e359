#pragma once

#include <QString>

// Who may read the files an office shares (Kelvanor.ini, the databases): the rights and the
// groups of the system, told to the user in Portuguese.
namespace DireitosArquivo {

// The file that path names once symbolic links are followed; path itself when it is no link.
// A link to a file not yet written gives the file it will be.
QString destinoFinal(const QString &path);

// Empty when the file can be read by this user or does not exist. Otherwise the reason in
// Portuguese: which file, and which group may read it, when the user is not in that group.
QString semLeitura(const QString &path);

// The same for writing the file anew, which takes writing in its folder (it is replaced
// whole by a file written beside it): empty when this user may, or when the folder does
// not exist; otherwise which file, and which group may write it.
QString semEscrita(const QString &path);

// Makes one folder (its parent must exist) for the office's files: mode 2770, readable and
// writable by its owner and its group only, set-group-ID so that what is made in it keeps
// the folder's group (in a folder that hands its group down, that group). Every folder the
// programs make for the office is made here. On failure, false and the reason in *motivo
// (the system's, or the sentence that names a link on the way that is not followed).
bool criaPastaDoGrupo(const QString &path, QString *motivo = nullptr);

} // namespace DireitosArquivo
