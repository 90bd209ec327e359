/*
 * Runs the BackupRestore suite against a local TestServer and checks that every way of reaching
 * the server reports a refusal in the same way. expectEveryOperationRefused runs create, attach,
 * backup, restore and the program's open, each as a lambda, with settings that must fail. It
 * checks each FirebirdError message for the expected text and for the absence of the password. The
 * two tests differ only in which setting they spoil.
 */
#include "backuprestore.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdservices.h"
#include "openconnection.h"
#include "testdatabase.h"
#include "testserver.h"

#include <functional>
#include <gtest/gtest.h>

INSTANTIATE_TEST_SUITE_P(Server, BackupRestore, ::testing::Values(Site::Server));

namespace {

// Runs every operation of the wrapper against settings and expects each to fail with a
// message that holds expected and never the password.
void expectEveryOperationRefused(const TestServer &server, const ConnectionSettings &settings,
                                 const QString &expected)
{
    const FirebirdTarget target = FirebirdTarget::fromSettings(settings);
    const QString backupFile = server.filePath(QStringLiteral("zorv.bck"));
    // The lambdas capture target, backupFile and settings by reference, which stay valid for the
    // loop below. The attach builds a temporary connection and drops it at once.
    const std::pair<const char *, std::function<void()>> operations[] = {
        {"create", [&] { FirebirdConnection::createDatabase(target); }},
        {"attach", [&] { FirebirdConnection{target}; }},
        {"backup", [&] { FirebirdServices::backup(target, backupFile, {}); }},
        {"restore", [&] { FirebirdServices::restore(target, backupFile, {}); }},
        {"open", [&] { openConnection(settings, QStringLiteral("refused")); }},
    };
    for (const auto &[what, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << what << ": no error";
        } catch (const FirebirdError &e) {
            EXPECT_TRUE(e.message().contains(expected)) << what << ": " << e.what();
            EXPECT_FALSE(e.message().contains(settings.password)) << what << ": " << e.what();
        }
    }
    // A refused open must not leave a named Qt connection behind.
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("refused")));
}

} // namespace

TEST(FirebirdServer, AWrongPasswordIsRefusedWithTheServersMessage)
{
    TestServer server;
    // The database must exist, so that the wrong password, not a missing file, is what makes each
    // operation fail.
    TestDatabase::createFromScripts(server.target(server.filePath(QStringLiteral("zorv.fdb"))));

    ConnectionSettings settings = server.settings(server.filePath(QStringLiteral("zorv.fdb")));
    settings.password = QStringLiteral("errada-") + TestServer::password();
    expectEveryOperationRefused(server, settings,
                                QStringLiteral("Your user name and password are not defined"));
}

TEST(FirebirdServer, AClosedPortGivesTheClientsMessage)
{
    TestServer server;
    ConnectionSettings settings = server.settings(server.filePath(QStringLiteral("zorv.fdb")));
    // Port 1 is expected to have nothing listening, so the message must come from the client's own
    // network layer.
    settings.port = QStringLiteral("1");
    expectEveryOperationRefused(server, settings,
                                QStringLiteral("Unable to complete network request to host"));
}
