/*
 * Tests ConnectionSettings, which writes and reads the six-entry Kelvanor.ini connection file.
 * Small helpers read and write raw bytes and read a file's permission bits through stat, and the
 * fixture gives each test a fresh temporary folder with the settings file's path inside it. The
 * tests pin the exact bytes written and reading back by line and by entry name. They also cover
 * the permission and group rules on rewrite, including a set-group-ID shared folder reached
 * through a symbolic link, and the refusal of links in folders others may change. The rest cover
 * characters outside Windows-1252, unwritable targets, foreign line ends and encodings, a missing
 * file, and two static helpers that take an entry's value and join a database path.
 */
#include "connectionsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty array, so here a missing file and an empty one
// compare the same.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// ASSERT_TRUE inside a void helper returns only from this helper; the calling test goes on and
// fails later on the comparison.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The accented path and the euro sign in the password need a Windows-1252 encoder rather than
// Latin-1, which the byte comparison in the first test holds to.
ConnectionSettings sample()
{
    ConnectionSettings settings;
    settings.database = QStringLiteral("C:\\Escritório\\Conceição.fdb");
    settings.port = QStringLiteral("3050");
    settings.server = QStringLiteral("192.168.0.1");
    settings.userName = QStringLiteral("SYSDBA");
    settings.password = QStringLiteral("€senha");
    return settings;
}

// Masking with 07777 keeps the permission, set-ID and sticky bits and drops the file-type bits; a
// failed stat gives 0.
unsigned mode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Members are built in declaration order, so dir exists before path is computed from it. Each test
// gets its own folder, which is removed when the test ends.
class ConnectionSettingsFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(ConnectionSettings::fileName());
};

} // namespace

// sample() never sets driverId, yet DriverID=FB is written first. The other five entries follow in
// a fixed order, each ended by CR LF, with no byte-order mark.
TEST_F(ConnectionSettingsFile, WritesSixCrLfLinesInWindows1252WithoutBom)
{
    sample().write(path);

    const QByteArray expected = "DriverID=FB\r\n"
                                "Database=C:\\Escrit\xF3rio\\Concei\xE7\xE3o.fdb\r\n"
                                "Port=3050\r\n"
                                "Server=192.168.0.1\r\n"
                                "User_Name=SYSDBA\r\n"
                                "Password=\x80senha\r\n";
    EXPECT_EQ(readBytes(path), expected);
}

// The values hold '=' in the middle and at the start. Reading must split only at the first '=' of
// each line, and readByName and readLines must both give back what lines() produced.
TEST_F(ConnectionSettingsFile, ReadsBackByNameWithEqualsInsideValues)
{
    ConnectionSettings written = sample();
    written.database = QStringLiteral("/dados/a=b/base.fdb");
    written.userName = QStringLiteral("=dono");
    written.password = QStringLiteral("p=q=r");
    written.write(path);

    const ConnectionSettings read = ConnectionSettings::readByName(path);
    EXPECT_EQ(read.lines(), written.lines());
    EXPECT_EQ(ConnectionSettings::readLines(path), written.lines());
}

TEST_F(ConnectionSettingsFile, ReplacesTheWholeFileKeepingItsModeLessOthersRights)
{
    // The old file has eight lines and a mode that lets others read it; the write must leave
    // exactly the six new lines.
    writeBytes(path, "DriverID=FB\r\nLinha=acrescentada\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\n");
    // The mode is set after writing because the process's umask would otherwise decide it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);

    sample().write(path);

    EXPECT_EQ(ConnectionSettings::readLines(path), sample().lines());
    // The password never becomes readable by others, whatever the old file allowed.
    EXPECT_EQ(mode(path), 0660u);

    // In a folder that does not hand its group down, a new file is its owner's alone.
    const QString fresh = dir.filePath(QStringLiteral("novo.ini"));
    sample().write(fresh);
    EXPECT_EQ(mode(fresh), 0600u);
}

