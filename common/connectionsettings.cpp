#include "connectionsettings.h"

#include "direitosarquivo.h"
#include "pastaaberta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Debian's Qt reaches Windows-1252 through ICU; the file is unusable without it.
const char *const codePage = "windows-1252";

QString keyOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals);
}

// The first character of text that Windows-1252 cannot hold; empty when there is none.
QString firstUnencodable(const QString &text)
{
    for (const char32_t codePoint : text.toUcs4()) {
        QStringEncoder encoder(codePage, QStringConverter::Flag::Stateless);
        const QByteArray ignored = encoder.encode(QString::fromUcs4(&codePoint, 1));
        if (encoder.hasError())
            return QString::fromUcs4(&codePoint, 1);
    }
    return {};
}

QByteArray encodeLine(const QString &line, const QString &path)
{
    QStringEncoder encoder(codePage, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        throw SettingsFileError(QStringLiteral(
            "O conjunto de caracteres Windows-1252 não está disponível nesta instalação."));
    QByteArray bytes = encoder.encode(line);
    if (encoder.hasError()) {
        const QString key = keyOf(line);
        // The password's characters are never shown, not even the faulty one.
        const QString what = key == QLatin1String("Password")
            ? QStringLiteral("O valor de %1 contém um caractere").arg(key)
            : QStringLiteral("O valor de %1 contém o caractere \"%2\"")
                  .arg(key, firstUnencodable(line));
        throw SettingsFileError(
            QStringLiteral("%1 que não pode ser gravado no arquivo %2 (conjunto de caracteres "
                           "Windows-1252).")
                .arg(what, QDir::toNativeSeparators(path)));
    }
    return bytes + "\r\n";
}

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The file holds a password. A rewritten file keeps its group and its mode, less any right
// of others and of execution; a new one is readable by its owner and, in a folder that hands
// its group down (set-group-ID, as the office's shared folder), by that group.
void applyRights(int fd, const PastaAberta &folder, const QString &target, const struct stat *old)
{
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0)
        throw SettingsFileError(writeError(target, qt_error_string(errno)));
    mode_t mode = S_IRUSR | S_IWUSR;
    if (old) {
        mode = old->st_mode & 0660;
        if (fresh.st_gid != old->st_gid && ::fchown(fd, uid_t(-1), old->st_gid) != 0) {
            const group *g = ::getgrgid(old->st_gid);
            throw SettingsFileError(
                QStringLiteral("Não foi possível manter o grupo %1 do arquivo %2: %3")
                    .arg(g ? QString::fromLocal8Bit(g->gr_name) : QString::number(old->st_gid),
                         QDir::toNativeSeparators(target), qt_error_string(errno)));
        }
    } else {
        struct stat info {};
        if (::fstat(folder.fd(), &info) == 0 && (info.st_mode & S_ISGID))
            mode |= S_IRGRP;
    }
    if (::fchmod(fd, mode) != 0)
        throw SettingsFileError(writeError(target, qt_error_string(errno)));
}

} // namespace

QString ConnectionSettings::fileName()
{
    return QStringLiteral("Kelvanor.ini");
}

QString ConnectionSettings::besideExecutable()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName();
}

