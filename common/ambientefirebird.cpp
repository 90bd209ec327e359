#include "ambientefirebird.h"

#include "direitosarquivo.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <clocale>
#include <langinfo.h>
#include <sys/stat.h>

namespace {

// A folder there already, or made as the office's (2770).
bool PastaPronta(const QString &pasta)
{
    return QFileInfo(pasta).isDir() || DireitosArquivo::criaPastaDoGrupo(pasta);
}

const QByteArray configuracao = "# Written by the programs: the embedded engine shares its files\n"
                                "# with the other programs of this computer.\n"
                                "ServerMode = SuperClassic\n";

// The folder named by FIREBIRD holds the engine's firebird.conf. False when it cannot be
// written: the engine then keeps its own settings and opens a file for one program only.
bool EscreveConfiguracao(const QString &pasta)
{
    const QString arquivo = pasta + QStringLiteral("/firebird.conf");
    QFile atual(arquivo);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == configuracao)
        return true;
    atual.close();
    QFile novo(arquivo);
    return PastaPronta(pasta) && novo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && novo.write(configuracao) == configuracao.size() && novo.flush();
}

// A copy of the files of a folder, renewed when the installed ones change.
bool CopiaPasta(const QString &origem, const QString &destino)
{
    if (!PastaPronta(destino))
        return false;
    const QFileInfoList arquivos = QDir(origem).entryInfoList(QDir::Files);
    for (const QFileInfo &arquivo : arquivos) {
        const QFileInfo copia(destino + QLatin1Char('/') + arquivo.fileName());
        if (copia.exists() && copia.size() == arquivo.size()
            && copia.lastModified() >= arquivo.lastModified())
            continue;
        QFile::remove(copia.filePath());
        // The copy takes the installed file's rights (0644): the group may renew it too.
        if (!QFile::copy(arquivo.filePath(), copia.filePath())
            || !QFile::setPermissions(copia.filePath(), QFile::ReadOwner | QFile::WriteOwner
                                                            | QFile::ReadGroup | QFile::WriteGroup))
            return false;
    }
    return true;
}

// The engine finds its character sets, messages and plugins beside its firebird.conf: the
// folder mirrors the installed engine's own, all but that file. The character sets are
// copied: the engine does not load them through a link.
bool EspelhaInstalacao(const QString &pasta, const QString &instalacao)
{
    if (!QFileInfo(instalacao + QStringLiteral("/intl")).isDir() || !PastaPronta(pasta))
        return false;
    const QFileInfoList itens = QDir(instalacao).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : itens) {
        const QString nome = item.fileName();
        const QString destino = pasta + QLatin1Char('/') + nome;
        if (nome == QLatin1String("firebird.conf"))
            continue;
        if (nome == QLatin1String("intl")) {
            if (!CopiaPasta(item.absoluteFilePath(), destino))
                return false;
        } else if (!QFileInfo(destino).isSymLink()
                   && !QFile::link(item.absoluteFilePath(), destino)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString PastaDeTravasFirebird(const QString &programDirectory)
{
    // Beside the executables, which write Kelvanor.ini there too.
    return QDir(programDirectory).filePath(QStringLiteral("fblock"));
}

void PreparaAmbienteFirebird(const QString &programDirectory)
{
    // Qt names files in UTF-8 whatever the locale. The embedded engine turns the UTF-8 names
    // it is given into the locale's character set before it opens a file, and fixes that
    // character set at its first use: without a UTF-8 locale (LANG unset, as in a new
    // user's login shell: ASCII) every accented folder or file name would fail.
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");

    // The folders and files made here are shared by every user of the programs: the
    // group's to read and write, whoever makes them first.
    const mode_t mascara = ::umask(007);
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString travas = PastaDeTravasFirebird(programDirectory);
        PastaPronta(travas);
        DireitosArquivo::compartilhaComOGrupo(travas);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(travas));
    }
    if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
        const QString pasta = QDir(programDirectory).filePath(QStringLiteral("firebird"));
        // Named by its real path: through a link (an installed system keeps the folder in
        // the office's shared folder) the engine does not find its character sets.
        if (EspelhaInstalacao(pasta, QStringLiteral(ZORV_FIREBIRD_ROOT))
            && EscreveConfiguracao(pasta))
            qputenv("FIREBIRD", QFile::encodeName(QFileInfo(pasta).canonicalFilePath()));
    }
    ::umask(mascara);
}
