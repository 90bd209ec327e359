// The baseline of the login benchmark: a plain Qt program that connects to the database
// given and reads every bill forward, every value, as the program's own statement reads
// them. It prints the time from the connection's start to the last value read, the CPU time
// of the process meanwhile, the rows, and its resident set then:
// "leitura <ns> <cpu ns> <rows> <bytes>".
#include "ambientefirebird.h"
#include "benchbills.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_plainread DATABASE.FDB\n");
        return 2;
    }
    // The same engine settings as the program beside which it is copied.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = BenchBills::cpuNow();
    qint64 rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(BenchBills::selectText()))
            qFatal("%s", qPrintable(query.lastError().text()));
        const int columns = query.record().count();
        qint64 nonNull = 0;
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                nonNull += query.value(c).isNull() ? 0 : 1;
            ++rows;
        }
        if (nonNull == 0)
            qFatal("no values read");
    }
    const qint64 spent = timer.nsecsElapsed();
    const qint64 cpu = BenchBills::cpuNow() - cpuStart;
    std::printf("leitura %lld %lld %lld %ld\n", qint64(spent), qint64(cpu), qint64(rows),
                BenchBills::residentBytes());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return 0;
}
