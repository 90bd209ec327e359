#pragma once

// What the data layer's benchmarks share: the generated bills and their database, and the
// clocks and memory figures each side is measured with.

#include "fTabelas.h"
#include "testdatabase.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <string>

namespace BenchBills {

constexpr int clientCount = 1000;
constexpr int billCount = 100000;  // 1,000 clients, 100 months each

QString client(int i);
// Repeated: the texts of the bills repeat, as in an office's own (an item's name, a remark);
// Distinct: every bill has an item and two remarks of its own, no text shared with another.
enum class Texts { Repeated, Distinct };
// Bill n of the generated data: every column a real bill may hold, some left null.
// Bill n belongs to client n % 1,000 and to month n / 1,000 (0 = Janeiro 2016).
QVariantList billValues(int n, Texts texts = Texts::Repeated);
// COD_CLI, MES and ANO of bill n: its primary key.
QVariantList billKey(int n);
const QStringList &keyFields();

// SELECT of every stored column of the bills, ordered by orderBy when given.
QString selectText(const QString &orderBy = {});

// The rows of sql read forward, every value of every row: through Qt's driver (each value a
// QVariant), and through the client's cursor the dataset reads a table with (each value
// handed out by its type, texts as views of their characters). Each counts the rows and
// what it touched of their values, so that nothing is left unread.
struct Read
{
    qint64 rows = 0;
    qint64 touched = 0;
};
Read forwardRead(const QSqlDatabase &db, const QString &sql);
Read cursorRead(const QSqlDatabase &db, const QString &sql);

// CPU time of the whole process (the embedded engine works in it too): unlike the clock,
// it does not count the time other programs on the machine take.
qint64 cpuNow();
long residentBytes();
// Bytes the heap has handed out and not taken back (every arena, mapped blocks included).
long heapBytes();

// Wall and CPU time of the runs of one side.
struct Spent
{
    qint64 wall = 0;
    qint64 cpu = 0;
    int count = 0;

    template <class Work>
    void time(Work &&work)
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 started = cpuNow();
        work();
        cpu += cpuNow() - started;
        wall += timer.nsecsElapsed();
        ++count;
    }
    // Per run, in units of unitNs nanoseconds.
    double wallPer(double unitNs) const { return count ? wall / unitNs / count : 0.0; }
    double cpuPer(double unitNs) const { return count ? cpu / unitNs / count : 0.0; }
};

// Counters name (wall) and name_cpu, per run, in the unit named by the suffix of name
// ("_ms", "_us" or "_ns").
void report(benchmark::State &state, const std::string &name, const Spent &spent);
// The two sides of a turn, the one that goes first changing each turn, so that whatever else
// the machine does falls on both alike.
template<typename Plain, typename Dataset>
void inTurns(int turn, Plain plainSide, Dataset datasetSide)
{
    if (turn % 2 == 0) {
        plainSide();
        datasetSide();
    } else {
        datasetSide();
        plainSide();
    }
}
// a over b, by the clock and (name_cpu) in CPU time.
void ratio(benchmark::State &state, const std::string &name, const Spent &a, const Spent &b);
// The two sides of a benchmark, first runs apart (plain_first_<unit>, zorv_first_<unit>,
// plain_<unit>, zorv_<unit>), and the ratio of the repeated runs.
void reportSides(benchmark::State &state, const std::string &unit, const Spent &plainFirst,
                 const Spent &plain, const Spent &zorvFirst, const Spent &zorv);

// Writes 1,000 clients and count bills with db's open transaction. The bills go in a
// shuffled order, so that the table's own order (what a read without ORDER BY returns) is
// none of the orders the program keeps: no order is found built by the reading.
void writeBills(QSqlDatabase &db, int count, Texts texts = Texts::Repeated);

// A database of count bills (count / 1,000 months of each client) and 1,000 clients,
// written once, with a data module connected to it.
class Bills
{
public:
    explicit Bills(int count, Texts texts = Texts::Repeated);
    Bills(const Bills &) = delete;
    Bills &operator=(const Bills &) = delete;

    // The data module with its tables open, as after the login.
    TF_Tabelas &opened();
    // A bill no benchmark has written yet, spread over the whole table.
    int takeBill();

    const int count;
    TestDatabase database;
    TF_Tabelas tabelas;

private:
    int m_taken = 0;
};

// The database of count bills, made the first time it is asked for.
Bills &bills(int count = billCount);
// The 100,000 bills with distinct texts, made the first time they are asked for.
Bills &distinctBills();
void forgetBills();

// Registers run under name; a DatasetError it throws ends it with the database's message.
benchmark::internal::Benchmark *add(const char *name, void (*run)(benchmark::State &));

} // namespace BenchBills

// Registered in the order they run: the reading ones before those that write.
void registerReadBenchmarks();
void registerWriteBenchmarks();
