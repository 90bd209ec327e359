// The data layer over 100,000 bills, each measure beside a plain baseline of the same work:
// opening TbCobranca against a forward QSqlQuery read, re-filtering and re-ordering against
// plain loops over the same rows, BuscaCodigo against the scan it avoids, adding bills the
// way the windows do against a prepared INSERT committed row by row, and the memory taken.
#include "ambientefirebird.h"
#include "dataset.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "insertcobranca.h"
#include "schema.h"
#include "testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <random>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int clientCount = 1000;
constexpr int billCount = 100000;  // 1,000 clients, 100 months each
int addCount = 10000;              // ZORV_BENCH_ADD overrides

const QStringList months = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                            "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

QString client(int i)
{
    return QStringLiteral("%1").arg(i, 3, 36, QChar(u'0')).toUpper();
}

// Bill n of the generated data: every column a real bill may hold, some left null.
QVariantList billValues(int n)
{
    static std::mt19937 random(42);
    std::uniform_real_distribution<double> amount(100.0, 2000.0);
    const int month = n / clientCount;  // 0 = Janeiro 2016
    const int year = 2016 + month / 12;
    const double fee = std::round(amount(random) * 100) / 100;
    const bool copies = n % 3 == 0;
    const bool history = n % 4 == 0;
    const bool paid = n % 5 != 0;
    const double paidAmount = n % 7 == 0 ? fee - 10.0 : fee + (copies ? 12.5 : 0.0);
    const QVariant none;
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

QString selectText()
{
    QStringList columns;
    for (const FieldDef &f : Schema::fields(QStringLiteral("COBRANCA")))
        columns.append(f.name);
    return QStringLiteral("SELECT %1 FROM COBRANCA").arg(columns.join(QStringLiteral(", ")));
}

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * ::sysconf(_SC_PAGESIZE);
}

