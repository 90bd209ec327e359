#include "backuprestore.h"
#include "connectionsettings.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdtarget.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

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
    FirebirdTarget target = FirebirdTarget::fromSettings(database.settings());
};

} // namespace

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
    connection.execute(QStringLiteral("INSERT INTO T VALUES (2, 0)"));
    // The first row is updated before the second divides by zero.
    EXPECT_THROW(connection.execute(QStringLiteral("UPDATE T SET V = 10 / V ORDER BY ID")),
                 FirebirdError);
    EXPECT_EQ(rows(), (QStringList{"1=1", "2=0"}));
}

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

TEST_F(ExecuteSql, ExecutesAFileAsOneStatementAndReportsAMissingOne)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("010_insert.sql"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("INSERT INTO T (ID, V)\r\nVALUES (7, 70)\r\n");
    }
    FirebirdConnection connection(target);
    connection.executeFile(script);
    EXPECT_EQ(rows(), QStringList{"7=70"});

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

    for (const char *port : {"abc", "0", "65536", "30 50"}) {
        ConnectionSettings settings;
        settings.server = QStringLiteral("servidor");
        settings.port = QString::fromUtf8(port);
        EXPECT_THROW(FirebirdTarget::fromSettings(settings), FirebirdError) << port;
    }
}
