/*
 * Generates bill rows from their number alone, writes them into test databases, reads them back in
 * two ways and turns the timings into benchmark counters. Bills objects are cached by count in
 * file-level maps, so each database is written once per process until forgetBills. takeBill hands
 * out bill numbers in a spread order, and Spent's per-run figures pass through report, ratio and
 * reportSides into the counters.
 */
#include "benchbills.h"

#include "dataseterror.h"
#include "firebirdcursor.h"
#include "insertcobranca.h"
#include "schema.h"

#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <time.h>
#include <unistd.h>

namespace BenchBills {

namespace {

const QStringList months = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                            "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

} // namespace

QString client(int i)
{
    // Base 36, padded to three characters and uppercased: for example i = 35 gives "00Z" and i =
    // 999 gives "0RR".
    return QStringLiteral("%1").arg(i, 3, 36, QChar(u'0')).toUpper();
}

QVariantList billValues(int n, Texts texts)
{
    // The fee depends on n alone, whatever order the bills are made in.
    std::minstd_rand random(n + 1);
    std::uniform_real_distribution<double> amount(100.0, 2000.0);
    // For example, n = 12345 gives month 12, client "09L", "Janeiro" of 2017 and month number
    // "01".
    const int month = n / clientCount;  // 0 = Janeiro 2016
    const int year = 2016 + month / 12;
    // The fee lies between 100 and 2000 and is rounded to cents.
    const double fee = std::round(amount(random) * 100) / 100;
    const bool copies = n % 3 == 0;
    const bool history = n % 4 == 0;
    const bool paid = n % 5 != 0;
    // Every seventh bill is underpaid by 10. Other bills are paid in full, plus 12.5 when they
    // carry copies (every third bill). For example, n = 21 is both, and the 7 rule wins.
    const double paidAmount = n % 7 == 0 ? fee - 10.0 : fee + (copies ? 12.5 : 0.0);
    const QVariant none;
    // Distinct puts the bill's number into its item and both remarks, so no text repeats. Repeated
    // uses the same fixed texts on every third, fourth or tenth bill.
    if (texts == Texts::Distinct) {
        const QString id = QString::number(n + 1);
        return {client(n % clientCount), months[month % 12], QString::number(year),
                QStringLiteral("%1").arg(month % 12 + 1, 2, 10, QChar(u'0')),
                QDate(year, month % 12 + 1, 5), QStringLiteral("%1").arg(n + 1, 6, 10, QChar(u'0')),
                fee, none, none, none, none, none, none,
                QStringLiteral("01"), QStringLiteral("Serviço nº ") + id, 35.0,
                none, none, none, none, none, none, none, none, none,
                QStringLiteral("Combinado em ") + id,
                QStringLiteral("Pagar até o dia 10; guia ") + id,
                paid ? QVariant(QDate(year, month % 12 + 1, 20)) : none,
                paid ? QVariant(paidAmount) : none};
    }
    return {client(n % clientCount), months[month % 12], QString::number(year),
            QStringLiteral("%1").arg(month % 12 + 1, 2, 10, QChar(u'0')),
            QDate(year, month % 12 + 1, 5), QStringLiteral("%1").arg(n + 1, 6, 10, QChar(u'0')),
            fee, copies ? QVariant(QStringLiteral("10")) : none, copies ? QVariant(12.5) : none,
            none, none, none, none,
            history ? QVariant(QStringLiteral("01")) : none,
            history ? QVariant(QStringLiteral("Certidão negativa")) : none,
            history ? QVariant(35.0) : none, none, none, none, none, none, none, none, none, none,
            n % 10 == 0 ? QVariant(QStringLiteral("Cobrar com o mês seguinte")) : none, none,
            paid ? QVariant(QDate(year, month % 12 + 1, 20)) : none,
            paid ? QVariant(paidAmount) : none};
}

QVariantList billKey(int n)
{
    // Uses the same month arithmetic as billValues, so the key matches that bill's first three
    // values.
    const int month = n / clientCount;
    return {client(n % clientCount), months[month % 12], QString::number(2016 + month / 12)};
}

const QStringList &keyFields()
{
    static const QStringList fields = {QStringLiteral("COD_CLI"), QStringLiteral("MES"),
                                       QStringLiteral("ANO")};
    return fields;
}

QString selectText(const QString &orderBy)
{
    QStringList columns;
    // Names every column the schema defines, in schema order, rather than selecting all columns
    // with *.
    for (const FieldDef &f : Schema::fields(QStringLiteral("COBRANCA")))
        columns.append(f.name);
    QString text = QStringLiteral("SELECT %1 FROM COBRANCA").arg(columns.join(QStringLiteral(", ")));
    if (!orderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + orderBy;
    return text;
}

Read forwardRead(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // Forward-only, so the driver keeps no rows for scrolling back.
    query.setForwardOnly(true);
    if (!query.exec(sql))
        qFatal("%s", qPrintable(query.lastError().text()));
    const int columns = query.record().count();
    Read read;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            read.touched += query.value(c).isNull() ? 0 : 1;
        ++read.rows;
    }
    return read;
}

Read cursorRead(const QSqlDatabase &db, const QString &sql)
{
    FirebirdCursor cursor(db, sql);
    Read read;
    while (cursor.next()) {
        for (int c = 0; c < cursor.columnCount(); ++c) {
            if (cursor.isNull(c))
                continue;
            // Each value is used through its typed accessor in the cheapest way that still reads
            // it: text length, a non-zero number, the low bit of the Julian day.
            switch (cursor.type(c)) {
            case FirebirdCursor::Type::Text:
                read.touched += cursor.text(c).size();
                break;
            case FirebirdCursor::Type::Number:
                read.touched += cursor.number(c) != 0.0;
                break;
            case FirebirdCursor::Type::Date:
                read.touched += cursor.julianDay(c) & 1;
                break;
            default:
                read.touched += cursor.value(c).isValid();
                break;
            }
        }
        ++read.rows;
    }
    return read;
}

qint64 cpuNow()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // For example, 2 s and 500 ns give 2000000500.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is resident pages. For example, "9000 250 ..." with 4096-byte
    // pages gives 1024000.
    return fields.value(1).toLong() * ::sysconf(_SC_PAGESIZE);
}

long heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    // In-use arena bytes plus bytes in mapped blocks.
    return long(info.uordblks + info.hblkhd);
}

namespace {

double unitOf(const std::string &name)
{
    // The divisor is in nanoseconds per unit, so "plain_ms" gives wall ns / 1e6.
    if (name.ends_with("_ms"))
        return 1e6;
    if (name.ends_with("_us"))
        return 1e3;
    return 1.0;
}

} // namespace

void report(benchmark::State &state, const std::string &name, const Spent &spent)
{
    // For example, 30000000 ns over 3 runs named "plain_ms" gives 10.
    state.counters[name] = spent.wallPer(unitOf(name));
    state.counters[name + "_cpu"] = spent.cpuPer(unitOf(name));
}

void ratio(benchmark::State &state, const std::string &name, const Spent &a, const Spent &b)
{
    // The units cancel in the quotient, so both sides are taken in nanoseconds.
    state.counters[name] = a.wallPer(1) / b.wallPer(1);
    state.counters[name + "_cpu"] = a.cpuPer(1) / b.cpuPer(1);
}

void reportSides(benchmark::State &state, const std::string &unit, const Spent &plainFirst,
                 const Spent &plain, const Spent &zorvFirst, const Spent &zorv)
{
    report(state, "plain_first_" + unit, plainFirst);
    report(state, "zorv_first_" + unit, zorvFirst);
    report(state, "plain_" + unit, plain);
    report(state, "zorv_" + unit, zorv);
    // Only the repeated runs enter the ratio; first runs are reported apart.
    ratio(state, "ratio", zorv, plain);
}

void writeBills(QSqlDatabase &db, int count, Texts texts)
{
    QSqlQuery clients(db);
    clients.prepare(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC, ALUGUEL) VALUES (?, ?, ?)"));
    // These 1000 codes are the only COD_CLI values billValues produces.
    for (int i = 0; i < clientCount; ++i) {
        clients.addBindValue(client(i));
        clients.addBindValue(QStringLiteral("Cliente %1 Ltda").arg(i));
        clients.addBindValue(QStringLiteral("0001"));
        clients.exec();
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // A fixed seed gives the same shuffled order in every run and every database.
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    QSqlQuery insert(db);
    insert.prepare(insertText());
    for (int n : order) {
        const QVariantList values = billValues(n, texts);
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        if (!insert.exec())
            qFatal("%s", qPrintable(insert.lastError().text()));
    }
}

Bills::Bills(int count, Texts texts) : count(count)
{
    // The name differs by count and text kind, so two Bills never share a connection.
    const QString name = QStringLiteral("bench-fill-%1-%2").arg(count).arg(int(texts));
    {
        QSqlDatabase db = database.open(name);
        db.transaction();
        writeBills(db, count, texts);
        db.commit();
        // Closed: a first open can then meet an engine that holds no page of the file.
        db.close();
    }

    tabelas.setParametros(database.settings());
    // Connects only after the filling connection has been closed.
    tabelas.Conecta();
}

TF_Tabelas &Bills::opened()
{
    tabelas.AbreTabelas();  // those already open stay as they are
    return tabelas;
}

int Bills::takeBill()
{
    // 7919 is a prime that divides no count of bills made here: k * 7919 walks every bill
    // once, far from the one before.
    if (m_taken >= count)
        qFatal("every generated bill has been written already");
    // The sequence runs 0, 7919, 15838, … and wraps, for example 13 × 7919 % 100000 = 2947.
    // Widening to qint64 keeps the product from overflowing int past about 271,000 takes.
    return int(qint64(m_taken++) * 7919 % count);
}

namespace {

std::map<int, std::unique_ptr<Bills>> made;
std::unique_ptr<Bills> madeDistinct;

} // namespace

Bills &bills(int count)
{
    // On the first request for a count, the map makes an empty slot, which is filled just below.
    std::unique_ptr<Bills> &b = made[count];
    if (!b)
        b = std::make_unique<Bills>(count);
    return *b;
}

Bills &distinctBills()
{
    if (!madeDistinct)
        madeDistinct = std::make_unique<Bills>(billCount, Texts::Distinct);
    return *madeDistinct;
}

void forgetBills()
{
    // Drops every cached Bills, so the next request writes its database again.
    made.clear();
    madeDistinct.reset();
}

benchmark::internal::Benchmark *add(const char *name, void (*run)(benchmark::State &))
{
    return benchmark::RegisterBenchmark(name, [run](benchmark::State &state) {
        try {
            run(state);
        } catch (const DatasetError &e) {
            // Kept in a static so the text behind the pointer outlives the catch block; a later
            // error overwrites it.
            static std::string message;
            message = e.what();
            state.SkipWithError(message.c_str());
        }
    });
}

} // namespace BenchBills
