// The data layer over 10,000 and 100,000 bills, writing: saving an edit of one bill and
// deleting one as the windows do, an apply of many edited rows, and bills added one by
// one; each against the plain prepared statement with the same commits, in turns.
#include "benchbills.h"
#include "insertcobranca.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace BenchBills;

namespace {

const QString whereKey = QStringLiteral(" WHERE COD_CLI = ? AND MES = ? AND ANO = ?");

// The plain statement, its values bound in order; it must change exactly one row, as
// the dataset checks too.
bool runCounted(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return query.exec() && query.numRowsAffected() == 1;
}

// ---- one bill saved or deleted ----

// One bill's amount paid edited and saved (edit, setFieldValue, postAndApply on
// TbCobranca, whose writes TbPesqCobranca receives), or one bill deleted
// (removeAndApply); against the plain UPDATE or DELETE of the same kind of bill by key,
// prepared once and committed by the driver like the dataset's one-statement write.
// Different bills each time, spread over the table; finding the bill (locate) is not
// timed. The first write of each side (which prepares its statement) is apart.
void BM_Save_OneBillVsPreparedStatement(benchmark::State &state)
{
    Bills &b = bills(int(state.range(0)));
    const bool deleting = state.range(1) != 0;
    TF_Tabelas &t = b.opened();
    Dataset *d = t.TbCobranca;
    const QString plainText = deleting
        ? QStringLiteral("DELETE FROM COBRANCA") + whereKey
        : QStringLiteral("UPDATE COBRANCA SET VR_PAGO = ?") + whereKey;
    // Short turns: the disk's waits on each commit move a lot while other programs run.
    const int turns = 40;
    const int perTurn = 5;
    int written = 0;
    for (auto _ : state) {
        QSqlQuery statement(t.FDConexao());
        Spent plainFirst, plain, datasetFirst, dataset;
        for (int turn = 0; turn < turns; ++turn) {
            const auto plainSide = [&] {
                for (int i = 0; i < perTurn; ++i) {
                    QVariantList values = billKey(b.takeBill());
                    if (!deleting)
                        values.prepend(7000.0 + ++written * 0.01);
                    const bool first = plainFirst.count == 0;
                    (first ? plainFirst : plain).time([&] {
                        if (first)
                            statement.prepare(plainText);
                        if (!runCounted(statement, values))
                            state.SkipWithError(qPrintable(statement.lastError().text()));
                    });
                }
            };
            const auto datasetSide = [&] {
                for (int i = 0; i < perTurn; ++i) {
                    if (!d->locate(keyFields(), billKey(b.takeBill())))
                        state.SkipWithError("bill not found");
                    const double amount = 7000.0 + ++written * 0.01;
                    (datasetFirst.count == 0 ? datasetFirst : dataset).time([&] {
                        if (deleting) {
                            d->removeAndApply();
                        } else {
                            d->edit();
                            d->setFieldValue(QStringLiteral("VR_PAGO"), amount);
                            d->postAndApply();
                        }
                    });
                }
            };
            inTurns(turn, plainSide, datasetSide);
        }
        reportSides(state, "us", plainFirst, plain, datasetFirst, dataset);
        // The dataset's own work beside the same write and commit.
        state.counters["zorv_extra_cpu_us"] = dataset.cpuPer(1e3) - plain.cpuPer(1e3);
        if (t.TbPesqCobranca->resultCount() != d->resultCount())
            state.SkipWithError("TbPesqCobranca did not receive the writes");
    }
}

// ---- the first save after an open ----

// The first save after the bills are opened as at login (TbCobranca, TbPesqCobranca over
// its rows), nothing else done before it: no lookup, no locate, no earlier write. The bill is
// the current row moved to as a grid moves (setCurrentRow, untimed). Against the plain side's
// first UPDATE on a new statement (prepared, run, committed by the driver). In turns, each
// turn opening the bills again.
void BM_Save_FirstAfterOpen(benchmark::State &state)
{
    Bills &b = bills(int(state.range(0)));
    TF_Tabelas &t = b.opened();
    Dataset *d = t.TbCobranca;
    Dataset *search = t.TbPesqCobranca;
    const int turns = 5;
    int written = 0;
    for (auto _ : state) {
        Spent plain, dataset;
        for (int turn = 0; turn < turns; ++turn) {
            search->close();
            d->close();
            d->open();
            search->open();
            const auto plainSide = [&] {
                QVariantList values = billKey(b.takeBill());
                values.prepend(6000.0 + ++written * 0.01);
                QSqlQuery statement(t.FDConexao());
                plain.time([&] {
                    statement.prepare(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = ?") + whereKey);
                    if (!runCounted(statement, values))
                        state.SkipWithError(qPrintable(statement.lastError().text()));
                });
            };
            const auto datasetSide = [&] {
                d->setCurrentRow(int(qint64(turn + 1) * 7919 * 13 % d->rowCount()));
                const double amount = 6000.0 + ++written * 0.01;
                dataset.time([&] {
                    d->edit();
                    d->setFieldValue(QStringLiteral("VR_PAGO"), amount);
                    d->postAndApply();
                });
            };
            inTurns(turn, plainSide, datasetSide);
        }
        report(state, "plain_first_ms", plain);
        report(state, "zorv_first_ms", dataset);
        ratio(state, "ratio", dataset, plain);
    }
}

// ---- an apply of many rows ----

// rows bills edited and posted in TbCobranca, then written by one applyUpdates (and
// forgotten by commitUpdates); against the plain UPDATE prepared once in one transaction
// and run for as many other bills. The ratio counts the posts with the apply (the plain
// side binds its values in its loop); they are also reported apart.
void BM_Apply_RowsVsPlainLoop(benchmark::State &state)
{
    Bills &b = bills(int(state.range(0)));
    const int rows = int(state.range(1));
    TF_Tabelas &t = b.opened();
    Dataset *d = t.TbCobranca;
    QSqlDatabase db = t.FDConexao();
    const QString plainText = QStringLiteral("UPDATE COBRANCA SET VR_PAGO = ?") + whereKey;
    const int turns = 10;
    int written = 0;
    for (auto _ : state) {
        Spent plain, posts, apply;
        for (int turn = 0; turn < turns; ++turn) {
            const auto plainSide = [&] {
                std::vector<QVariantList> values;
                for (int i = 0; i < rows; ++i) {
                    values.push_back(billKey(b.takeBill()));
                    values.back().prepend(8000.0 + ++written * 0.01);
                }
                plain.time([&] {
                    db.transaction();
                    QSqlQuery update(db);
                    update.prepare(plainText);
                    for (const QVariantList &v : values) {
                        if (!runCounted(update, v))
                            state.SkipWithError(qPrintable(update.lastError().text()));
                    }
                    if (!db.commit())
                        state.SkipWithError(qPrintable(db.lastError().text()));
                });
            };
            const auto datasetSide = [&] {
                for (int i = 0; i < rows; ++i) {
                    if (!d->locate(keyFields(), billKey(b.takeBill())))
                        state.SkipWithError("bill not found");
                    const double amount = 8000.0 + ++written * 0.01;
                    posts.time([&] {
                        d->edit();
                        d->setFieldValue(QStringLiteral("VR_PAGO"), amount);
                        d->post();
                    });
                }
                apply.time([&] {
                    d->applyUpdates();
                    d->commitUpdates();
                });
            };
            inTurns(turn, plainSide, datasetSide);
        }
        Spent postsAndApply = apply;
        postsAndApply.wall += posts.wall;
        postsAndApply.cpu += posts.cpu;
        report(state, "plain_ms", plain);
        report(state, "zorv_ms", postsAndApply);
        ratio(state, "ratio", postsAndApply, plain);
        report(state, "apply_ms", apply);
        ratio(state, "apply_only_ratio", apply, plain);
        report(state, "post_us", posts);
    }
}

// ---- adding bills one by one ----

int addCount = 10000;  // ZORV_BENCH_ADD overrides

QVariantList newBill(int i)
{
    QVariantList values = billValues(i);
    values[0] = client(i % clientCount);
    values[2] = QString::number(3000 + i / clientCount);  // years no generated bill has
    return values;
}

// Both ways write into a database of their own, in turns of 250 rows, the one that goes
// first changing each turn, so that the load the disk is under (each row waits for its
// commit to reach it) falls on both alike.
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

        Spent plain, dataset;
        for (int first = 0; first < addCount; first += turn) {
            const int end = std::min(first + turn, addCount);
            const auto plainSide = [&] {
                plain.time([&] {
                    for (int i = first; i < end; ++i) {  // prepared once, the driver commits each row
                        const QVariantList values = newBill(i);
                        for (int c = 0; c < values.size(); ++c)
                            insert.bindValue(c, values[c]);
                        if (!insert.exec())
                            state.SkipWithError("insert failed");
                    }
                });
            };
            const auto datasetSide = [&] {
                dataset.time([&] {
                    for (int i = first; i < end; ++i) {  // as the windows save a bill
                        const QVariantList values = newBill(i);
                        d->append();
                        for (int c = 0; c < values.size(); ++c)
                            d->setFieldValue(c, values[c]);
                        d->post();
                        d->applyUpdates();
                        d->commitUpdates();
                    }
                });
            };
            inTurns(first / turn, plainSide, datasetSide);
        }
        state.SetIterationTime((plain.wall + dataset.wall) / 1e9);
        plain.count = dataset.count = 1;
        report(state, "plain_ms", plain);
        report(state, "dataset_ms", dataset);
        ratio(state, "ratio", dataset, plain);
        if (d->recordCount() != addCount || tabelas.TbPesqCobranca->recordCount() != addCount)
            state.SkipWithError("rows missing");
    }
    state.counters["rows"] = addCount;
}

} // namespace

void registerWriteBenchmarks()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ZORV_BENCH_ADD", &ok);
    if (ok && rows > 0)
        addCount = rows;
    add("BM_Save_FirstAfterOpen", BM_Save_FirstAfterOpen)
        ->ArgName("bills")->Arg(10000)->Arg(billCount)->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_Save_OneBillVsPreparedStatement", BM_Save_OneBillVsPreparedStatement)
        ->ArgNames({"bills", "delete"})
        ->Args({10000, 0})->Args({billCount, 0})->Args({10000, 1})->Args({billCount, 1})
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_Apply_RowsVsPlainLoop", BM_Apply_RowsVsPlainLoop)
        ->ArgNames({"bills", "rows"})->Args({10000, 100})->Args({billCount, 100})
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    add("BM_Add_PlainInsertVsDataset", BM_Add_PlainInsertVsDataset)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}
