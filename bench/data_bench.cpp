// The data layer over 100,000 bills, reading: opening TbCobranca against a forward read of
// the same rows, the memory the rows take against the bytes they store, the first order
// against a plain sort, the re-filter against a plain loop, lookups around a post, and the
// next receipt number. Each side is timed in turns with its baseline; first runs apart.
#include "ambientefirebird.h"
#include "benchbills.h"
#include "fFunc.h"
#include "filtrodecobrancas.h"
#include "formatovalor.h"
#include "schema.h"

#include <QGuiApplication>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <malloc.h>
#include <numeric>

using namespace BenchBills;

namespace {

const QString keyOrder = QStringLiteral("COD_CLI;MES;ANO");
const QString keyOrderBy = QStringLiteral("COD_CLI, MES, ANO");

// Reads RAZAOSOC (a lookup into TbClientes), VR_TOTAL and VR_PAGAR of every row, as a grid
// of the bills shows them.
bool touchCalculated(Dataset *d)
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
    return names > 0;
}

// ---- opening ----

// The bills opened from closed as the data module opens them at login (TbCobranca, then
// TbPesqCobranca over its rows), in turns with a forward read of the same rows by the
// dataset's own statement (no ORDER BY: the dataset orders in memory) and, for reference,
// in the key order. The first turn of each side starts on a fresh attachment, every other
// one closed before: the engine holds no page of the file (the system's file cache does).
// The later turns find the engine's cache filled by the turn before.
void BM_Open_ForwardReadVsTbCobranca(benchmark::State &state)
{
    Bills &b = bills();
    TF_Tabelas &t = b.tabelas;
    Dataset *d = t.TbCobranca;
    Dataset *search = t.TbPesqCobranca;
    const QString ordered = selectText(keyOrderBy);
    const QString unordered = selectText();
    const int turns = 7;
    // Every attachment to the file closed, and a new one made: a freshly started engine.
    const auto reattach = [&] {
        t.Desconecta();
        ::malloc_trim(0);
        t.Conecta();
        t.TbClientes->open();
    };
    for (auto _ : state) {
        Spent plainFirst, plain, orderedPlain, cursorPlain, openFirst, open, tableFirst, table,
            searchFirst, searchOpen, fields;
        for (int turn = 0; turn < turns; ++turn) {
            const bool first = turn == 0;
            const auto plainSide = [&] {
                if (first)
                    reattach();
                (first ? plainFirst : plain).time([&] { forwardRead(t.FDConexao(), unordered); });
                if (!first) {
                    orderedPlain.time([&] { forwardRead(t.FDConexao(), ordered); });
                    cursorPlain.time([&] { cursorRead(t.FDConexao(), unordered); });
                }
            };
            const auto datasetSide = [&] {
                if (first)
                    reattach();
                search->close();
                d->close();
                Spent both;
                both.time([&] {
                    (first ? tableFirst : table).time([&] { d->open(); });
                    (first ? searchFirst : searchOpen).time([&] { search->open(); });
                });
                Spent &total = first ? openFirst : open;
                total.wall += both.wall;
                total.cpu += both.cpu;
                ++total.count;
                fields.time([&] {
                    if (!touchCalculated(d))
                        state.SkipWithError("lookup found no client");
                });
            };
            inTurns(turn, plainSide, datasetSide);
        }
        state.SetIterationTime((plain.wall + open.wall) / 1e9);
        report(state, "plain_first_ms", plainFirst);
        report(state, "open_first_ms", openFirst);
        ratio(state, "first_ratio", openFirst, plainFirst);
        report(state, "plain_ms", plain);
        report(state, "open_ms", open);
        ratio(state, "ratio", open, plain);
        report(state, "cobranca_first_ms", tableFirst);
        report(state, "cobranca_ms", table);
        report(state, "pesq_first_ms", searchFirst);
        report(state, "pesq_ms", searchOpen);
        report(state, "plain_ordered_ms", orderedPlain);
        report(state, "cursor_read_ms", cursorPlain);
        ratio(state, "cursor_ratio", open, cursorPlain);
        ratio(state, "ratio_to_ordered", open, orderedPlain);
        report(state, "fields_ms", fields);
        state.counters["rows"] = d->recordCount();
    }
    b.opened();
}

