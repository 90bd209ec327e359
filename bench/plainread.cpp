// The baseline of the login benchmark: a plain Qt program that connects to the database
// given and reads every bill forward, every value, as the program's own statement reads
// them: through Qt's driver, or with --cursor through the client's cursor the program reads
// a table with (connected by Qt all the same). It prints the time from the connection's start to the last value read, the CPU time
// of the process meanwhile, the rows, and its resident set then:
// "leitura <ns> <cpu ns> <rows> <bytes>".
#include "ambientefirebird.h"
#include "benchbills.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool throughCursor = argc == 3 && qstrcmp(argv[1], "--cursor") == 0;
    if (argc != 2 && !throughCursor) {
        std::fprintf(stderr, "usage: bench_plainread [--cursor] DATABASE.FDB\n");
        return 2;
    }
    // The same engine settings as the program beside which it is copied.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = BenchBills::cpuNow();
    BenchBills::Read read;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[argc - 1]));
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        read = throughCursor ? BenchBills::cursorRead(db, BenchBills::selectText())
                             : BenchBills::forwardRead(db, BenchBills::selectText());
        if (read.touched == 0)
            qFatal("no values read");
    }
    const qint64 spent = timer.nsecsElapsed();
    const qint64 cpu = BenchBills::cpuNow() - cpuStart;
    std::printf("leitura %lld %lld %lld %ld\n", qint64(spent), qint64(cpu), qint64(read.rows),
                BenchBills::residentBytes());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return 0;
}
