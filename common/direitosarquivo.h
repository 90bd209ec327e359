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

} // namespace DireitosArquivo
