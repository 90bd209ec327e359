/*
 * Points FIREBIRD_LOCK at the canonical path of the fblock folder beside the executables, unless
 * the environment already names one.
 */
#include "pastadetravas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DefinePastaDeTravas(const QString &diretorioDoPrograma)
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QFileInfo pasta(QDir(diretorioDoPrograma).filePath(QStringLiteral("fblock")));
    if (pasta.isDir())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta.canonicalFilePath()));
}