QString ConnectionSettings::joinDatabasePath(const QString &directory, const QString &name)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    const bool windowsPath = directory.contains(QLatin1Char('\\'))
        || driveLetter.match(directory).hasMatch();
    return directory + (windowsPath ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

QStringList ConnectionSettings::lines() const
{
    return {
        QStringLiteral("DriverID=") + driverId,
        QStringLiteral("Database=") + database,
        QStringLiteral("Port=") + port,
        QStringLiteral("Server=") + server,
        QStringLiteral("User_Name=") + userName,
        QStringLiteral("Password=") + password,
    };
}

void ConnectionSettings::write(const QString &path) const
{
    QByteArray bytes;
    for (const QString &line : lines())
        bytes += encodeLine(line, path);

    // An installed system links the file beside the executables to the office's shared
    // settings folder: the file replaced is the one the link names, and the link stays. A
    // link in the shared folder itself is refused.
    const PastaAberta folder = PastaAberta::doArquivo(path);
    if (folder.recusouLink())
        throw SettingsFileError(folder.motivo());
    // A user who may not write in its folder learns which group may, not a bare "Permission
    // denied".
    const QString noRight = DireitosArquivo::semEscrita(path);
    if (!noRight.isEmpty())
        throw SettingsFileError(noRight);
    if (!folder.aberta())
        throw SettingsFileError(writeError(path, folder.motivo()));
    const QString name = folder.nome();
    const QString target = folder.caminhoDe(name);
    const QByteArray targetName = QFile::encodeName(name);
    struct stat old {};
    const bool rewriting = ::fstatat(folder.fd(), targetName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (rewriting && S_ISLNK(old.st_mode))
        throw SettingsFileError(folder.linkRecusado(name));

    // Written to a temporary file beside it that replaces the old one only when complete.
    // Whoever may write the folder may replace the file: in the office's shared folder every
    // member may save the settings, also over a file another member wrote, which the group
    // may read but not write (so QSaveFile, which refuses such a file, does not serve).
    QString temporary;
    const int fd = folder.criaTemporario(name, &temporary);
    if (fd < 0)
        throw SettingsFileError(writeError(path, qt_error_string(errno)));
    const QByteArray temporaryName = QFile::encodeName(temporary);
    auto removeTemporary = qScopeGuard([&] {
        ::unlinkat(folder.fd(), temporaryName.constData(), 0);
    });
    QFile file;
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    applyRights(fd, folder, target, rewriting ? &old : nullptr);
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(fd) != 0)
        throw SettingsFileError(writeError(path, file.errorString()));
    file.close();
    if (::renameat(folder.fd(), temporaryName.constData(), folder.fd(), targetName.constData()) != 0)
        throw SettingsFileError(writeError(path, qt_error_string(errno)));
    removeTemporary.dismiss();
}

QStringList ConnectionSettings::readLines(const QString &path)
{
    // Read where it is written: a link in the shared folder is refused.
    const PastaAberta folder = PastaAberta::doArquivo(path);
    if (folder.recusouLink())
        throw SettingsFileError(folder.motivo());
    // A user outside the office's group learns which group to join, not a bare "Permission
    // denied" or a file said to be missing behind a folder closed to him.
    const QString noRight = DireitosArquivo::semLeitura(path);
    if (!noRight.isEmpty())
        throw SettingsFileError(noRight);
    const auto missing = [&path] {
        return SettingsFileError(
            QStringLiteral("O arquivo %1 não existe.").arg(QDir::toNativeSeparators(path)),
            SettingsFileError::Cause::Missing);
    };
    const auto unreadable = [&path](const QString &reason) {
        return QStringLiteral("Não foi possível ler o arquivo %1: %2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    // Never held up by a pipe put in its place.
    const int fd = folder.aberta() ? folder.abre(folder.nome(), O_RDONLY | O_NONBLOCK) : -1;
    const int error = folder.aberta() ? errno : folder.erro();
    if (fd < 0 && (error == ENOENT || error == ENOTDIR))
        throw missing();
    if (fd < 0)
        throw SettingsFileError(error == ELOOP ? folder.linkRecusado(folder.nome())
                                               : unreadable(qt_error_string(error)));
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw SettingsFileError(unreadable(qt_error_string(S_ISDIR(info.st_mode) ? EISDIR : EINVAL)));
    QByteArray bytes = file.readAll();

    QString text;
    const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Bom)) {
        QStringDecoder decoder(QStringConverter::Utf8);
        text = decoder.decode(bytes.mid(utf8Bom.size()));
    } else {
        QStringDecoder decoder(codePage);
        if (!decoder.isValid())
            throw SettingsFileError(QStringLiteral(
                "O conjunto de caracteres Windows-1252 não está disponível nesta instalação."));
        text = decoder.decode(bytes);
    }

    QStringList result = text.split(QLatin1Char('\n'));
    for (QString &line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QString ConnectionSettings::valueOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.mid(equals + 1);
}

ConnectionSettings ConnectionSettings::readByName(const QString &path)
{
    const QStringList fileLines = readLines(path);
    // Like a parameter list: the first line carrying a name gives its value.
    const auto value = [&fileLines](QLatin1String key, const QString &fallback) {
        for (const QString &line : fileLines) {
            if (keyOf(line) == key)
                return valueOf(line);
        }
        return fallback;
    };
    ConnectionSettings settings;
    settings.driverId = value(QLatin1String("DriverID"), settings.driverId);
    settings.database = value(QLatin1String("Database"), {});
    settings.port = value(QLatin1String("Port"), {});
    settings.server = value(QLatin1String("Server"), {});
    settings.userName = value(QLatin1String("User_Name"), {});
    settings.password = value(QLatin1String("Password"), {});
    return settings;
}