// ---- memory ----

// The stored size of the bills' values, counted from the rows as the database returns
// them: a text's length (one byte a character in the WIN1252 database), 8 bytes an
// amount, 4 a date; nulls take nothing.
struct StoredBytes
{
    qint64 text = 0;
    qint64 amounts = 0;
    qint64 dates = 0;
    qint64 nonNull = 0;
    qint64 valueSlots = 0;
    qint64 total() const { return text + amounts + dates; }
};

StoredBytes countStoredBytes(const QSqlDatabase &db, const QString &sql)
{
    StoredBytes bytes;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        qFatal("%s", qPrintable(query.lastError().text()));
    const int columns = query.record().count();
    while (query.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = query.value(c);
            ++bytes.valueSlots;
            if (v.isNull())
                continue;
            ++bytes.nonNull;
            switch (v.typeId()) {
            case QMetaType::QString:
                bytes.text += v.toString().size();
                break;
            case QMetaType::Double:
                bytes.amounts += 8;
                break;
            case QMetaType::QDate:
                bytes.dates += 4;
                break;
            default:
                qFatal("a bill column of an unexpected type: %s", v.typeName());
            }
        }
    }
    return bytes;
}

// Growth of the resident set (and of the heap in use) when TbCobranca opens over the
// 100,000 bills and its lookup and calculated fields are read, then when TbPesqCobranca
// opens as the data module opens it; against the stored bytes. The count runs the
// dataset's own statement just before, so that the engine's caches are as large before
// the measure as after it. Texts: 0 the generated bills, whose texts repeat from bill to
// bill; 1 bills with an item and two remarks each of their own.
void BM_Memory_StoredBytesVsTbCobranca(benchmark::State &state)
{
    const bool distinct = state.range(0) != 0;
    TF_Tabelas &t = (distinct ? distinctBills() : bills()).opened();
    Dataset *d = t.TbCobranca;
    Dataset *search = t.TbPesqCobranca;
    for (auto _ : state) {
        const StoredBytes stored = countStoredBytes(t.FDConexao(), selectText(keyOrderBy));
        search->close();
        d->close();
        ::malloc_trim(0);
        const long resident = residentBytes();
        const long heap = heapBytes();
        d->open();
        if (!touchCalculated(d))
            state.SkipWithError("lookup found no client");
        const double grown = residentBytes() - resident;
        const double heapGrown = heapBytes() - heap;
        search->open();
        const double bothGrown = residentBytes() - resident;

        constexpr double mb = 1024.0 * 1024.0;
        state.counters["stored_MB"] = stored.total() / mb;
        state.counters["text_MB"] = stored.text / mb;
        state.counters["amounts_MB"] = stored.amounts / mb;
        state.counters["dates_MB"] = stored.dates / mb;
        state.counters["non_null"] = double(stored.nonNull);
        state.counters["slots"] = double(stored.valueSlots);
        state.counters["resident_MB"] = grown / mb;
        state.counters["heap_MB"] = heapGrown / mb;
        state.counters["ratio"] = grown / double(stored.total());
        state.counters["heap_ratio"] = heapGrown / double(stored.total());
        state.counters["with_pesq_MB"] = bothGrown / mb;
        state.counters["with_pesq_ratio"] = bothGrown / double(stored.total());
    }
}

// For reference: the same rows read into a vector of QVariant rows.
void BM_MemoryReference_QVariantRows(benchmark::State &state)
{
    TF_Tabelas &t = bills().opened();
    for (auto _ : state) {
        ::malloc_trim(0);
        const long before = residentBytes();
        std::vector<QVariantList> rows;
        QSqlQuery query(t.FDConexao());
        query.setForwardOnly(true);
        query.exec(selectText(keyOrderBy));
        while (query.next()) {
            QVariantList row(29);
            for (int c = 0; c < 29; ++c)
                row[c] = query.value(c);
            rows.push_back(std::move(row));
        }
        state.counters["resident_MB"] = double(residentBytes() - before) / (1024 * 1024);
    }
}

