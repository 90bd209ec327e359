// Puts the login benchmark's bills into a database made as the demonstration one: its
// clients and bills replaced by the generated 1,000 clients and 100,000 bills, its users,
// parameters and tables of values kept.
#include "ambientefirebird.h"
#include "benchbills.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_loginbills DATABASE.FDB\n");
        return 2;
    }
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        db.transaction();
        QSqlQuery clear(db);
        for (const char *table : {"COBRANCA", "CLIENTES"}) {
            if (!clear.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
                qFatal("%s", qPrintable(clear.lastError().text()));
        }
        BenchBills::writeBills(db, BenchBills::billCount);
        if (!db.commit())
            qFatal("%s", qPrintable(db.lastError().text()));
        // The deleted rows' old versions collected now rather than by the first reading.
        QSqlQuery sweep(db);
        sweep.exec(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return 0;
}
