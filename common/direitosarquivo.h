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
// the folder's group (in a folder that hands its group down, that group). On failure,
// false and the system's reason in *motivo.
bool criaPastaDoGrupo(const QString &path, QString *motivo = nullptr);

// Gives the folder's group read and write on the files in it, those there now and those to
// come, whoever makes them: an ACL entry on each file and a default one on the folder. The
// embedded engine run by root hands the files it makes in its lock folder to user and group
// firebird (mode 0660); without the entry, the office's group could open them no more. Only
// the owner of a file or folder (or root) may set its entries: what others try changes
// nothing.
void compartilhaComOGrupo(const QString &pasta);

} // namespace DireitosArquivo
