/*
 * Runs each database test twice through the parameterised fixture BackupRestore: once against a
 * local database file and once through a server, chosen by GetParam(). filePath, settings and
 * target turn a bare file name into a path in the fixture's folder or the server's, into
 * ConnectionSettings, and into a FirebirdTarget. makeDatabaseWithRows builds the schema from the
 * scripts and adds four rows, and rowsOf dumps every table as text lines for comparison. The tests
 * create databases, back up and restore through FirebirdServices, cross-check both directions with
 * the stock gbak tool, and require failures to carry the server's message naming the missing file.
 */
#include "backuprestore.h"

#include "backupcheck.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdservices.h"
#include "openconnection.h"
#include "testdatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

BackupRestore::BackupRestore()
{
    // m_server is engaged only for the server parameter. Every helper below branches on it, so it
    // is settled here, before any test body runs.
    if (GetParam() == Site::Server)
        m_server.emplace();
}

QString BackupRestore::filePath(const QString &name) const
{
    return m_server ? m_server->filePath(name) : m_dir.filePath(name);
}

FirebirdTarget BackupRestore::target(const QString &name) const
{
    return FirebirdTarget::fromSettings(settings(name));
}

ConnectionSettings BackupRestore::settings(const QString &name) const
{
    if (m_server)
        return m_server->settings(filePath(name));
    // Locally only the path and the SYSDBA user are set; the other fields keep a
    // default-constructed ConnectionSettings' values.
    ConnectionSettings settings;
    settings.database = filePath(name);
    settings.userName = QStringLiteral("SYSDBA");
    return settings;
}

FirebirdTarget BackupRestore::makeDatabaseWithRows(const QString &name) const
{
    // Four rows in three tables: two clients, one charge with a NULL amount paid, and one
    // parameter row with a binary logo. The accented text checks the WIN1252 round trip. Tests
    // count on exactly four rows.
    const FirebirdTarget database = target(name);
    TestDatabase::createFromScripts(database);
    FirebirdConnection connection(database);
    connection.execute(QStringLiteral(
        "INSERT INTO CLIENTES (CODIGO, RAZAOSOC, CIDADE, ESTADO, CGC, ALUGUEL) "
        "VALUES ('001', 'Conceição Contábil Ltda', 'São Paulo', 'SP', '11222333000181', '0001')"));
    connection.execute(QStringLiteral(
        "INSERT INTO CLIENTES (CODIGO, RAZAOSOC) VALUES ('002', 'Açaí & Cia')"));
    connection.execute(QStringLiteral(
        "INSERT INTO COBRANCA (COD_CLI, MES, ANO, NMES, EMISSAO, PAGINA, VR_HONO, VR_PAGO) "
        "VALUES ('001', 'Março', '2026', '03', DATE '2026-03-07', '000001', 1234.56, NULL)"));
    connection.execute(QStringLiteral(
        "INSERT INTO PARA_SIS (K_PROPRIET, K_LOGOTIPO) VALUES ('Escritório Modelo', x'424D00FF10')"));
    return database;
}

QStringList BackupRestore::rowsOf(const ConnectionSettings &settings)
{
    return BackupCheck::rowsOfEveryTable(settings);
}

int BackupRestore::runGbak(const QStringList &args, QString *output) const
{
    // In the server case gbak gets a target built from an empty name, so it reaches the server
    // without naming a database; locally it gets none.
    return BackupCheck::runGbak(args, m_server ? std::optional(target({})) : std::nullopt, output);
}

namespace {

// The line rowsOf gives for client 001: the table name, then every column in order separated by
// '|', with NULL for unset columns.
const QString cliente001 = QStringLiteral(
    "CLIENTES|001|Conceição Contábil Ltda|NULL|NULL|São Paulo|SP|NULL|NULL|11222333000181|NULL|0001|NULL|NULL|NULL|NULL|NULL");

} // namespace

TEST_P(BackupRestore, CreatesWin1252DatabasesOfDialect3)
{
    const QString name = QStringLiteral("novo.fdb");
    FirebirdConnection::createDatabase(target(name));

    // Each run of the test gets a distinct connection name, because the test runs once per
    // parameter and Qt's connection names are global.
    static int counter = 0;
    const QString connectionName = QStringLiteral("charset-%1").arg(++counter);
    {
        QSqlDatabase db = openConnection(settings(name), connectionName);
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "SELECT TRIM(RDB$CHARACTER_SET_NAME), MON$SQL_DIALECT "
            "FROM RDB$DATABASE CROSS JOIN MON$DATABASE")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("WIN1252"));
        EXPECT_EQ(query.value(1).toInt(), 3);
    }
    // The inner block ends first so that the query and the database handle are gone before
    // removeDatabase, which Qt requires of a connection being removed.
    QSqlDatabase::removeDatabase(connectionName);
}

TEST_P(BackupRestore, CreatingOverAnExistingFileFailsWithTheServersMessage)
{
    const FirebirdTarget existing = makeDatabaseWithRows(QStringLiteral("zorv.fdb"));
    try {
        FirebirdConnection::createDatabase(existing);
        FAIL() << "created over an existing database";
    } catch (const FirebirdError &e) {
        // Creating over an existing database must fail with the server's text, and the existing
        // rows must stay readable afterwards.
        EXPECT_TRUE(e.message().contains(QStringLiteral("File exists"))) << e.what();
    }
    EXPECT_TRUE(rowsOf(settings(QStringLiteral("zorv.fdb"))).contains(cliente001));
}