// The 100,000 bills and their clients, written once per run.
struct Bills
{
    Bills()
    {
        QSqlDatabase db = database.open(QStringLiteral("bench-fill"));
        db.transaction();
        QSqlQuery clients(db);
        clients.prepare(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC, ALUGUEL) VALUES (?, ?, ?)"));
        for (int i = 0; i < clientCount; ++i) {
            clients.addBindValue(client(i));
            clients.addBindValue(QStringLiteral("Cliente %1 Ltda").arg(i));
            clients.addBindValue(QStringLiteral("0001"));
            clients.exec();
        }
        QSqlQuery bills(db);
        bills.prepare(insertText());
        for (int n = 0; n < billCount; ++n) {
            const QVariantList values = billValues(n);
            for (int i = 0; i < values.size(); ++i)
                bills.bindValue(i, values[i]);
            if (!bills.exec())
                qFatal("%s", qPrintable(bills.lastError().text()));
        }
        db.commit();

        tabelas.setParametros(database.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
    }

    TestDatabase database;
    TF_Tabelas tabelas;
};

Bills &bills()
{
    static Bills instance;
    return instance;
}

void touchCalculated(Dataset *d, benchmark::State &state)
{
    const int total = d->fieldIndex(QStringLiteral("VR_TOTAL"));
    const int toPay = d->fieldIndex(QStringLiteral("VR_PAGAR"));
    const int name = d->fieldIndex(QStringLiteral("RAZAOSOC"));
    double sum = 0;
    qsizetype names = 0;
    for (int row = 0; row < d->rowCount(); ++row) {
        sum += d->value(row, total).toDouble() + d->value(row, toPay).toDouble();
        names += d->value(row, name).toString().size();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(names);
    if (names == 0)
        state.SkipWithError("lookup found no client");
}

// ---- opening ----

// CPU time of the whole process (the embedded engine works in it too): unlike the clock,
// it does not count the time other programs on the machine take.
qint64 cpuNow()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// In turns, so that whatever else the machine does falls on both alike: the baseline reads
// every column of every bill with a forward query; the dataset opens (rows read and kept,
// order checked, view built) and every row's RAZAOSOC, VR_TOTAL and VR_PAGAR is read.
void BM_Open_ForwardQueryVsTbCobranca(benchmark::State &state)
{
    Bills &b = bills();
    Dataset *d = b.tabelas.TbCobranca;
    qint64 plain = 0;
    qint64 opening = 0;
    qint64 fields = 0;
    qint64 plainCpu = 0;
    qint64 datasetCpu = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        qint64 cpu = cpuNow();
        {
            QSqlQuery query(b.tabelas.FDConexao());
            query.setForwardOnly(true);
            query.exec(selectText());
            qsizetype touched = 0;
            while (query.next()) {
                for (int c = 0; c < 29; ++c)
                    touched += query.value(c).isNull() ? 0 : 1;
            }
            benchmark::DoNotOptimize(touched);
        }
        plain += timer.nsecsElapsed();
        plainCpu += cpuNow() - cpu;

        d->close();
        timer.start();
        cpu = cpuNow();
        d->open();
        const qint64 opened = timer.nsecsElapsed();
        touchCalculated(d, state);
        const qint64 done = timer.nsecsElapsed();
        datasetCpu += cpuNow() - cpu;
        opening += opened;
        fields += done - opened;
        state.SetIterationTime(done / 1e9);  // the dataset's time
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plain / 1e6 / n;
    state.counters["open_ms"] = opening / 1e6 / n;
    state.counters["open_fields_ms"] = (opening + fields) / 1e6 / n;
    state.counters["ratio"] = double(opening + fields) / double(plain);
    state.counters["cpu_ratio"] = double(datasetCpu) / double(plainCpu);
    state.counters["rows"] = d->recordCount();
}

// ---- filter and order ----

void BM_RefilterBaseline_PlainLoop(benchmark::State &state)
{
    // The same test over the same QVariant rows, read once into a plain vector.
    Dataset *d = bills().tabelas.TbCobranca;
    ModoFiltro.clear();
    d->refilter();
    std::vector<QVariantList> rows;
    rows.reserve(d->rowCount());
    for (int row = 0; row < d->rowCount(); ++row) {
        QVariantList values;
        for (int f = 0; f < d->storedFieldCount(); ++f)
            values.append(d->value(row, f));
        rows.push_back(values);
    }
    const QString month = QStringLiteral("Março");
    const QString year = QStringLiteral("2024");
    const int items[] = {6, 8, 10, 12, 15, 18, 21, 24};
    for (auto _ : state) {
        std::vector<int> kept;
        for (int r = 0; r < int(rows.size()); ++r) {
            const QVariantList &v = rows[r];
            double total = 0;
            for (int f : items)
                total += v[f].toDouble();
            if (v[1].toString() == month && v[2].toString() == year && total > v[28].toDouble())
                kept.push_back(r);
        }
        benchmark::DoNotOptimize(kept.data());
    }
}

void BM_Refilter_NaoPago(benchmark::State &state)
{
    TF_Tabelas &t = bills().tabelas;
    t.RegistraCamposImprimir([] { return QStringLiteral("Março"); }, [] { return QStringLiteral("2024"); });
    ModoFiltro = QStringLiteral("F_ImprimirRECIBO_NAOPAGO");
    for (auto _ : state)
        t.TbCobranca->refilter();
    state.counters["kept"] = t.TbCobranca->rowCount();
    ModoFiltro.clear();
    t.TbCobranca->refilter();
}

void BM_OrderBaseline_SortStructs(benchmark::State &state)
{
    // A plain sort of row numbers by three texts held in a vector of structs.
    Dataset *d = bills().tabelas.TbCobranca;
    struct Key { QString a, b, c; };
    std::vector<Key> keys;
    for (int row = 0; row < d->rowCount(); ++row)
        keys.push_back({d->value(row, 2).toString(), d->value(row, 3).toString(), d->value(row, 0).toString()});
    for (auto _ : state) {
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            const Key &p = keys[x];
            const Key &q = keys[y];
            if (int c = QString::compare(p.a, q.a)) return c < 0;
            if (int c = QString::compare(p.b, q.b)) return c < 0;
            if (int c = QString::compare(p.c, q.c)) return c < 0;
            return x < y;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_Order_NewOrder(benchmark::State &state)
{
    Dataset *d = bills().tabelas.TbCobranca;
    for (auto _ : state) {
        state.PauseTiming();
        d->close();  // no order built yet but the one of opening
        d->open();
        state.ResumeTiming();
        d->setIndexFieldNames(QStringLiteral("ANO;NMES;COD_CLI"));
    }
    d->setIndexFieldNames(QStringLiteral("COD_CLI;MES;ANO"));
}

void BM_Order_SwitchBack(benchmark::State &state)
{
    Dataset *d = bills().tabelas.TbCobranca;
    d->setIndexFieldNames(QStringLiteral("ANO;NMES;COD_CLI"));
    bool byYear = false;
    for (auto _ : state) {
        d->setIndexFieldNames(byYear ? QStringLiteral("ANO;NMES;COD_CLI") : QStringLiteral("COD_CLI;MES;ANO"));
        byYear = !byYear;
    }
    d->setIndexFieldNames(QStringLiteral("COD_CLI;MES;ANO"));
}

// ---- next receipt number ----

void BM_BuscaCodigoBaseline_Scan(benchmark::State &state)
{
    Dataset *d = bills().tabelas.TbCobranca;
    const int pagina = d->fieldIndex(QStringLiteral("PAGINA"));
    for (auto _ : state) {
        QString highest;
        for (int row = 0; row < d->rowCount(); ++row) {
            const QVariant v = d->value(row, pagina);
            if (v.toString() > highest)
                highest = v.toString();
        }
        benchmark::DoNotOptimize(highest);
    }
}

void BM_BuscaCodigo_PaginaOrder(benchmark::State &state)
{
    TF_Tabelas &t = bills().tabelas;
    t.TbCobranca->setIndexFieldNames(QStringLiteral("PAGINA"));
    for (auto _ : state)
        t.BuscaCodigo(t.TbCobranca, QStringLiteral("PAGINA"), 6);
    if (CodigoNovo != QStringLiteral("%1").arg(billCount + 1, 6, 10, QChar(u'0')))
        state.SkipWithError("wrong code");
    t.TbCobranca->setIndexFieldNames(QStringLiteral("COD_CLI;MES;ANO"));
}

// ---- adding bills one by one ----

QVariantList newBill(int i)
{
    QVariantList values = billValues(i);
    values[0] = client(i % clientCount);
    values[2] = QString::number(3000 + i / clientCount);  // years no generated bill has
    return values;
}

// Both ways write into a database of their own, in turns of 250 rows, so that the load the
// disk is under (each row waits for its commit to reach it) falls on both alike.
void BM_Add_PlainInsertVsDataset(benchmark::State &state)
{
    constexpr int turn = 250;
    for (auto _ : state) {
        TestDatabase plainDatabase;
        QSqlDatabase db = plainDatabase.open(QStringLiteral("bench-add"));
        QSqlQuery insert(db);
        insert.prepare(insertText());

        TestDatabase datasetDatabase;
        TF_Tabelas tabelas;
        tabelas.setParametros(datasetDatabase.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
        Dataset *d = tabelas.TbCobranca;

        qint64 plain = 0;
        qint64 dataset = 0;
        QElapsedTimer timer;
        for (int first = 0; first < addCount; first += turn) {
            const int end = std::min(first + turn, addCount);
            timer.start();
            for (int i = first; i < end; ++i) {  // baseline: prepared once, the driver commits each row
                const QVariantList values = newBill(i);
                for (int c = 0; c < values.size(); ++c)
                    insert.bindValue(c, values[c]);
                if (!insert.exec())
                    state.SkipWithError("insert failed");
            }
            plain += timer.nsecsElapsed();
            timer.start();
            for (int i = first; i < end; ++i) {  // as the windows save a bill
                const QVariantList values = newBill(i);
                d->append();
                for (int c = 0; c < values.size(); ++c)
                    d->setFieldValue(c, values[c]);
                d->post();
                d->applyUpdates();
                d->commitUpdates();
            }
            dataset += timer.nsecsElapsed();
        }
        state.SetIterationTime((plain + dataset) / 1e9);
        state.counters["plain_ms"] = plain / 1e6;
        state.counters["dataset_ms"] = dataset / 1e6;
        state.counters["ratio"] = double(dataset) / double(plain);
        if (d->recordCount() != addCount || tabelas.TbPesqCobranca->recordCount() != addCount)
            state.SkipWithError("rows missing");
    }
    state.counters["rows"] = addCount;
}

// ---- memory ----

void BM_MemoryBaseline_QVariantRows(benchmark::State &state)
{
    Bills &b = bills();
    for (auto _ : state) {
        ::malloc_trim(0);
        const long before = residentBytes();
        std::vector<QVariantList> rows;
        QSqlQuery query(b.tabelas.FDConexao());
        query.setForwardOnly(true);
        query.exec(selectText());
        while (query.next()) {
            QVariantList row(29);
            for (int c = 0; c < 29; ++c)
                row[c] = query.value(c);
            rows.push_back(std::move(row));
        }
        state.counters["MB"] = double(residentBytes() - before) / (1024 * 1024);
    }
}

void BM_Memory_TbCobranca(benchmark::State &state)
{
    Dataset *d = bills().tabelas.TbCobranca;
    Dataset *search = bills().tabelas.TbPesqCobranca;
    for (auto _ : state) {
        d->close();
        search->close();
        ::malloc_trim(0);
        const long before = residentBytes();
        d->open();
        touchCalculated(d, state);
        state.counters["MB"] = double(residentBytes() - before) / (1024 * 1024);
        search->openWithRowsOf(*d);  // as the data module opens its search view
        state.counters["MB_with_TbPesqCobranca"] = double(residentBytes() - before) / (1024 * 1024);
    }
}

} // namespace

BENCHMARK(BM_Open_ForwardQueryVsTbCobranca)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();
BENCHMARK(BM_RefilterBaseline_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refilter_NaoPago)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBaseline_SortStructs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Order_NewOrder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Order_SwitchBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscaCodigoBaseline_Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuscaCodigo_PaginaOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryBaseline_QVariantRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Memory_TbCobranca)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Add_PlainInsertVsDataset)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ZORV_BENCH_ADD", &ok);
    if (ok && rows > 0)
        addCount = rows;
    QApplication app(argc, argv);
    // As in the programs: the embedded engine's settings and lock folder beside the executable.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