// ---- orders ----

// A new order (ANO;NMES;COD_CLI) over a freshly opened TbCobranca, built for the first
// time in every turn, against std::sort of the row numbers by the same three texts held
// in a plain vector in the order the rows are read (the table's own: the bills were
// written shuffled), sorted from that order every turn. Both first look whether the rows
// are in that order already and then sort nothing. The two results are checked to be the
// same order.
void BM_Order_NewOrderVsPlainSort(benchmark::State &state)
{
    TF_Tabelas &t = bills().opened();
    Dataset *d = t.TbCobranca;
    const int ano = d->fieldIndex(QStringLiteral("ANO"));
    const int nmes = d->fieldIndex(QStringLiteral("NMES"));
    const int codCli = d->fieldIndex(QStringLiteral("COD_CLI"));
    struct Key { QString ano, nmes, codCli; };
    std::vector<Key> keys;
    {
        QSqlQuery query(t.FDConexao());
        query.setForwardOnly(true);
        if (!query.exec(selectText()))
            qFatal("%s", qPrintable(query.lastError().text()));
        const QSqlRecord columns = query.record();
        const int a = columns.indexOf(QStringLiteral("ANO"));
        const int m = columns.indexOf(QStringLiteral("NMES"));
        const int c = columns.indexOf(QStringLiteral("COD_CLI"));
        while (query.next())
            keys.push_back({query.value(a).toString(), query.value(m).toString(),
                            query.value(c).toString()});
    }
    const auto less = [&keys](int x, int y) {
        const Key &p = keys[x];
        const Key &q = keys[y];
        if (int c = QString::compare(p.ano, q.ano)) return c < 0;
        if (int c = QString::compare(p.nmes, q.nmes)) return c < 0;
        if (int c = QString::compare(p.codCli, q.codCli)) return c < 0;
        return x < y;
    };
    std::vector<int> order(keys.size());
    const int turns = 5;
    int sortedAlready = 0;
    for (auto _ : state) {
        Spent plainFirst, plain, datasetFirst, dataset;
        for (int turn = 0; turn < turns; ++turn) {
            // The key order (the one opening builds) is in force when it opens again.
            d->setIndexFieldNames(keyOrder);
            d->close();
            d->open();
            const auto plainSide = [&] {
                (turn == 0 ? plainFirst : plain).time([&] {
                    std::iota(order.begin(), order.end(), 0);
                    if (std::is_sorted(order.begin(), order.end(), less))
                        ++sortedAlready;
                    else
                        std::sort(order.begin(), order.end(), less);
                });
            };
            const auto datasetSide = [&] {
                (turn == 0 ? datasetFirst : dataset).time([&] {
                    d->setIndexFieldNames(QStringLiteral("ANO;NMES;COD_CLI"));
                });
            };
            inTurns(turn, plainSide, datasetSide);
            if (int(order.size()) != d->rowCount())
                state.SkipWithError("the plain read and the dataset hold other rows");
            for (int p = 0; p < int(order.size()); p += 997) {
                const Key &k = keys[order[p]];
                if (k.ano != d->value(p, ano).toString() || k.nmes != d->value(p, nmes).toString()
                    || k.codCli != d->value(p, codCli).toString())
                    state.SkipWithError("the plain sort and the dataset disagree");
            }
        }
        reportSides(state, "ms", plainFirst, plain, datasetFirst, dataset);
        ratio(state, "first_ratio", datasetFirst, plainFirst);
        state.counters["read_in_order"] = sortedAlready;
    }
    d->setIndexFieldNames(keyOrder);
}

