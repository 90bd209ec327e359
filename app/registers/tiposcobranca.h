#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The optional list of billing types, "tabelatipocobranca.txt" in the program's folder, one
// type a line. The client register offers them as choices; the print window filters by them.
namespace TiposCobranca {

QString arquivo();

// The types of the list; none when there is no file. A file that exists but cannot be read
// is told to the user, and gives none.
QStringList carrega();

// The lines of a text: in the encoding its byte-order mark names; without one, UTF-8 when
// the bytes are valid UTF-8 (what Linux editors write), else Windows-1252 (what Windows
// editors wrote). Line ends LF or CR LF; a final empty line is no line.
QStringList linhas(const QByteArray &bytes);

} // namespace TiposCobranca
