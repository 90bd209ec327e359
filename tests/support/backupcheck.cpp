/*
 * Reads every row of six fixed tables through a new Qt SQL connection and turns each row into one
 * pipe-separated line, so two databases can be compared as lists of strings. Also runs the gbak
 * command-line tool as a child process, with credentials passed in its environment.
 * rowsOfEveryTable opens and then removes its own uniquely named connection on each call. runGbak
 * blocks for up to two minutes.
 */
#include "backupcheck.h"

#include "firebirderror.h"
#include "openconnection.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

namespace BackupCheck {

QStringList rowsOfEveryTable(const ConnectionSettings &settings)
{
    static int counter = 0;
    // Each call gets a new connection name (backupcheck-1, backupcheck-2, ...), so it never reuses
    // a name that is already registered.
    const QString connectionName = QStringLiteral("backupcheck-%1").arg(++counter);
    // Each table is paired with its ORDER BY list, so rows always come in the same order. COBRANCA
    // is sorted by a three-column key.
    const std::pair<const char *, const char *> tables[] = {
        {"CLIENTES", "CODIGO"},        {"VALORES", "CODIGO_HO"},
        {"HISTORIC", "CODIGO_HIS"},    {"COBRANCA", "COD_CLI, MES, ANO"},
        {"PSWZORV", "SENHAUSUARIO"},   {"PARA_SIS", "K_PROPRIET"},
    };
    QStringList rows;
    {
        QSqlDatabase db = openConnection(settings, connectionName);
        for (const auto &[table, order] : tables) {
            const QString select = QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                       .arg(QLatin1String(table), QLatin1String(order));
            QSqlQuery query(db);
            // A failed statement throws FirebirdError, carrying the SQL text.
            if (!query.exec(select))
                throw FirebirdError(select);
            while (query.next()) {
                QStringList values{QLatin1String(table)};
                for (int i = 0; i < query.record().count(); ++i) {
                    const QVariant value = query.value(i);
                    // Values are written so equal data give equal text: NULL as the word NULL,
                    // blobs as lowercase hex, and doubles with 17 significant digits, so 0.1 shows
                    // as 0.10000000000000001 and reads back exactly. Other types use QVariant's
                    // own conversion.
                    if (value.isNull())
                        values.append(QStringLiteral("NULL"));
                    else if (value.typeId() == QMetaType::QByteArray)
                        values.append(QString::fromLatin1(value.toByteArray().toHex()));
                    else if (value.typeId() == QMetaType::Double)
                        values.append(QString::number(value.toDouble(), 'g', 17));
                    else
                        values.append(value.toString());
                }
                // For example, a CLIENTES row whose CODIGO is 7 and whose second column is null
                // becomes "CLIENTES|7|NULL|...".
                rows.append(values.join(QLatin1Char('|')));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return rows;
}

int runGbak(const QStringList &args, const std::optional<FirebirdTarget> &server, QString *output)
{
    // Embedded gbak inherits the lock folder of this process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Embedded runs act as SYSDBA. With a server, this user is replaced and a password is added.
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    QStringList arguments = args;
    if (server) {
        environment.insert(QStringLiteral("ISC_USER"), server->user);
        environment.insert(QStringLiteral("ISC_PASSWORD"), server->password);
        // -se with the service manager address makes gbak work through the server's services
        // instead of opening the database files itself.
        arguments << QStringLiteral("-se") << server->serviceManager();
    }
    QProcess gbak;
    gbak.setProcessEnvironment(environment);
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), arguments);
    // A run longer than two minutes returns -1 and leaves output unset. The QProcess destructor
    // then ends the child.
    if (!gbak.waitForFinished(120000))
        return -1;
    *output = QString::fromUtf8(gbak.readAll());
    // A crash also gives -1, although the output is still read. A normal exit returns gbak's own
    // exit code.
    return gbak.exitStatus() == QProcess::NormalExit ? gbak.exitCode() : -1;
}

} // namespace BackupCheck