// Switching between two orders already built.
void BM_Order_SwitchBack(benchmark::State &state)
{
    Dataset *d = bills().opened().TbCobranca;
    d->setIndexFieldNames(QStringLiteral("ANO;NMES;COD_CLI"));
    bool byYear = false;
    for (auto _ : state) {
        d->setIndexFieldNames(byYear ? QStringLiteral("ANO;NMES;COD_CLI") : keyOrder);
        byYear = !byYear;
    }
    d->setIndexFieldNames(keyOrder);
}

// ---- filter ----

// The 100,000 re-filtered by the unpaid filter of a month (Março 2024, not fully paid), in
// a view of its own over the bills' rows as a window keeps one, in turns with the same test
// in a plain loop over the same values held as QVariant rows in the same order: month and
// year first, the eight items added and compared to the cent with the amount paid only for
// the rows that pass them.
void BM_Refilter_NaoPagoVsPlainLoop(benchmark::State &state)
{
    TF_Tabelas &t = bills().opened();
    Dataset view(QStringLiteral("QrCobranca"));
    view.setConnectionName(t.nomeDaConexao());
    view.setTable(QStringLiteral("COBRANCA"), t.CamposDaCobranca());
    view.setSource(t.TbCobranca);
    view.setIndexFieldNames(keyOrder);
    view.open();
    Dataset *d = &view;
    const QString month = QStringLiteral("Março");
    const QString year = QStringLiteral("2024");
    FiltroDeCobrancas filter([month] { return month; }, [year] { return year; });
    filter.aplicaEm(view);
    std::vector<QVariantList> rows;
    rows.reserve(d->rowCount());
    for (int row = 0; row < d->rowCount(); ++row) {
        QVariantList values;
        for (int f = 0; f < d->storedFieldCount(); ++f)
            values.append(d->value(row, f));
        rows.push_back(values);
    }
    const int mes = d->fieldIndex(QStringLiteral("MES"));
    const int ano = d->fieldIndex(QStringLiteral("ANO"));
    const int pago = d->fieldIndex(QStringLiteral("VR_PAGO"));
    int items[8];
    const char *itemNames[] = {"VR_HONO", "VR_XEROXCO", "VR_XEROXAU", "VR_FIRMA",
                               "VR_HISTO1", "VR_HISTO2", "VR_HISTO3", "VR_HISTO4"};
    for (int i = 0; i < 8; ++i)
        items[i] = d->fieldIndex(QLatin1String(itemNames[i]));

    const int turns = 40;
    for (auto _ : state) {
        Spent plainFirst, plain, datasetFirst, dataset;
        std::vector<int> kept;
        for (int turn = 0; turn < turns; ++turn) {
            const auto plainSide = [&] {
                (turn == 0 ? plainFirst : plain).time([&] {
                    kept.clear();
                    kept.reserve(rows.size());
                    for (int r = 0; r < int(rows.size()); ++r) {
                        const QVariantList &v = rows[r];
                        if (v[mes].toString() != month || v[ano].toString() != year)
                            continue;
                        double total = 0;
                        for (int f : items)
                            total += v[f].toDouble();
                        if (EmCentavos(total) > EmCentavos(v[pago].toDouble()))
                            kept.push_back(r);
                    }
                });
            };
            const auto datasetSide = [&] {
                filter.defineModo(FiltroDeCobrancas::Modo::NaoPagasDoMes);
                (turn == 0 ? datasetFirst : dataset).time([&] { d->refilter(); });
                if (int(kept.size()) != d->rowCount() && !kept.empty())
                    state.SkipWithError("the plain loop and the dataset keep other rows");
                filter.defineModo(FiltroDeCobrancas::Modo::Todas);
                d->refilter();
            };
            inTurns(turn, plainSide, datasetSide);
        }
        reportSides(state, "ms", plainFirst, plain, datasetFirst, dataset);
        state.counters["kept"] = double(kept.size());
    }
}

// ---- lookups around a post ----

enum class LookupKind { ClientByCode, RazaoSocOfBill, BillByPagina };

