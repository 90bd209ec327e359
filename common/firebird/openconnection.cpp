#include "openconnection.h"

#include "connectionsettings.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdfailure.h"
#include "firebirdtarget.h"

#include <QSqlError>

QSqlDatabase openConnection(const ConnectionSettings &settings, const QString &connectionName)
{
    const FirebirdTarget target = FirebirdTarget::fromSettings(settings);
    // Qt's driver can neither bound the wait for a server that does not answer nor leave the
    // window painting meanwhile, and it tells a database held by another program only in the
    // engine's English: a first attach of the client's own does both and reports the cause.
    {
        FirebirdConnection probe(target);
    }
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
        if (!target.isEmbedded()) {
            db.setHostName(target.host);
            db.setPort(target.port);
        }
        db.setDatabaseName(target.database);
        db.setUserName(target.user);
        db.setPassword(target.password);
        if (db.open())
            return db;
        failure = db.lastError().text();
        if (failure.trimmed().isEmpty())
            failure = QStringLiteral("O driver QIBASE do Qt não está disponível.");
    }
    QSqlDatabase::removeDatabase(connectionName);
    throw FirebirdError(failure);
}

void reopenConnection(const ConnectionSettings &settings, const QString &connectionName,
                      int answerSeconds)
{
    FirebirdTarget target = FirebirdTarget::fromSettings(settings);
    target.answerSeconds = answerSeconds;
    {
        FirebirdConnection probe(target);
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    db.close();
    if (!db.open())
        throw FirebirdError(db.lastError().text(), FirebirdFailure::cause(db.lastError()));
}