// The office's shared folder: set-group-ID, owned by the office's group. A file written there
// is readable by that group; a rewrite keeps the group and mode the file had, also through
// the link that lies beside the executables.
TEST_F(ConnectionSettingsFile, InTheSharedFolderTheFileIsTheGroupsAndKeepsModeAndGroup)
{
    // Two groups other than the process's own: any, as root; else supplementary ones.
    std::vector<gid_t> groups;
    // Root may give a file any group, so two unused numbers serve. Anyone else may only use groups
    // they belong to, so the process's own groups are taken.
    if (::geteuid() == 0) {
        groups = {4242, 4243};
    } else {
        std::vector<gid_t> own(::getgroups(0, nullptr));
        own.resize(::getgroups(int(own.size()), own.data()));
        for (gid_t g : own) {
            if (g != ::getegid())
                groups.push_back(g);
        }
        // The effective group goes last, so groups[0] is a supplementary one when there is one.
        // The folder then belongs to a group the process would not give a new file by itself, and
        // the inherited group shows.
        groups.push_back(::getegid());
    }
    // With the effective group alone, the group inherited from the folder cannot be told from the
    // process's default group.
    if (groups.size() < 2)
        GTEST_SKIP() << "needs root or a supplementary group";

    const QString shared = dir.filePath(QStringLiteral("compartilhada"));
    ASSERT_TRUE(QDir().mkdir(shared));
    const QByteArray sharedName = QFile::encodeName(shared);
    ASSERT_EQ(::chown(sharedName.constData(), uid_t(-1), groups[0]), 0);
    // 02770 is set-group-ID plus full rights for owner and group and none for others; files
    // created inside take the folder's group.
    ASSERT_EQ(::chmod(sharedName.constData(), 02770), 0);
    const QString real = shared + QStringLiteral("/Kelvanor.ini");
    const QString link = dir.filePath(QStringLiteral("programa/Kelvanor.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    // The relative target resolves from the link's own folder,
    // programa/../compartilhada/Kelvanor.ini. The link dangles until the first write creates the
    // file.
    ASSERT_TRUE(QFile::link(QStringLiteral("../compartilhada/Kelvanor.ini"), link));

    // The stat result is not checked; the zero-initialised struct makes a failed stat report group
    // 0.
    const auto groupOf = [](const QString &file) {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_gid;
    };

    // Written through the link before the file exists.
    sample().write(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ConnectionSettings::readLines(link), sample().lines());
    // In the shared folder a new file gets 0640, the group read bit added to the 0600 of a plain
    // folder.
    EXPECT_EQ(mode(real), 0640u);
    EXPECT_EQ(groupOf(real), groups[0]);

    // Rewritten: the mode and group someone gave the file stay.
    const QByteArray realName = QFile::encodeName(real);
    // The test moves the file to the second group and to 0660. The rewrite must keep both rather
    // than reapply 0640, and the link must stay a link rather than be replaced by a regular file.
    ASSERT_EQ(::chown(realName.constData(), uid_t(-1), groups[1]), 0);
    ASSERT_EQ(::chmod(realName.constData(), 0660), 0);
    ConnectionSettings changed = sample();
    changed.server = QStringLiteral("outro");
    changed.write(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ConnectionSettings::readByName(link).server, QStringLiteral("outro"));
    EXPECT_EQ(mode(real), 0660u);
    EXPECT_EQ(groupOf(real), groups[1]);
    // QDir::Hidden makes dot-files listed too, so a hidden temporary file left behind would also
    // fail this check.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kelvanor.ini")});  // no temporary file left
}

// In a folder others may write (the office's shared folder), a link where the file is
// expected is never followed, whoever runs the program: the file it names is neither written
// nor read, and the message names the link. The link beside the executables, in a folder no
// one else may change, still leads there.
TEST_F(ConnectionSettingsFile, ALinkPlantedInTheSharedFolderIsRefusedAndNamed)
{
    // This shared folder keeps the process's own group; only its 02770 mode marks it as one others
    // may write.
    const QString shared = dir.filePath(QStringLiteral("compartilhada"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    const QString planted = shared + QStringLiteral("/Kelvanor.ini");
    const QString target = dir.filePath(QStringLiteral("alheio"));
    writeBytes(target, "intocado\n");
    const unsigned targetMode = mode(target);
    // The planted link points by absolute path to a file outside the shared folder, whose bytes
    // and mode are recorded first.
    ASSERT_TRUE(QFile::link(target, planted));
    const QString beside = dir.filePath(QStringLiteral("programa/Kelvanor.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(beside).path()));
    // The link beside the executables leads to the planted link, so both loop paths end at the
    // same refused link.
    ASSERT_TRUE(QFile::link(QStringLiteral("../compartilhada/Kelvanor.ini"), beside));

    // Whichever path is given, the message must name the planted link, the one in the writable
    // folder.
    const QString refused = QStringLiteral("O link simbólico %1 está numa pasta que outros "
                                           "usuários podem alterar").arg(planted);
    for (const QString &path : {beside, planted}) {
        SCOPED_TRACE(path.toStdString());
        try {
            sample().write(path);
            ADD_FAILURE() << "written through the link";
        } catch (const SettingsFileError &e) {
            EXPECT_TRUE(e.message().startsWith(refused)) << e.what();
        }
        try {
            ConnectionSettings::readLines(path);
            ADD_FAILURE() << "read through the link";
        } catch (const SettingsFileError &e) {
            EXPECT_TRUE(e.message().startsWith(refused)) << e.what();
        }
    }
    // Unchanged bytes and mode show that neither a write nor a chmod went through the link.
    EXPECT_EQ(readBytes(target), "intocado\n");
    EXPECT_EQ(mode(target), targetMode);
    // AllEntries with System lists links, broken ones included, and special files, so any
    // temporary file or socket left beside the link would show.
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Kelvanor.ini")});  // no temporary file left
}

TEST_F(ConnectionSettingsFile, ACharacterOutsideWindows1252IsRefusedAndTheOldFileStays)
{
    // The first write sets a baseline file; both refused writes below must leave it byte for byte.
    sample().write(path);
    const QByteArray before = readBytes(path);

    ConnectionSettings settings = sample();
    // These characters have no Windows-1252 code. The message must name the entry, the offending
    // character and the encoding.
    settings.database = QStringLiteral("/dados/日本.fdb");
    try {
        settings.write(path);
        FAIL() << "no error";
    } catch (const SettingsFileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Database"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("日"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Windows-1252"))) << e.what();
    }

    settings = sample();
    // For the password the message names only the entry and shows neither the value nor the
    // offending character.
    settings.password = QStringLiteral("segredo☃");
    try {
        settings.write(path);
        FAIL() << "no error";
    } catch (const SettingsFileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Password"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("☃"))) << e.what();
    }
    // Both refusals leave the old bytes, so the encoding check runs before anything touches the
    // file.
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(ConnectionSettingsFile, AnUnwritableTargetGivesTheReason)
{
    // One target lies in a folder that does not exist and the other is an existing directory. Both
    // must fail with the native-separator path followed by a reason.
    const QString missingFolder = dir.filePath(QStringLiteral("nao-existe/Kelvanor.ini"));
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &target : {missingFolder, folder}) {
        try {
            sample().write(target);
            FAIL() << "no error for " << target.toStdString();
        } catch (const SettingsFileError &e) {
            const QString start = QStringLiteral("Não foi possível gravar o arquivo %1: ")
                                      .arg(QDir::toNativeSeparators(target));
            EXPECT_TRUE(e.message().startsWith(start)) << e.what();
            EXPECT_GT(e.message().size(), start.size()) << "no reason given";
        }
    }
    // The directory must still be there, so a failed write never removes or replaces what stood at
    // the target.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ConnectionSettingsFile, ReadsTheLineEndsAndEncodingsOthersWrite)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QStringList lines;
    };
    const QStringList two = {QStringLiteral("DriverID=FB"), QStringLiteral("Database=Ação")};
    // With a byte-order mark the rest is read as UTF-8; without one, as the writer's Windows-1252.
    // Either way the same two lines come out. A blank line inside stays as an empty string, and an
    // empty file gives no lines.
    const Case cases[] = {
        {"CR LF", "DriverID=FB\r\nDatabase=A\xE7\xE3o\r\n", two},
        {"LF only", "DriverID=FB\nDatabase=A\xE7\xE3o\n", two},
        {"no end on the last line", "DriverID=FB\r\nDatabase=A\xE7\xE3o", two},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" "DriverID=FB\r\nDatabase=A\xC3\xA7\xC3\xA3o\r\n", two},
        {"blank line inside kept", "A=1\r\n\r\nB=2\r\n",
         {QStringLiteral("A=1"), QString(), QStringLiteral("B=2")}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases) {
        // QFile's WriteOnly truncates, so each case starts from exactly its own bytes.
        writeBytes(path, c.bytes);
        EXPECT_EQ(ConnectionSettings::readLines(path), c.lines) << c.what;
    }
}

// A missing file is an error with an exact message, not an empty result, and readByName throws as
// well rather than returning defaults.
TEST_F(ConnectionSettingsFile, AMissingFileIsAnError)
{
    try {
        ConnectionSettings::readLines(path);
        FAIL() << "no error";
    } catch (const SettingsFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O arquivo %1 não existe.")
                                   .arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_THROW(ConnectionSettings::readByName(path), SettingsFileError);
}

TEST_F(ConnectionSettingsFile, ReadsEntriesByExactNameWhateverTheirOrder)
{
    // The lines are out of order, one name differs only in case, one line has no '=', and Server
    // appears twice.
    writeBytes(path, "Password=segredo\r\n"
                     "server=ignorado\r\n"
                     "Server=servidor\r\n"
                     "sem igual\r\n"
                     "Database=/dados/zorv.fdb\r\n"
                     "Server=segundo\r\n");

    // Names match exactly and the first occurrence wins, so "servidor" beats the later "segundo".
    // The lowercase name and the line without '=' are ignored. Absent entries stay empty, except
    // driverId, which is "FB" without any DriverID line.
    const ConnectionSettings read = ConnectionSettings::readByName(path);
    EXPECT_EQ(read.driverId, QStringLiteral("FB"));
    EXPECT_EQ(read.database, QStringLiteral("/dados/zorv.fdb"));
    EXPECT_EQ(read.server, QStringLiteral("servidor"));
    EXPECT_EQ(read.port, QString());
    EXPECT_EQ(read.userName, QString());
    EXPECT_EQ(read.password, QStringLiteral("segredo"));
}

TEST(ConnectionSettings, ValueIsTheTextAfterTheFirstEquals)
{
    // The value is everything after the first '='. A line with no '=' at all, like "Port 3050", or
    // an empty line gives an empty value.
    const std::pair<const char *, const char *> cases[] = {
        {"Server=", ""},
        {"Password=a=b=", "a=b="},
        {"=valor", "valor"},
        {"Port 3050", ""},
        {"", ""},
    };
    for (const auto &[line, value] : cases)
        EXPECT_EQ(ConnectionSettings::valueOf(QString::fromUtf8(line)), QString::fromUtf8(value))
            << line;
}

TEST(ConnectionSettings, JoinsTheDatabasePathWithTheDirectorysOwnSeparator)
{
    // Drive-letter and UNC directories get a backslash even when written with forward slashes
    // ("c:/zorv"); others get a slash. A separator already at the end is kept, so "/dados/" gives
    // "/dados//zorv.fdb".
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"C:\\Zorv\\Dados", "ZORV.FDB", "C:\\Zorv\\Dados\\ZORV.FDB"},
        {"C:\\Zorv\\", "ZORV.FDB", "C:\\Zorv\\\\ZORV.FDB"},
        {"D:", "ZORV.FDB", "D:\\ZORV.FDB"},
        {"c:/zorv", "ZORV.FDB", "c:/zorv\\ZORV.FDB"},
        {"\\\\servidor\\dados", "ZORV.FDB", "\\\\servidor\\dados\\ZORV.FDB"},
        {"/var/lib/firebird/3.0/data", "zorv.fdb", "/var/lib/firebird/3.0/data/zorv.fdb"},
        {"/dados/", "zorv.fdb", "/dados//zorv.fdb"},
        {"dados", "zorv.fdb", "dados/zorv.fdb"},
    };
    for (const auto &[directory, name, path] : cases)
        EXPECT_EQ(ConnectionSettings::joinDatabasePath(QString::fromUtf8(directory),
                                                       QString::fromUtf8(name)),
                  QString::fromUtf8(path))
            << directory;
}