// A lookup, first right after a post (saved, as the windows save) of a row of the
// looked-up dataset, then repeated; beside a QHash of the same keys held plainly, whose
// entry the post's new value replaces. Kinds: TbClientes by CODIGO after a client is
// saved (1,000 rows); the RAZAOSOC lookup field of a bill after a client is saved; and
// TbCobranca by PAGINA after a bill is saved (100,000 rows).
void BM_Lookup_AfterPost(benchmark::State &state)
{
    const auto kind = LookupKind(state.range(0));
    Bills &b = bills();
    TF_Tabelas &t = b.opened();
    Dataset *bills = t.TbCobranca;
    Dataset *clients = t.TbClientes;
    const bool ofBills = kind == LookupKind::BillByPagina;
    Dataset *looked = ofBills ? bills : clients;
    const QString keyField = ofBills ? QStringLiteral("PAGINA") : QStringLiteral("CODIGO");
    const QString resultField = ofBills ? QStringLiteral("COD_CLI") : QStringLiteral("RAZAOSOC");
    const int razaoSoc = bills->fieldIndex(QStringLiteral("RAZAOSOC"));

    QStringList keys;
    QHash<QString, QString> plain;
    for (int row = 0; row < looked->rowCount(); ++row) {
        keys.append(looked->value(row, looked->fieldIndex(keyField)).toString());
        plain.insert(keys.last(), looked->value(row, looked->fieldIndex(resultField)).toString());
    }
    const int repeats = 1000;
    int next = 0;
    const auto lookupOnce = [&](int i) {
        if (kind == LookupKind::RazaoSocOfBill)
            return bills->value((i * 7919) % bills->rowCount(), razaoSoc);
        return looked->lookup(keyField, keys[(i * 7919) % keys.size()], resultField);
    };
    const auto plainOnce = [&](int i) { return plain.value(keys[(i * 7919) % keys.size()]); };

    // A lookup before any post, untimed: the first lookup ever on a field builds what it
    // searches with, which is timed in BM_BuscaCodigo_FirstAfterOpen's kind of figure, not
    // here; the goal here is a lookup after a post against one before it.
    benchmark::DoNotOptimize(lookupOnce(next++));
    const int turns = 10;
    for (auto _ : state) {
        Spent first, repeated, plainFirst, plainRepeated;
        for (int turn = 0; turn < turns; ++turn) {
            // The post: a client's phone, or a bill's amount paid, changed and saved.
            QString changedKey;
            QString changedResult;
            if (ofBills) {
                if (!bills->locate(keyFields(), billKey(b.takeBill())))
                    state.SkipWithError("bill not found");
                bills->edit();
                bills->setFieldValue(QStringLiteral("VR_PAGO"), 5000.0 + turn * 0.01);
                bills->postAndApply();
            } else {
                clients->setCurrentRow((turn * 97) % clients->rowCount());
                clients->edit();
                static int phone = 0;  // a new number each time, whichever kind runs
                clients->setFieldValue(QStringLiteral("TELEFONE"), QStringLiteral("1198%1").arg(++phone));
                clients->postAndApply();
            }
            changedKey = looked->fieldValue(keyField).toString();
            changedResult = looked->fieldValue(resultField).toString();

            QVariant found;
            first.time([&] { found = lookupOnce(next++); });
            if (found.isNull())
                state.SkipWithError("lookup found nothing");
            repeated.time([&] {
                for (int i = 0; i < repeats; ++i)
                    benchmark::DoNotOptimize(lookupOnce(next++));
            });
            QString plainFound;
            plainFirst.time([&] {
                plain.insert(changedKey, changedResult);
                plainFound = plainOnce(next++);
            });
            plainRepeated.time([&] {
                for (int i = 0; i < repeats; ++i)
                    benchmark::DoNotOptimize(plainOnce(next++));
            });
        }
        report(state, "first_after_post_us", first);
        Spent perLookup = repeated;
        perLookup.count *= repeats;
        report(state, "repeated_us", perLookup);
        state.counters["first_over_repeated"] = first.wallPer(1) / perLookup.wallPer(1);
        report(state, "plain_first_after_post_us", plainFirst);
        Spent plainPerLookup = plainRepeated;
        plainPerLookup.count *= repeats;
        report(state, "plain_repeated_us", plainPerLookup);
    }
}