TEST_P(BackupRestore, RestoredDatabaseHoldsTheSameRows)
{
    makeDatabaseWithRows(QStringLiteral("zorv.fdb"));
    const QString backupFile = filePath(QStringLiteral("zorv.bck"));

    QStringList backupLines;
    // Each callback gets one progress line; both line lists are checked below for one table line
    // each and for no embedded line breaks.
    FirebirdServices::backup(target(QStringLiteral("zorv.fdb")), backupFile,
                             [&](const QString &line) { backupLines.append(line); });
    QStringList restoreLines;
    FirebirdServices::restore(target(QStringLiteral("restaurado.fdb")), backupFile,
                              [&](const QString &line) { restoreLines.append(line); });

    const QStringList original = rowsOf(settings(QStringLiteral("zorv.fdb")));
    EXPECT_EQ(original.size(), 4);
    EXPECT_TRUE(original.contains(cliente001));
    EXPECT_EQ(rowsOf(settings(QStringLiteral("restaurado.fdb"))), original);

    // Verbose progress, one line per call, as gbak prints it.
    EXPECT_TRUE(backupLines.filter(QStringLiteral("writing data for table CLIENTES")).size() == 1)
        << backupLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(restoreLines.filter(QStringLiteral("restoring data for table CLIENTES")).size() == 1)
        << restoreLines.join(QLatin1Char('\n')).toStdString();
    for (const QString &line : backupLines + restoreLines)
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
}

TEST_P(BackupRestore, RestoreOntoAnExistingFileIsRefusedWithTheServersMessage)
{
    makeDatabaseWithRows(QStringLiteral("zorv.fdb"));
    const QString backupFile = filePath(QStringLiteral("zorv.bck"));
    FirebirdServices::backup(target(QStringLiteral("zorv.fdb")), backupFile, {});
    // Deleting the charge leaves three rows. Because the refused restore leaves that count, the
    // backup's four rows were not written over the database.
    FirebirdConnection(target(QStringLiteral("zorv.fdb")))
        .execute(QStringLiteral("DELETE FROM COBRANCA"));

    try {
        FirebirdServices::restore(target(QStringLiteral("zorv.fdb")), backupFile, {});
        FAIL() << "restored over an existing database";
    } catch (const FirebirdError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("already exists"))) << e.what();
    }
    EXPECT_EQ(rowsOf(settings(QStringLiteral("zorv.fdb"))).size(), 3);
}

TEST_P(BackupRestore, StockGbakRestoresOurBackup)
{
    makeDatabaseWithRows(QStringLiteral("zorv.fdb"));
    const QString backupFile = filePath(QStringLiteral("zorv.bck"));
    FirebirdServices::backup(target(QStringLiteral("zorv.fdb")), backupFile, {});

    QString output;
    // Our backup must restore with the stock gbak tool, and the reverse test below restores a
    // stock backup with ours; both compare the full table dumps.
    ASSERT_EQ(runGbak({QStringLiteral("-c"), backupFile, filePath(QStringLiteral("gbak.fdb"))},
                      &output),
              0)
        << output.toStdString();
    EXPECT_EQ(rowsOf(settings(QStringLiteral("gbak.fdb"))),
              rowsOf(settings(QStringLiteral("zorv.fdb"))));
}

TEST_P(BackupRestore, OurRestoreReadsAStockGbakBackup)
{
    makeDatabaseWithRows(QStringLiteral("zorv.fdb"));
    const QString backupFile = filePath(QStringLiteral("gbak.fbk"));
    QString output;
    ASSERT_EQ(runGbak({QStringLiteral("-b"), filePath(QStringLiteral("zorv.fdb")), backupFile},
                      &output),
              0)
        << output.toStdString();

    FirebirdServices::restore(target(QStringLiteral("restaurado.fdb")), backupFile, {});
    EXPECT_EQ(rowsOf(settings(QStringLiteral("restaurado.fdb"))),
              rowsOf(settings(QStringLiteral("zorv.fdb"))));
}

TEST_P(BackupRestore, MissingFilesGiveTheServersMessage)
{
    makeDatabaseWithRows(QStringLiteral("zorv.fdb"));
    const QString missingBackup = filePath(QStringLiteral("nenhum.bck"));
    const QString missingDatabase = QStringLiteral("nenhuma.fdb");
    const QString missingFolder = QStringLiteral("nao-existe/zorv.fdb");

    // Each case names a missing database, backup file or folder, and its error must name that
    // missing part.
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"backup of a missing database",
         [&] { FirebirdServices::backup(target(missingDatabase), missingBackup, {}); }},
        {"backup into a missing folder",
         [&] {
             FirebirdServices::backup(target(QStringLiteral("zorv.fdb")),
                                      filePath(QStringLiteral("nao-existe/zorv.bck")), {});
         }},
        {"restore of a missing backup",
         [&] { FirebirdServices::restore(target(missingDatabase), missingBackup, {}); }},
        {"create in a missing folder",
         [&] { FirebirdConnection::createDatabase(target(missingFolder)); }},
        {"attach to a missing database", [&] { FirebirdConnection{target(missingDatabase)}; }},
        {"open a missing database",
         [&] { openConnection(settings(missingDatabase), QStringLiteral("missing")); }},
    };
    for (const auto &[what, call] : cases) {
        try {
            call();
            ADD_FAILURE() << what << ": no error";
        } catch (const FirebirdError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("nenhum"))
                        || e.message().contains(QStringLiteral("nao-existe")))
                << what << ": " << e.what();
        }
    }
    // Opening a missing database must not leave the named connection registered, and no failed
    // create or attach may leave the file behind.
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("missing")));
    EXPECT_FALSE(QFile::exists(filePath(missingDatabase)));
}
