// The engine's failures told by kind the same way through Qt's driver and through the
// client's calls, on a real database.
#include "firebirderror.h"
#include "firebirdfailure.h"
#include "firebirdstatement.h"
#include "testdatabase.h"

#include <ibase.h>

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using Cause = FirebirdError::Cause;

// Inserting this row a second time breaks the CLIENTES key on CODIGO, which the duplicate and
// conflict cases rely on.
const QString insertClient = QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('001')");
// Has a single parameter, the new RAZAOSOC, bound in order from the values passed in.
const QString updateClient = QStringLiteral("UPDATE CLIENTES SET RAZAOSOC = ? WHERE CODIGO = '001'");

// The failure of a statement run through Qt's driver.
Cause qtCause(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    // Prepares the statement and binds values by position. If exec unexpectedly succeeds, the test
    // is marked failed but the cause is still taken from the last error.
    QSqlQuery query(db);
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    EXPECT_FALSE(query.exec()) << sql.toStdString();
    return FirebirdFailure::cause(query.lastError());
}

// The failure of a statement run through the client's calls in transaction t.
Cause clientCause(FirebirdTransaction &t, const QString &sql, const QVariantList &values = {})
{
    try {
        // Prepares a new statement in t and runs it there; the cause is read from the
        // FirebirdError that is thrown.
        FirebirdStatement(t, sql).execute(t, values);
    } catch (const FirebirdError &e) {
        return e.cause();
    }
    // Returns Other only after recording the failure, so a statement that succeeds when it should
    // not still fails the test.
    ADD_FAILURE() << "no failure: " << sql.toStdString();
    return Cause::Other;
}

} // namespace

TEST(FirebirdFailure, ADuplicateKeyIsToldThroughEitherDoor)
{
    TestDatabase database;
    QSqlDatabase db = database.open();
    // This first insert must succeed so that both later attempts hit an existing key.
    ASSERT_TRUE(QSqlQuery(db).exec(insertClient));
    EXPECT_EQ(qtCause(db, insertClient), Cause::Duplicate);
    FirebirdTransaction t(db);
    EXPECT_EQ(clientCause(t, insertClient), Cause::Duplicate);
}

TEST(FirebirdFailure, AnUpdateOfARowChangedSinceTheTransactionBeganIsAConflictThroughEitherDoor)
{
    TestDatabase database;
    QSqlDatabase writer = database.open();
    QSqlDatabase late = database.open();
    ASSERT_TRUE(QSqlQuery(writer).exec(insertClient));

    // Each late transaction begins before the writer's change is committed.
    ASSERT_TRUE(late.transaction());
    // A read inside late's transaction, done before writer's update below.
    QSqlQuery(late).exec(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    FirebirdTransaction t(late);
    QSqlQuery change(writer);
    change.prepare(updateClient);
    change.bindValue(0, QStringLiteral("A"));
    // writer runs outside any transaction of its own, so this change is committed after both
    // transactions on late have begun. Each later update of the same row from late must then
    // conflict.
    ASSERT_TRUE(change.exec()) << change.lastError().text().toStdString();

    EXPECT_EQ(qtCause(late, updateClient, {QStringLiteral("B")}), Cause::Conflict);
    // Rolling back Qt's transaction on late leaves t's update as the only one still pending on
    // late's side.
    late.rollback();
    EXPECT_EQ(clientCause(t, updateClient, {QStringLiteral("C")}), Cause::Conflict);
}

TEST(FirebirdFailure, OtherRefusalsAreNoConflictNorDuplicate)
{
    TestDatabase database;
    QSqlDatabase db = database.open();
    // A missing table and a NULL in the key column CODIGO are both refusals that must fall under
    // Other.
    EXPECT_EQ(qtCause(db, QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")), Cause::Other);
    FirebirdTransaction t(db);
    EXPECT_EQ(clientCause(t, QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES (NULL)")), Cause::Other);
}

TEST(FirebirdFailure, ACharacterTheDatabaseCannotHoldIsToldThroughEitherDoor)
{
    TestDatabase database;
    QSqlDatabase db = database.open();
    ASSERT_TRUE(QSqlQuery(db).exec(insertClient));
    // The VARCHAR columns use WIN1252, which has no Ł, so binding this text must fail as
    // Untranslatable.
    const QVariantList polish{QStringLiteral("Łódź")};
    EXPECT_EQ(qtCause(db, updateClient, polish), Cause::Untranslatable);
    FirebirdTransaction t(db);
    EXPECT_EQ(clientCause(t, updateClient, polish), Cause::Untranslatable);
}

TEST(FirebirdFailure, AServerUnreachableOnceTheWaitRanOutGaveNoAnswerWhateverElseTheStatusHolds)
{
    using Codes = FirebirdFailure::Codes;
    // A server that took the connection and never answered: the network error with the
    // read that failed under it.
    const Codes mudo{{isc_network_error, QStringLiteral("servidor")}, {isc_net_read_err, {}}};
    // Refused outright; the codes carry no text.
    const Codes recusado{{isc_connect_reject, {}}};
    const Codes emUso{{isc_io_error, QStringLiteral("open")}, {isc_already_opened, {}}};
    const struct {
        const char *caso;
        Codes codes;
        bool esperaAcabou;
        Cause causa;
    } casos[] = {
        {"no answer in time", mudo, true, Cause::NoAnswer},
        {"the same before the wait ran out", mudo, false, Cause::Lost},
        {"refused once the wait ran out", recusado, true, Cause::NoAnswer},
        {"refused at once", recusado, false, Cause::Unreachable},
        {"in use, however long it took", emUso, true, Cause::InUse},
    };
    // No database is used here: cause gets the codes and whether the wait ran out. Worked pair:
    // mudo gives NoAnswer once the wait ran out and Lost before that, while emUso gives InUse
    // either way.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(FirebirdFailure::cause(c.codes, c.esperaAcabou), c.causa);
    }
}