// ---- next receipt number ----

// The next receipt number as the billing window proposes it when a bill is included
// (PAGINA order, BuscaCodigo, key order again), first after an open, then repeated;
// beside the plain way, a scan of the PAGINA texts held in a vector for the highest.
void BM_BuscaCodigo_FirstAfterOpen(benchmark::State &state)
{
    TF_Tabelas &t = bills().opened();
    Dataset *d = t.TbCobranca;
    const int pagina = d->fieldIndex(QStringLiteral("PAGINA"));
    const auto propose = [&] {
        d->setIndexFieldNames(QStringLiteral("PAGINA"));
        t.BuscaCodigo(d, QStringLiteral("PAGINA"), 6);
        d->setIndexFieldNames(keyOrder);
    };
    const int turns = 5;
    const int repeats = 100;
    for (auto _ : state) {
        Spent first, repeated, plainFirst, plainRepeated, alone;
        for (int turn = 0; turn < turns; ++turn) {
            d->setIndexFieldNames(keyOrder);
            d->close();
            d->open();
            std::vector<QString> pages;
            pages.reserve(d->rowCount());
            for (int row = 0; row < d->rowCount(); ++row)
                pages.push_back(d->value(row, pagina).toString());
            QString highest;
            const auto scan = [&] {
                highest.clear();
                for (const QString &p : pages) {
                    if (p > highest)
                        highest = p;
                }
            };
            plainFirst.time(scan);
            first.time(propose);
            const QString proposed = CodigoNovo;
            if (proposed != CompletaZerosEsquerda(6, QString::number(highest.toInt() + 1)))
                state.SkipWithError("the plain scan and BuscaCodigo disagree");
            repeated.time([&] {
                for (int i = 0; i < repeats; ++i)
                    propose();
            });
            plainRepeated.time([&] {
                for (int i = 0; i < repeats; ++i)
                    scan();
            });
            d->setIndexFieldNames(QStringLiteral("PAGINA"));
            alone.time([&] {
                for (int i = 0; i < repeats; ++i)
                    t.BuscaCodigo(d, QStringLiteral("PAGINA"), 6);
            });
            d->setIndexFieldNames(keyOrder);
        }
        report(state, "first_ms", first);
        repeated.count *= repeats;
        report(state, "repeated_us", repeated);
        alone.count *= repeats;
        report(state, "busca_alone_us", alone);
        report(state, "plain_first_ms", plainFirst);
        plainRepeated.count *= repeats;
        report(state, "plain_repeated_us", plainRepeated);
    }
}

} // namespace

void registerReadBenchmarks()
{
    add("BM_Open_ForwardReadVsTbCobranca", BM_Open_ForwardReadVsTbCobranca)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    add("BM_Memory_StoredBytesVsTbCobranca", BM_Memory_StoredBytesVsTbCobranca)
        ->ArgName("distinct_texts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_MemoryReference_QVariantRows", BM_MemoryReference_QVariantRows)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_Order_NewOrderVsPlainSort", BM_Order_NewOrderVsPlainSort)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_Order_SwitchBack", BM_Order_SwitchBack)->Unit(benchmark::kMicrosecond);
    add("BM_Refilter_NaoPagoVsPlainLoop", BM_Refilter_NaoPagoVsPlainLoop)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_Lookup_AfterPost", BM_Lookup_AfterPost)
        ->ArgName("kind")->Arg(int(LookupKind::ClientByCode))->Arg(int(LookupKind::RazaoSocOfBill))
        ->Arg(int(LookupKind::BillByPagina))->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_BuscaCodigo_FirstAfterOpen", BM_BuscaCodigo_FirstAfterOpen)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // As in the programs: the embedded engine's settings and lock folder beside the executable.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    registerReadBenchmarks();
    registerWriteBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    forgetBills();  // while the application and the database driver are still there
    return 0;
}
