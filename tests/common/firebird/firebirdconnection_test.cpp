/*
 * Tests how FirebirdConnection runs statements and files and how FirebirdTarget reads connection
 * settings, and runs the BackupRestore cases for the embedded site. The ExecuteSql fixture gives
 * each test a fresh TestDatabase and creates table T in it through a FirebirdConnection that is
 * gone before the test begins. The tests run statements, some of them failing, and then read T
 * back through Qt's driver on another connection, so each check sees only what the engine
 * committed. The FirebirdTarget cases feed settings in and compare the attach and service-manager
 * names that come out.
 */
#include "backuprestore.h"
#include "connectionsettings.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdtarget.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// Runs every BackupRestore case once with Site::Embedded; firebirdserver_test.cpp instantiates the
// same suite with Site::Server.
INSTANTIATE_TEST_SUITE_P(Embedded, BackupRestore, ::testing::Values(Site::Embedded));

namespace {

// A fresh database with one small table, for the statements under test.
class ExecuteSql : public ::testing::Test
{
protected:
    ExecuteSql()
    {
        FirebirdConnection(target).execute(
            QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    }

    // Reads T as "ID=V" strings in ID order, so row (1, 10) gives "1=10"; a SELECT that fails
    // gives an empty list and does not fail the test itself.
    QStringList rows() const
    {
        QSqlDatabase db = database.open();
        QSqlQuery query(db);
        QStringList result;
        if (query.exec(QStringLiteral("SELECT ID, V FROM T ORDER BY ID"))) {
            while (query.next())
                result.append(query.value(0).toString() + QLatin1Char('=')
                              + query.value(1).toString());
        }
        return result;
    }

    TestDatabase database;
    // Needs database to be declared first, because members are initialised in declaration order
    // and fromSettings reads database.settings().
    FirebirdTarget target = FirebirdTarget::fromSettings(database.settings());
};

} // namespace

// Each execute commits on its own: the duplicate key on ID 1 is refused, rows 1 and 2 stay, and
// the same connection still accepts row 3.
TEST_F(ExecuteSql, AFailingStatementLeavesTheEarlierOnesCommitted)
{
    FirebirdConnection connection(target);
    connection.execute(QStringLiteral("INSERT INTO T VALUES (1, 10)"));
    connection.execute(QStringLiteral("INSERT INTO T VALUES (2, 20)"));
    try {
        connection.execute(QStringLiteral("INSERT INTO T VALUES (1, 30)"));
        FAIL() << "duplicate key accepted";
    } catch (const FirebirdError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY")))
            << e.what();
    }
    connection.execute(QStringLiteral("INSERT INTO T VALUES (3, 30)"));
    EXPECT_EQ(rows(), (QStringList{"1=10", "2=20", "3=30"}));
}

TEST_F(ExecuteSql, AFailingStatementLeavesNothingOfItself)
{
    FirebirdConnection connection(target);
    connection.execute(QStringLiteral("INSERT INTO T VALUES (1, 1)"));
    // The UPDATE sets row 1 to 10 / 1 = 10 and then divides by row 2's 0; the expected rows show
    // the change to row 1 undone along with the failed statement.
    connection.execute(QStringLiteral("INSERT INTO T VALUES (2, 0)"));
    // The first row is updated before the second divides by zero.
    EXPECT_THROW(connection.execute(QStringLiteral("UPDATE T SET V = 10 / V ORDER BY ID")),
                 FirebirdError);
    EXPECT_EQ(rows(), (QStringList{"1=1", "2=0"}));
}

// Both texts, one on a single line and one split by a line break with a trailing semicolon, must
// be refused by the parser as a whole. The empty table afterwards shows that neither INSERT ran.
TEST_F(ExecuteSql, ATextWithTwoStatementsFailsAsAWhole)
{
    FirebirdConnection connection(target);
    for (const char *text : {"INSERT INTO T VALUES (1, 1); INSERT INTO T VALUES (2, 2)",
                             "INSERT INTO T VALUES (1, 1);\nINSERT INTO T VALUES (2, 2);\n"}) {
        try {
            connection.execute(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const FirebirdError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Token unknown"))) << e.what();
        }
    }
    EXPECT_EQ(rows(), QStringList());
}

TEST_F(ExecuteSql, ExecutesAFileAsOneStatementInUtf8OrWindows1252)
{
    QTemporaryDir dir;
    const std::pair<const char *, QByteArray> scripts[] = {
        {"010_utf8.sql", "INSERT INTO HISTORIC\r\nVALUES ('01', 'Certid\xC3\xA3o')\r\n"},
        {"020_utf8_bom.sql", "\xEF\xBB\xBFINSERT INTO HISTORIC VALUES ('02', 'Altera\xC3\xA7\xC3\xA3o')"},
        {"030_ansi.sql", "INSERT INTO HISTORIC\nVALUES ('03', 'A\xE7\xE3o \x80')\n"},
    };
    // Each file is written and then run with executeFile as a single statement; the texts compared
    // below show both encodings reaching the database as the same characters.
    FirebirdConnection connection(target);
    for (const auto &[name, bytes] : scripts) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        connection.executeFile(file.fileName());
    }

    QSqlQuery query(database.open());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT HISTORICO FROM HISTORIC ORDER BY CODIGO_HIS")));
    QStringList texts;
    while (query.next())
        texts.append(query.value(0).toString());
    EXPECT_EQ(texts, (QStringList{"Certidão", "Alteração", "Ação €"}));

    // A file that does not exist is reported as a FirebirdError, not skipped.
    try {
        connection.executeFile(dir.filePath(QStringLiteral("nenhum.sql")));
        FAIL() << "no error";
    } catch (const FirebirdError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler o arquivo ")))
            << e.what();
    }
}

TEST(FirebirdTarget, FollowsTheSettingsFile)
{
    struct Case
    {
        const char *server, *port;
        const char *attachName, *serviceManager;
    };
    // Worked rows: with no server the bare path is used and any port is ignored; a server with no
    // port gets 3050; " 3051 " is trimmed; "::1" is put in brackets.
    const Case cases[] = {
        {"", "", "/dados/zorv.fdb", "service_mgr"},
        {"", "3051", "/dados/zorv.fdb", "service_mgr"},
        {"servidor", "", "servidor/3050:/dados/zorv.fdb", "servidor/3050:service_mgr"},
        {"192.168.0.1", " 3051 ", "192.168.0.1/3051:/dados/zorv.fdb",
         "192.168.0.1/3051:service_mgr"},
        {"::1", "3050", "[::1]/3050:/dados/zorv.fdb", "[::1]/3050:service_mgr"},
    };
    for (const Case &c : cases) {
        ConnectionSettings settings;
        settings.server = QString::fromUtf8(c.server);
        settings.port = QString::fromUtf8(c.port);
        settings.database = QStringLiteral("/dados/zorv.fdb");
        settings.userName = QStringLiteral("SYSDBA");
        settings.password = QStringLiteral("segredo");
        const FirebirdTarget target = FirebirdTarget::fromSettings(settings);
        EXPECT_EQ(target.attachName(), QString::fromUtf8(c.attachName)) << c.server << c.port;
        EXPECT_EQ(target.serviceManager(), QString::fromUtf8(c.serviceManager));
        EXPECT_EQ(target.user, settings.userName);
        EXPECT_EQ(target.password, settings.password);
    }

    // When a server is named, a port that is not a number, zero, above 65535 or has a blank inside
    // is refused with a FirebirdError.
    for (const char *port : {"abc", "0", "65536", "30 50"}) {
        ConnectionSettings settings;
        settings.server = QStringLiteral("servidor");
        settings.port = QString::fromUtf8(port);
        EXPECT_THROW(FirebirdTarget::fromSettings(settings), FirebirdError) << port;
    }
}
